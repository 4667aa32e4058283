#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace pelto {

// Counts named events for one day at a time; the first event of a new day key
// drops the previous day's counts. Day and event keys are opaque texts.
//
// Its JSON form is {"day": text, "counts": {event: integer, ...}}. Reading it is
// strict: both keys are required with exactly those types, counts must be whole
// numbers that fit in 64 bits, and any other key is ignored. A bad document
// throws the JSON library's error and gives no tally.
class DailyTally {
public:
    DailyTally(std::string day, std::map<std::string, std::int64_t> counts)
        : day_(std::move(day)), counts_(std::move(counts)) {}

    // A count that already holds the largest 64-bit value stays there.
    void record(const std::string& event, const std::string& day);
    // 0 for an event not counted, and for any day but the tally's own.
    std::int64_t count(const std::string& event, const std::string& day) const;

    const std::string& day() const { return day_; }
    const std::map<std::string, std::int64_t>& counts() const { return counts_; }

    friend bool operator==(const DailyTally&, const DailyTally&) = default;

private:
    std::string day_;
    std::map<std::string, std::int64_t> counts_;
};

}  // namespace pelto

template <>
struct nlohmann::adl_serializer<pelto::DailyTally> {
    static void to_json(nlohmann::json& json, const pelto::DailyTally& tally);
    static pelto::DailyTally from_json(const nlohmann::json& json);
};
