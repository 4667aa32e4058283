/*
 * Checks that a callback held by LastWords runs when the process exits with the object still
 * alive, but not after its destruction, and that a second object throws while one lives.
 */
#include "app/platform/last_words.hpp"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

namespace pelto::platform {
namespace {

TEST(LastWordsDeathTest, AnExitThatSkipsTheWayOutSpeaksThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const LastWords words([] { std::fputs("saved\n", stderr); });
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "saved");
}

TEST(LastWordsDeathTest, WordsThatAreGoneAreNeverSpoken) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Had the callback run, the child would have ended with code 5 instead of 3.
    EXPECT_EXIT(
        {
            { const LastWords words([] { std::_Exit(5); }); }
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(LastWords, OneAtATime) {
    const LastWords first([] {});
    EXPECT_THROW(LastWords([] {}), std::logic_error);
}

}  // namespace
}  // namespace pelto::platform
