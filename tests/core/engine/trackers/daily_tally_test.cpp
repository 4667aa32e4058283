/*
 * Checks a counter that holds the named counts of one day at a time. Recording for another day
 * starts it afresh, a count stops at the largest 64-bit value, and the JSON form has to carry day
 * and counts through unchanged, so whole tallies are compared as well as single counts.
 */
#include "core/engine/trackers/daily_tally.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace pelto {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(DailyTally, CountsOneDayAtATime) {
    DailyTally tally("2026-12-16", {});
    tally.record("click", "2026-12-16");
    tally.record("click", "2026-12-16");
    EXPECT_EQ(tally.count("click", "2026-12-16"), 2);
    EXPECT_EQ(tally.count("drag", "2026-12-16"), 0);
    EXPECT_EQ(tally.count("click", "2026-12-17"), 0);

    // The new day replaces the old one: both clicks are gone, and the tally equals one built with
    // feed alone.
    tally.record("feed", "2026-12-17");
    EXPECT_EQ(tally, DailyTally("2026-12-17", {{"feed", 1}}));
    EXPECT_EQ(tally.count("click", "2026-12-16"), 0);
}

TEST(DailyTally, ACountAtTheLargestValueStaysThere) {
    DailyTally tally("d", {{"pet", kMax - 1}});
    // The first call reaches kMax; a second plain addition would overflow a signed integer, so the
    // count has to stay.
    tally.record("pet", "d");
    tally.record("pet", "d");
    EXPECT_EQ(tally.count("pet", "d"), kMax);
}

TEST(DailyTally, RoundTripsThroughItsJsonForm) {
    const DailyTally tally("2026-12-17", {{"click", 3}, {"duet", kMax}});
    const nlohmann::json json = tally;
    EXPECT_EQ(json, nlohmann::json::parse(R"({"day":"2026-12-17","counts":{"click":3,"duet":9223372036854775807}})"));
    EXPECT_EQ(json.get<DailyTally>(), tally);
}

TEST(DailyTally, DecodingIgnoresUnknownKeys) {
    const auto json = nlohmann::json::parse(R"({"day":"d","counts":{"pet":-2,"feed":0},"version":2})");
    EXPECT_EQ(json.get<DailyTally>(), DailyTally("d", {{"pet", -2}, {"feed", 0}}));
}

TEST(DailyTally, DecodingIsStrictAboutKeysAndTypes) {
    // 3.0 fails because it parses as a float, and 9223372036854775808 because it is kMax + 1;
    // neither may be converted into a count.
    const char* bad[] = {
        R"({"day":"d"})",
        R"({"counts":{}})",
        R"({"day":7,"counts":{}})",
        R"({"day":"d","counts":[]})",
        R"({"day":"d","counts":{"click":"3"}})",
        R"({"day":"d","counts":{"click":2.5}})",
        R"({"day":"d","counts":{"click":3.0}})",
        R"({"day":"d","counts":{"click":true}})",
        R"({"day":"d","counts":{"click":null}})",
        R"({"day":"d","counts":{"click":9223372036854775808}})",
        R"(["d",{}])",
    };
    for (const char* text : bad) {
        EXPECT_THROW(nlohmann::json::parse(text).get<DailyTally>(), nlohmann::json::exception) << text;
    }
}

}  // namespace
}  // namespace pelto
