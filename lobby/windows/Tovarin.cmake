# The lobby's windows as a static library (the program and the window tests
# link it), Tovarin.exe in the installation folder, and the installation's
# server list and updater settings on loopback addresses.
add_library(LobbyWindows STATIC
  MyVeskGameApp.cpp InitGDIPlus.cpp DlgMes.cpp DlgPopMsg.cpp PopMsgList.cpp
  DlgCartoon.cpp DlgLogin.cpp DlgLoginTop.cpp DlgWeb.cpp Browser.cpp DlgMid.cpp
  MyVeskGameDlg.cpp GifControlInstall.cpp MyVeskGameDlgTree.cpp DlgLeft.cpp QDTreeCtrl.cpp
  RoomTreeBuilder.cpp MyVeskGameDlgChat.cpp DlgRight.cpp ExRichEdit.cpp DlgFaceSel.cpp FaceImage.cpp
  DlgTop.cpp DlgOrderWeb.cpp MyHtmlView.cpp DlgAdvWeb.cpp MyVeskGameDlgWeb.cpp)
# The room page and its desk view.
target_sources(LobbyWindows PRIVATE ExScrollView.cpp RoomWnd.cpp RoomPageOpener.cpp
                                    MyVeskGameDlgDesk.cpp)
target_include_directories(LobbyWindows PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(LobbyWindows PUBLIC LobbyWindowLogic DownloadWindows LobbyServices LobbySkin
                      LobbyControls Loomframe Loomweb CommonWindow gdiplus comctl32 ws2_32 shell32 ole32
                      advapi32)
# The chat's animated-picture control: the creation test and the embedding;
# the program installs ImageOle.dll from its folder.
target_link_libraries(LobbyWindows PUBLIC ImageOleEmbed)

add_executable(Tovarin WIN32 TovarinMain.cpp Tovarin.rc ${DOWNLOAD_DIALOGS_RC}
                             ${CMAKE_SOURCE_DIR}/lobby/skin/SkinControls.rc)
# The icon (resource 128) is drawn with the skin.
set_source_files_properties(Tovarin.rc PROPERTIES OBJECT_DEPENDS ${LOBBY_ICON})
target_include_directories(Tovarin PRIVATE ${LOBBY_ICON_DIR})
# The update service's public key, which the downloads are checked against.
target_link_libraries(Tovarin PRIVATE LobbyWindows DownloadWindows LobbyServices UpdateKeyProduct)
set_target_properties(Tovarin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_DIST_DIR})
# The installation holds the browser helper, which the lobby installs, and the
# chat's animated-picture library.
add_dependencies(Tovarin lobby_data lobby_skin runtime_dlls lobby_install_data ImageOle Pagewarden)

set(LOBBY_INSTALL_FILES ${CMAKE_SOURCE_DIR}/lobby/data/serveraddr.ini
                        ${CMAKE_SOURCE_DIR}/lobby/data/QTZRoomTree.ini)
add_custom_target(lobby_install_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LOBBY_INSTALL_FILES} ${VESK_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VESK_DIST_DIR}/Updater
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/lobby/data/Updater/config.ini
          ${VESK_DIST_DIR}/Updater/config.ini
  DEPENDS ${LOBBY_INSTALL_FILES} ${CMAKE_SOURCE_DIR}/lobby/data/Updater/config.ini
  COMMENT "Copying the lobby's server list and updater settings")

# Window tests: Tovarin.exe under Wine and Xvfb against the scripted lobby
# server, driven through its windows.
add_executable(lobby_stub_updater tests/stub_updater.cpp)
set_target_properties(lobby_stub_updater PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_TEST_DIR})
target_link_options(lobby_stub_updater PRIVATE -mconsole)
add_dependencies(lobby_stub_updater runtime_dlls)

add_library(lobby_driver STATIC tests/LobbyDriver.cpp)
target_include_directories(lobby_driver PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/support
                                               ${CMAKE_SOURCE_DIR}/lobby/services/tests)
target_link_libraries(lobby_driver PUBLIC LobbyServices lobby_test_files window_test_support gtest)

vesk_test(lobby_start_tests SOURCES tests/lobby_start_test.cpp tests/lobby_room_test.cpp
  tests/lobby_web_test.cpp
  LIBS lobby_driver PEERS OWN_SCREEN TIMEOUT 600
  ENV "VESK_DIST_DIR=${VESK_DIST_DIR}" "VESK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output"
  PARTS "login=*LobbyLogin.*:*LobbyNotices.*" "room=*LobbyRoom.*:*LobbyWeb.*")
