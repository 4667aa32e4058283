// The daily tally as read back from the settings: a bad document throws the
// JSON library's error, a good one survives a round trip.

#include <cstddef>
#include <cstdint>

#include "core/engine/trackers/daily_tally.hpp"
#include "tests/fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = nlohmann::json::parse(pelto::fuzz::text(data, size), nullptr, false);
    if (document.is_discarded()) return 0;
    try {
        pelto::DailyTally tally = document.get<pelto::DailyTally>();
        if (nlohmann::json(tally).get<pelto::DailyTally>() != tally) __builtin_trap();
        tally.record("fuzz", tally.day());
        static_cast<void>(tally.count("fuzz", tally.day()));
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}
