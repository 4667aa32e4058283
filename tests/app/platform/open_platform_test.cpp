/*
 * Opens a platform on a display number where no server is expected, and requires a NoDisplayError
 * whose text quotes the display name.
 */
#include <gtest/gtest.h>

#include "app/platform/platform.hpp"

namespace pelto::platform {
namespace {

TEST(OpenPlatform, WithoutAReachableDisplayItSaysSo) {
    try {
        openPlatform({":4077", "", ""});
        FAIL() << "a display that does not exist was opened";
    } catch (const NoDisplayError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot open the X display \":4077\""), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace pelto::platform
