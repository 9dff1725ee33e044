# The lobby's windows as a static library (the program and the window tests
# link it), Tovarin.exe in the installation folder, and the installation's
# server list and updater settings on loopback addresses.
add_library(LobbyWindows STATIC
  MyVeskGameApp.cpp InitGDIPlus.cpp SkinButtonPaint.cpp DlgMes.cpp DlgPopMsg.cpp PopMsgList.cpp
  DlgCartoon.cpp DlgLogin.cpp DlgLoginTop.cpp DlgWeb.cpp Browser.cpp LobbyPane.cpp DlgMid.cpp
  MyVeskGameDlg.cpp)
target_include_directories(LobbyWindows PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(LobbyWindows PUBLIC LobbyWindowLogic DownloadWindows LobbyServices LobbySkin Loomframe
                      gdiplus comctl32 ws2_32 shell32 ole32 advapi32)

add_executable(Tovarin WIN32 TovarinMain.cpp Tovarin.rc ${DOWNLOAD_DIALOGS_RC})
# The update service's public key, which the downloads are checked against.
target_link_libraries(Tovarin PRIVATE LobbyWindows DownloadWindows LobbyServices UpdateKeyProduct)
set_target_properties(Tovarin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_DIST_DIR})
add_dependencies(Tovarin lobby_data lobby_skin runtime_dlls lobby_install_data)

set(LOBBY_INSTALL_FILES ${CMAKE_SOURCE_DIR}/lobby/data/serveraddr.ini)
add_custom_target(lobby_install_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LOBBY_INSTALL_FILES} ${VESK_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VESK_DIST_DIR}/Updater
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/lobby/data/Updater/config.ini
          ${VESK_DIST_DIR}/Updater/config.ini
  DEPENDS ${LOBBY_INSTALL_FILES} ${CMAKE_SOURCE_DIR}/lobby/data/Updater/config.ini
  COMMENT "Copying the lobby's server list and updater settings")
