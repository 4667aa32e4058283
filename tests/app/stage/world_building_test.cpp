/*
 * Tests how screens, docks and window lists become the world a pet moves in: its ground, climbable
 * window edges, platforms and doorways to a neighbouring screen. Coordinates have y pointing up,
 * while window records arrive with y pointing down and are turned over by stackedWindows before
 * makeWorld reads them. The last test covers isNewEdge, which compares edges by width rather than
 * by place.
 */
#include "app/stage/world_building.hpp"

#include <gtest/gtest.h>

namespace pelto::stage {
namespace {

// The dock strip is cut from the bottom: with y pointing up, a 40 high dock makes the visible
// frame start at y 40 and be 760 high on an 800 high screen.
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
    // The dock covers x 140 to 1140 of 1280, so floor remains on both sides of it.
    const World world = screenWorld(screen, dock, std::vector<StackedWindow>{}, Size{60, 40}, Point{0.5, 0});
    EXPECT_GT(world.ground.size(), 1u);
    // Panels here keep no Trash: a rummaging pet brings its own bin.
    EXPECT_FALSE(world.trash.has_value());

    // A dock on the left edge is no floor either.
    const World side = screenWorld(screenAt(0, 1280, 800, 0), Rect{0, 100, 40, 600}, std::vector<StackedWindow>{},
                                   Size{60, 40}, Point{0.5, 0});
    EXPECT_EQ(side.ground.size(), 1u);
    EXPECT_FALSE(side.trash.has_value());
}

TEST(WorldBuilding, NeighbourLendsItsFloorButNotItsWindows) {
    const auto home = screenAt(0, 1280, 800, 0);
    const Neighbor right{Doorway::Side::right, screenAt(1280, 1280, 800, 0), std::nullopt};
    const std::vector<StackedWindow> windows{{Rect{200, 300, 400, 300}}};
    const World alone = makeWorld(home, std::nullopt, windows, {}, Size{60, 40}, Point{0.5, 0});
    const World joined = makeWorld(home, std::nullopt, windows, {right}, Size{60, 40}, Point{0.5, 0});
    EXPECT_TRUE(alone.away.empty());
    EXPECT_FALSE(joined.away.empty());
    // The home screen ends at x 1280, so ground beyond that can only come from the neighbour.
    EXPECT_GT(joined.ground.back().xRange.upper, 1280);
    EXPECT_EQ(joined.climbable, alone.climbable);
}

TEST(WorldBuilding, OurOwnWindowsHideEdgesBehindThemButGiveNone) {
    constexpr std::int32_t kOwn = 42;
    constexpr std::int32_t kOther = 7;
    constexpr double kScreenHeight = 800;
    // The list gives window-server bounds (y down); the world turns them over.
    const auto record = [](std::int32_t pid, Rect global) {
        // The other window has its top at 600 with y up, so its record starts at 800 - 600 = 200
        // with y down; the height stays 300.
        return WindowRecord{0, pid, 1.0, Rect{global.minX(), kScreenHeight - global.maxY(), global.width(),
                                              global.height()}};
    };
    const Rect other{200, 300, 400, 300};  // top edge at 600
    const Rect settings{350, 500, 150, 200};  // across that edge, from 350 to 500
    using Ranges = std::vector<ClosedRange<double>>;
    struct Case {
        const char* name;
        std::vector<WindowRecord> list;  // front to back
        // The other window spans 200 to 600, which less 30 at each end gives 230 to 570. With ours
        // in front, 350 to 500 is covered; the pieces 200 to 350 and 500 to 600 shrink to 230 to
        // 320 and 530 to 570.
        Ranges otherTop;                 // what is left of the other window's top edge
    };
    // The sprite is 60 wide around its middle: 30 off each end of a piece.
    const Case cases[] = {
        {"ours in front", {record(kOwn, settings), record(kOther, other)}, Ranges{{230, 320}, {530, 570}}},
        {"ours behind", {record(kOther, other), record(kOwn, settings)}, Ranges{{230, 570}}},
        {"ours alone", {record(kOwn, settings)}, Ranges{}},
    };
    const auto screen = screenAt(0, 1280, kScreenHeight, 0);
    for (const Case& c : cases) {
        const auto stack = stackedWindows(c.list, kOwn, kScreenHeight);
        const World world = makeWorld(screen, std::nullopt, stack, {}, Size{60, 40}, Point{0.5, 0});
        Ranges otherTop;
        for (const Surface& edge : world.climbable) {
            EXPECT_EQ(edge.y, other.maxY()) << c.name << ": only the other window gives a top edge";
            otherTop.push_back(edge.xRange);
        }
        EXPECT_EQ(otherTop, c.otherTop) << c.name;
        // Platforms are checked as well, so that our window cannot come back as a ledge by another
        // route.
        for (const Surface& edge : world.platforms) {
            EXPECT_NE(edge.y, settings.maxY()) << c.name;
            EXPECT_NE(edge.y, settings.minY()) << c.name;
        }
        // The one list with a single record holds only our window, so the world must then have no
        // windows.
        const bool listsOther = c.list.size() > 1;
        EXPECT_EQ(world.windows, listsOther ? std::vector<Rect>{other} : std::vector<Rect>{}) << c.name;
    }
}

TEST(WorldBuilding, AnEdgeIsNewOnlyWhenNoKnownEdgeHasItsWidth) {
    const auto edge = [](double from, double to, double y) { return Surface{y, {from, to}, std::nullopt}; };
    const std::vector<Surface> known{edge(100, 500, 300)};
    struct Case {
        Surface edge;
        bool isNew;
    };
    // The known edge is 400 wide. A width of 400.9 still counts as the same edge, but 401, a full
    // point more, is new.
    const Case cases[] = {
        {edge(100, 500, 300), false},
        {edge(700, 1100, 200), false},    // moved: same width
        {edge(700, 1100.9, 200), false},  // within a point
        {edge(700, 1101, 200), true},
        {edge(0, 50, 300), true},
    };
    for (const Case& c : cases) EXPECT_EQ(isNewEdge(c.edge, known), c.isNew) << c.edge.xRange.upper;
    // With nothing known yet, even an ordinary edge is new.
    EXPECT_TRUE(isNewEdge(edge(100, 500, 300), {}));
}

}  // namespace
}  // namespace pelto::stage
