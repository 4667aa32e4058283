// The X server going away under the program: the words saved for that moment
// are said before the process ends.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

#include "app/platform/last_words.hpp"

// Last: Xlib's macros break the headers above.
#include <X11/Xlib.h>

namespace pelto::testing::e2e {
namespace {

TEST(DisplayLossDeathTest, ABrokenConnectionSpeaksTheLastWords) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Display* display = XOpenDisplay(nullptr);
            if (!display) std::_Exit(7);
            const platform::LastWords words([] { std::fputs("saved before the end\n", stderr); });
            // As a server that vanished looks from here: the socket reads nothing more.
            ::shutdown(ConnectionNumber(display), SHUT_RDWR);
            XSync(display, False);
            std::_Exit(0);  // not reached: Xlib ends the process
        },
        ::testing::ExitedWithCode(1), "the connection to the X server broke(.|\n)*saved before the end");
}

}  // namespace
}  // namespace pelto::testing::e2e
