/*
 * Pins the exact message for an unset, empty, unreachable or malformed display name; an empty name
 * reads the same as an unset one.
 */
#include <gtest/gtest.h>

#include "app/platform/display_check.hpp"

namespace pelto::platform {
namespace {

TEST(DisplayCheck, SaysWhyThereIsNoDisplayInPlainWords) {
    struct Case {
        const char* display;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "Pelto needs an X11 display: DISPLAY is not set"},
        {"", "Pelto needs an X11 display: DISPLAY is not set"},
        // No server listens there: the connection is refused at once.
        {":4077", "Pelto needs an X11 display: cannot open :4077"},
        {"not a display", "Pelto needs an X11 display: cannot open not a display"},
    };
    for (const Case& c : cases) {
        const auto problem = displayProblem(c.display);
        // Stops the test here when there is no message, since the next line dereferences the
        // optional.
        ASSERT_TRUE(problem.has_value()) << (c.display ? c.display : "(unset)");
        EXPECT_EQ(*problem, c.message);
    }
}

}  // namespace
}  // namespace pelto::platform