add_dependencies(lobby_start_tests Tovarin lobby_stub_updater)
# The browser stand-in's page-navigation message.
target_include_directories(lobby_start_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/web)
# It starts lobbies that take the machine-wide single-instance semaphore and
# reads their windows from the screen: a screen of its own.

# The message box and the middle pane in the test's own process (their
# templates linked in).
vesk_test(lobby_box_tests SOURCES tests/box_test.cpp tests/mid_pane_test.cpp tests/client_probe_test.cpp
  Tovarin.rc ${CMAKE_SOURCE_DIR}/lobby/skin/SkinControls.rc
  tests/room_page_test.cpp tests/room_tree_test.cpp tests/left_pane_test.cpp tests/web_pane_test.cpp
  tests/right_pane_test.cpp tests/main_window_test.cpp
  LIBS LobbyWindows DownloadWindows LobbyServices UpdateKeyTest window_test_support test_support
       lobby_test_files imageole_test_support
  TIMEOUT 300
  ENV "VESK_DIST_DIR=${VESK_DIST_DIR}" "VESK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
target_include_directories(lobby_box_tests PRIVATE ${LOBBY_ICON_DIR})
add_dependencies(lobby_box_tests lobby_skin ImageOle)
# The chat's faces register the animated-picture class.
set_tests_properties(lobby_box_tests PROPERTIES RESOURCE_LOCK imageole_registration)

# The room's players and chat in the lobby program, from the scripted
# server's room messages.
vesk_test(lobby_chat_tests SOURCES tests/room_chat_lobby_test.cpp
  LIBS lobby_driver PEERS TIMEOUT 300
  ENV "VESK_DIST_DIR=${VESK_DIST_DIR}" "VESK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
add_dependencies(lobby_chat_tests Tovarin)
# It starts a lobby, which takes the machine-wide single-instance semaphore.
vesk_own_screen(lobby_chat_tests)

# The start-up step that copies and registers ImageOle.dll, with the class
# unregistered and registered, in the test's process and in a lobby's start.
vesk_test(lobby_gif_install_tests SOURCES tests/gif_install_test.cpp
  LIBS LobbyWindows DownloadWindows LobbyServices UpdateKeyTest lobby_driver test_support
  TIMEOUT 180 ENV "VESK_DIST_DIR=${VESK_DIST_DIR}")
add_dependencies(lobby_gif_install_tests ImageOle Tovarin)
# Its lobby start also installs the browser helper (see web_login_tests).
set_tests_properties(lobby_gif_install_tests PROPERTIES
  RESOURCE_LOCK "imageole_registration;pagewarden_registration")

# The game tree and room entry: the lobby against the scripted server with a
# stand-in card-game client copied into its scratch installation as qtz.exe.
add_executable(lobby_qtz_stub WIN32 tests/qtz_stub.cpp)
set_target_properties(lobby_qtz_stub PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_TEST_DIR})
add_dependencies(lobby_qtz_stub runtime_dlls)
# The lobby program as Tovarin.exe is, but checking downloads against the
# tests' update key: a test copies it over a scratch installation's program to
# download and unpack a client the tests signed.
add_executable(lobby_tovarin_testkey WIN32 TovarinMain.cpp Tovarin.rc ${DOWNLOAD_DIALOGS_RC}
                                           ${CMAKE_SOURCE_DIR}/lobby/skin/SkinControls.rc)
target_include_directories(lobby_tovarin_testkey PRIVATE ${LOBBY_ICON_DIR})
target_link_libraries(lobby_tovarin_testkey PRIVATE LobbyWindows DownloadWindows LobbyServices
                                                    UpdateKeyTest)
set_target_properties(lobby_tovarin_testkey PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_TEST_DIR})
add_dependencies(lobby_tovarin_testkey runtime_dlls)

vesk_test(lobby_room_tests SOURCES tests/room_entry_test.cpp tests/outage_test.cpp tests/room_trust_test.cpp
  LIBS lobby_driver road_input gdiplus PEERS OWN_SCREEN TIMEOUT 900
  ENV "VESK_DIST_DIR=${VESK_DIST_DIR}" "VESK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output"
  PARTS "program=*LobbyProgram.*:*LobbyDownload.*" "connection=*RoomConnection.*" "packet=*RoomEntry.*/Packets"
        "faults=*LobbyFaults.*" "outage=*LobbyOutage.*:*AnswerWatchRun.*"
        "trust=*RoomTrust.*:*ServerSeatedRoom.*")
add_dependencies(lobby_room_tests Tovarin lobby_qtz_stub lobby_tovarin_testkey update_test_files)
# The stand-in client holds the machine-wide "VeskQTZ": no lobby beside it
# (a screen of its own).
