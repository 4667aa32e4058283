#include <gtest/gtest.h>

#include "app/platform/coordinate_space.hpp"

namespace pelto::platform {
namespace {

TEST(CoordinateSpace, PrimaryAtRootOriginTurnsYOver) {
    const CoordinateSpace space(Rect{0, 0, 1280, 800});
    EXPECT_EQ(space.toGlobal(Point{0, 0}), (Point{0, 800}));
    EXPECT_EQ(space.toGlobal(Point{300, 300}), (Point{300, 500}));
    // A window 100 from the top with 300 of height ends 400 above the bottom.
    EXPECT_EQ(space.toGlobal(Rect{100, 100, 400, 300}), (Rect{100, 400, 400, 300}));
    // A monitor to the right of the primary keeps its x.
    EXPECT_EQ(space.toGlobal(Rect{1280, 0, 1280, 800}), (Rect{1280, 0, 1280, 800}));
}

TEST(CoordinateSpace, PrimaryAwayFromRootOriginBecomesTheOrigin) {
    // A 1920x1080 primary right of a taller 1280x1440 monitor, lower down.
    const CoordinateSpace space(Rect{1280, 360, 1920, 1080});
    EXPECT_EQ(space.toGlobal(Rect{1280, 360, 1920, 1080}), (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(space.toGlobal(Rect{0, 0, 1280, 1440}), (Rect{-1280, 0, 1280, 1440}));
    EXPECT_EQ(space.toGlobal(Point{1280, 1440}), (Point{0, 0}));
}

TEST(CoordinateSpace, RoundTripsAndWindowServerForm) {
    const CoordinateSpace space(Rect{1280, 360, 1920, 1080});
    const Rect root{1500, 400, 300, 200};
    const Rect global = space.toGlobal(root);
    EXPECT_EQ(space.toRoot(global), root);
    EXPECT_EQ(space.toRoot(space.toGlobal(Point{7, 9})), (Point{7, 9}));
    // The window-server form is the global rectangle turned over with the
    // primary's height: top-left of the primary at the origin, y down.
    EXPECT_EQ(space.toWindowServer(global), (Rect{220, 40, 300, 200}));
    EXPECT_TRUE(space.toGlobal(Rect::null()).isNull());
    EXPECT_TRUE(space.toWindowServer(Rect::null()).isNull());
}

}  // namespace
}  // namespace pelto::platform
