/*
 * Tests how the text of the seed option becomes a run seed: a plain decimal number is used as it
 * is and logs nothing, while other text leaves one log line naming the option.
 */
#include "app/stage/stage_system.hpp"

#include <gtest/gtest.h>

#include "app/base/log.hpp"

namespace pelto::stage {
namespace {

TEST(RunSeed, TakesAWholeNumberThatFitsAsItStands) {
    const struct {
        // The last value is 2^64 - 1, the largest that fits; one more is refused below.
        const char* text;
        std::uint64_t seed;
    } cases[] = {{"0", 0}, {"42", 42}, {"18446744073709551615", 18446744073709551615u}};
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(runSeed(c.text), c.seed) << c.text;
        EXPECT_TRUE(log.lines().empty()) << c.text;
    }
}

// Anything else draws a seed as if there were no option, and says why.
TEST(RunSeed, RefusesWhatIsNoSuchNumber) {
    for (const char* text : {"", "-1", "+1", " 7", "7 ", "12x", "0x10", "1.5", "18446744073709551616"}) {
        LogCapture log;
        // The result is ignored because a drawn seed has no expected value.
        runSeed(text);
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_NE(log.lines()[0].find("-debugSeed"), std::string::npos) << log.lines()[0];
    }
    LogCapture log;
    runSeed(std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace pelto::stage
