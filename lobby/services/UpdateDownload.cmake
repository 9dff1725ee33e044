# The update downloader, added to the lobby's services library (Windows):
# the periodic worker, the polled TCP client, the asynchronous HTTP download,
# the binding to UNZDLL.DLL and the signature check. Included by this
# folder's CMakeLists.txt after LobbyServices.
#
# The public key the signature is checked against is fixed at build time:
# UpdateKeyProduct holds the update service's key (keys/); test programs link
# UpdateKeyTest, the key pair the tests make and sign their files with. A
# program that uses the downloader links exactly one of the two.

if(LOBBY_WITH_ENGINE)
  target_sources(LobbyServices PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DThread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientSocket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpDownloader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MyHttpDownloader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InfoZip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UpdateSignature.cpp)
  target_link_libraries(LobbyServices PUBLIC UnzipRecord crypt32 advapi32)

  add_library(UpdateKeyProduct STATIC ${CMAKE_CURRENT_LIST_DIR}/UpdatePublicKey.cpp)
  target_include_directories(UpdateKeyProduct PRIVATE ${CMAKE_CURRENT_LIST_DIR}/keys)

  add_library(UpdateKeyTest STATIC ${CMAKE_CURRENT_LIST_DIR}/UpdatePublicKey.cpp)
  target_include_directories(UpdateKeyTest PRIVATE ${VESK_TEST_DIR}/updatefiles/key)
  add_dependencies(UpdateKeyTest update_test_files)

  vesk_test(lobby_update_tests SOURCES tests/update_test.cpp tests/UpdateNotifyWindow.cpp
    LIBS LobbyServices lobby_test_files UpdateKeyTest PEERS TIMEOUT 300)
  add_dependencies(lobby_update_tests UnzDll update_test_files)
endif()
