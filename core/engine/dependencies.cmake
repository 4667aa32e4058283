# The daily tally keeps its JSON form with nlohmann-json.
find_package(nlohmann_json 3.11 REQUIRED)
target_link_libraries(pelto_core PUBLIC nlohmann_json::nlohmann_json)
