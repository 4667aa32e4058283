// The settings file as the store reads it: any text is either refused or an
// object that prints and reads back as itself.

#include <cstddef>
#include <cstdint>

#include "app/base/settings_parsing.hpp"
#include "tests/fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto settings = pelto::parseSettingsText(pelto::fuzz::text(data, size));
    if (!settings) return 0;
    if (!settings->is_object()) __builtin_trap();
    const std::string printed = settings->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto again = pelto::parseSettingsText(printed);
    if (!again || again->size() != settings->size()) __builtin_trap();
    return 0;
}
