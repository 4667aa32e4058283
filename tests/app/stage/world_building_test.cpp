#include "app/stage/world_building.hpp"

#include <gtest/gtest.h>

namespace pelto::stage {
namespace {

platform::ScreenInfo screenAt(double x, double width, double height, double dockHeight) {
    platform::ScreenInfo info;
    info.name = "S";
    info.displayNumber = 7;
    info.frame = Rect{x, 0, width, height};
    info.visibleFrame = Rect{x, dockHeight, width, height - dockHeight};
    return info;
}

TEST(WorldBuilding, BottomDockSplitsTheFloorButHoldsNoTrash) {
    const auto screen = screenAt(0, 1280, 800, 40);
    const Rect dock{140, 0, 1000, 40};
    const World world = screenWorld(screen, dock, {}, Size{60, 40}, Point{0.5, 0});
    EXPECT_GT(world.ground.size(), 1u);
    // Panels here keep no Trash: a rummaging pet brings its own bin.
    EXPECT_FALSE(world.trash.has_value());

    // A dock on the left edge is no floor either.
    const World side = screenWorld(screenAt(0, 1280, 800, 0), Rect{0, 100, 40, 600}, {}, Size{60, 40}, Point{0.5, 0});
    EXPECT_EQ(side.ground.size(), 1u);
    EXPECT_FALSE(side.trash.has_value());
}

TEST(WorldBuilding, NeighbourLendsItsFloorButNotItsWindows) {
    const auto home = screenAt(0, 1280, 800, 0);
    const Neighbor right{Doorway::Side::right, screenAt(1280, 1280, 800, 0), std::nullopt};
    const std::vector<Rect> windows{Rect{200, 300, 400, 300}};
    const World alone = makeWorld(home, std::nullopt, windows, {}, Size{60, 40}, Point{0.5, 0});
    const World joined = makeWorld(home, std::nullopt, windows, {right}, Size{60, 40}, Point{0.5, 0});
    EXPECT_TRUE(alone.away.empty());
    EXPECT_FALSE(joined.away.empty());
    EXPECT_GT(joined.ground.back().xRange.upper, 1280);
    EXPECT_EQ(joined.climbable, alone.climbable);
}

TEST(WorldBuilding, AnEdgeIsNewOnlyWhenNoKnownEdgeHasItsWidth) {
    const auto edge = [](double from, double to, double y) { return Surface{y, {from, to}, std::nullopt}; };
    const std::vector<Surface> known{edge(100, 500, 300)};
    struct Case {
        Surface edge;
        bool isNew;
    };
    const Case cases[] = {
        {edge(100, 500, 300), false},
        {edge(700, 1100, 200), false},    // moved: same width
        {edge(700, 1100.9, 200), false},  // within a point
        {edge(700, 1101, 200), true},
        {edge(0, 50, 300), true},
    };
    for (const Case& c : cases) EXPECT_EQ(isNewEdge(c.edge, known), c.isNew) << c.edge.xRange.upper;
    EXPECT_TRUE(isNewEdge(edge(100, 500, 300), {}));
}

}  // namespace
}  // namespace pelto::stage
