# Character packs read JSON manifests and PNG and JPEG frames.
find_package(nlohmann_json 3.10 REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(pelto_core PUBLIC nlohmann_json::nlohmann_json PNG::PNG JPEG::JPEG)
