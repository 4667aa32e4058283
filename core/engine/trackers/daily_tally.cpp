#include "core/engine/trackers/daily_tally.hpp"

#include <limits>

namespace pelto {

void DailyTally::record(const std::string& event, const std::string& day) {
    if (day != day_) {
        day_ = day;
        counts_.clear();
    }
    std::int64_t& count = counts_[event];
    if (count < std::numeric_limits<std::int64_t>::max()) ++count;
}

std::int64_t DailyTally::count(const std::string& event, const std::string& day) const {
    if (day != day_) return 0;
    const auto it = counts_.find(event);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace pelto

namespace {

// The library reads any number into an integer, silently truncating 2.5 and
// wrapping values past the 64-bit range; a count must be a whole number that fits.
std::int64_t countFrom(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto count = value.get<std::uint64_t>();
        if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw nlohmann::json::out_of_range::create(406, "count does not fit in 64 bits", &value);
        }
        return static_cast<std::int64_t>(count);
    }
    // Throws the library's type error for anything but a signed integer.
    return value.get_ref<const nlohmann::json::number_integer_t&>();
}

}  // namespace

void nlohmann::adl_serializer<pelto::DailyTally>::to_json(nlohmann::json& json, const pelto::DailyTally& tally) {
    json = nlohmann::json{{"day", tally.day()}, {"counts", tally.counts()}};
}

pelto::DailyTally nlohmann::adl_serializer<pelto::DailyTally>::from_json(const nlohmann::json& json) {
    std::string day = json.at("day").get_ref<const nlohmann::json::string_t&>();
    std::map<std::string, std::int64_t> counts;
    for (const auto& [event, value] : json.at("counts").get_ref<const nlohmann::json::object_t&>()) {
        counts.emplace(event, countFrom(value));
    }
    return pelto::DailyTally(std::move(day), std::move(counts));
}
