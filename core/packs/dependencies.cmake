# Character packs read JSON manifests and PNG and JPEG frames.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(pelto_core PUBLIC nlohmann_json::nlohmann_json PNG::PNG JPEG::JPEG)

# Pack downloads: HTTP transfers, SHA-256 digests and staging folder names.
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
target_link_libraries(pelto_core PUBLIC CURL::libcurl)
target_link_libraries(pelto_core PUBLIC OpenSSL::Crypto)
target_link_libraries(pelto_core PUBLIC PkgConfig::UUID)
