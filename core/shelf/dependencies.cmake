# Text items compare canonically and their titles count user-perceived
# characters, which needs Unicode's tables.
find_package(ICU 70 REQUIRED COMPONENTS uc)
target_link_libraries(pelto_core PUBLIC ICU::uc)
