# The client download dialog and the web login (Windows), and the meter and
# the web-login pair check, which need no Windows API and build natively too.
add_library(DownloadLogic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DownloadMeter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateServerText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebLoginPair.cpp)
target_include_directories(DownloadLogic PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(DownloadLogic PUBLIC LobbyServices)

vesk_test(download_logic_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/download_meter_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/update_server_text_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/web_login_pair_test.cpp
  LIBS DownloadLogic)

if(NOT VESK_WINDOWS)
  return()
endif()

# The dialogs' templates go into every program that shows them:
# ${DOWNLOAD_DIALOGS_RC} among its sources.
set(DOWNLOAD_DIALOGS_RC ${CMAKE_CURRENT_LIST_DIR}/DownloadDialogs.rc)

add_library(DownloadWindows STATIC ${CMAKE_CURRENT_LIST_DIR}/DlgDownload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinPicture.cpp ${CMAKE_CURRENT_LIST_DIR}/DlgAliLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientDownloadOffer.cpp)
target_include_directories(DownloadWindows PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(DownloadWindows PUBLIC DownloadLogic LobbyServices LobbySkin Loomframe
                      CommonProtocol gdiplus)

# What the dialogs' tests share: the dialog's pumps and files, and the skin
# tests' files (the installed skin's folder and GDI+ for the test).
add_library(download_test_support OBJECT ${CMAKE_CURRENT_LIST_DIR}/tests/DownloadTestSupport.cpp)
target_include_directories(download_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/tests)
target_link_libraries(download_test_support PUBLIC skin_test_files window_test_support)

vesk_test(download_dialog_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/download_dialog_test.cpp ${DOWNLOAD_DIALOGS_RC}
  LIBS DownloadWindows LobbyServices UpdateKeyTest download_test_support skin_test_files
       window_test_support
  PEERS TIMEOUT 300
  ENV "VESK_SKIN_DIR=${VESK_DIST_DIR}/Skin/Style1;VESK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
add_dependencies(download_dialog_tests UnzDll update_test_files lobby_skin)

# The web login against the scripted lobby server, in the window alone and
# through Tovarin.exe; the updater it starts is a stand-in that records its
# arguments.
add_executable(updater_stub ${CMAKE_CURRENT_LIST_DIR}/tests/updater_stub.cpp)
set_target_properties(updater_stub PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_TEST_DIR})
add_dependencies(updater_stub runtime_dlls)

vesk_test(web_login_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/web_login_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/tovarin_web_login_test.cpp ${DOWNLOAD_DIALOGS_RC}
  LIBS DownloadWindows LobbyServices UpdateKeyTest lobby_login_test_support download_test_support
       skin_test_files window_test_support
  PEERS TIMEOUT 300
  ENV "VESK_SKIN_DIR=${VESK_DIST_DIR}/Skin/Style1;VESK_DIST_DIR=${VESK_DIST_DIR};VESK_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
add_dependencies(web_login_tests updater_stub lobby_skin lobby_data Tovarin)
# Each start of Tovarin.exe registers ImageOle.dll when its class is missing,
# installs the browser helper and rewrites the lobby's registry path, which
# the helpers' tests set for themselves.
set_tests_properties(web_login_tests PROPERTIES
  RESOURCE_LOCK "imageole_registration;pagewarden_registration")
