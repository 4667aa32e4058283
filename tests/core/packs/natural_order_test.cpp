/*
 * Checks naturalLess and naturalCompare by reversing lists written in the expected order and
 * sorting them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/packs/natural_order.hpp"

namespace pelto {
namespace {

TEST(NaturalOrder, SortsDigitRunsByValue) {
    // Later entries cover ties such as "x01" before "x1" and numbers too large for 64 bits, which
    // must still order by value.
    const std::vector<std::vector<std::string>> sorted{
        {"f1.png", "f2.PNG", "f10.jpeg"},
        {"frame2", "frame10", "frame100"},
        {"a", "A1", "a2", "B"},
        {"x01", "x1", "x002", "x2"},
        {"walk 9", "walk 10", "walk10"},
        {"9", "10", "99999999999999999999999", "100000000000000000000000"},
        {"", "0", "a"},
    };
    for (const auto& expected : sorted) {
        auto shuffled = expected;
        std::reverse(shuffled.begin(), shuffled.end());
        std::sort(shuffled.begin(), shuffled.end(), naturalLess);
        EXPECT_EQ(shuffled, expected);
    }
    EXPECT_EQ(naturalCompare("f2", "f2"), 0);
    EXPECT_LT(naturalCompare("F1", "f1"), 0);  // equal by the rules: plain order breaks the tie
}

}  // namespace
}  // namespace pelto
