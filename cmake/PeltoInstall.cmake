# What `cmake --install` lays out besides share/pelto (which the art generator
# installs): the program, its desktop entry and its icon, in the XDG places a
# desktop looks for them.
include(GNUInstallDirs)

if(TARGET pelto)
  install(TARGETS pelto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/resources/org.pelto.Pelto.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/org.pelto.Pelto.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
