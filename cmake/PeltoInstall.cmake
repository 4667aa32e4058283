# What `cmake --install` lays out besides the program (app/CMakeLists.txt) and
# share/pelto (the art generator's): the desktop entry and the icon, in the XDG
# places a desktop looks for them.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/resources/org.pelto.Pelto.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/org.pelto.Pelto.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
