# The lobby's login road, added to the lobby's services library: the shared
# digest and the login's secrets, the server address book, the start-up step
# framework with the lobby's sequence, the server choice and the login
# worker. Included by this folder's CMakeLists.txt after LobbyServices.

target_sources(LobbyServices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Md5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MachineId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoginTicket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerAddressBook.cpp)

if(LOBBY_WITH_ENGINE)
  target_sources(LobbyServices PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MachineIdWin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LobbyLoading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerChoice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NLogin.cpp)
  target_link_libraries(LobbyServices PUBLIC StartupSteps wininet rpcrt4 winmm)
endif()

vesk_test(lobby_login_portable_tests
  SOURCES tests/md5_test.cpp tests/address_book_test.cpp
  LIBS LobbyServices lobby_test_files)
add_dependencies(lobby_login_portable_tests lobby_data)

if(LOBBY_WITH_ENGINE)
  # Test program: the start-up sequence and login without the lobby's
  # windows, reporting what its owner window receives.
  add_executable(lobby_login_driver tests/login_driver.cpp)
  target_link_libraries(lobby_login_driver PRIVATE LobbyServices)
  target_include_directories(lobby_login_driver PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_options(lobby_login_driver PRIVATE -mconsole)
  set_target_properties(lobby_login_driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_TEST_DIR})
  add_dependencies(lobby_login_driver runtime_dlls)

  add_library(lobby_login_test_support STATIC tests/LoginRoad.cpp)
  target_include_directories(lobby_login_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/tests
                                                         ${CMAKE_SOURCE_DIR}/common/startup/tests)
  target_link_libraries(lobby_login_test_support PUBLIC LobbyServices lobby_test_files test_support
                                                        gtest)

  vesk_test(lobby_choice_tests SOURCES tests/choice_test.cpp
    LIBS lobby_login_test_support PEERS TIMEOUT 300)
  vesk_test(lobby_loading_tests SOURCES tests/loaders_test.cpp
    LIBS lobby_login_test_support PEERS TIMEOUT 300)
  vesk_test(lobby_login_tests SOURCES tests/login_test.cpp
    LIBS lobby_login_test_support PEERS TIMEOUT 600)
  foreach(_t lobby_choice_tests lobby_loading_tests lobby_login_tests)
    add_dependencies(${_t} lobby_data)
  endforeach()
  add_dependencies(lobby_login_tests lobby_login_driver)
endif()
