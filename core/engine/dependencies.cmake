# The daily tally keeps its JSON form with nlohmann-json.
target_link_libraries(pelto_core PUBLIC nlohmann_json::nlohmann_json)
