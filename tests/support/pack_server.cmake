# The loopback pack server runs cpp-httplib on its own threads; Debian builds
# the library's body as a shared object.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(pelto_test_support PUBLIC Threads::Threads PkgConfig::HTTPLIB)

# Download tests serve the generator's pack-server tree (PELTO_TEST_SHARE_DIR).
if(TARGET pelto_art_paths)
  target_link_libraries(pelto_test_support PUBLIC pelto_art_paths)
endif()
