# The fixture builders write real PNG and JPEG files.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
target_link_libraries(pelto_test_support PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB)
