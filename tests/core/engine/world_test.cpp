/*
 * Checks the geometry a pet walks on. A World is built from a screen, its visible frame, a Dock
 * range, windows listed front to back and a sprite's size and anchor. Its surfaces are spans for
 * the anchor point, so they are already inset by the sprite's reach. Queries pick from those
 * surfaces, and joining() adds a neighbouring screen's ground while home() keeps giving this
 * screen's own. The free functions at the end work on plain screen, Dock and window data.
 * Coordinates have y up, apart from the raw window bounds.
 */
#include "core/engine/world.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace pelto {
namespace {

// A sprite 100 wide and 80 high standing on its bottom centre: it reaches 50 to
// either side of its anchor and 80 above it.
constexpr Size kSprite{100, 80};
constexpr Point kAnchor{0.5, 0};

const Rect kScreen{0, 0, 1440, 900};

Surface floorAt(double y, double lower, double upper) { return {y, {lower, upper}, std::nullopt}; }
// A window's top edge, whose base is the y of that window's bottom edge. In the window tests a
// base is what marks a platform as climbable.
Surface topAt(double y, double lower, double upper, double base) { return {y, {lower, upper}, base}; }

// A screen without a Dock, whose visible frame is the whole screen.
World plainScreen(const std::vector<Rect>& windows) {
    return World(kScreen, kScreen, std::nullopt, windows, kSprite, kAnchor);
}

TEST(WorldGround, FollowsABottomDock) {
    struct Case {
        const char* name;
        Rect visible;
        std::optional<ClosedRange<double>> dock;
        std::vector<Surface> ground;
    };
    const Rect raised{0, 70, 1440, 830};
    // Each span is inset by 50 at both ends: with the Dock at 400 to 1200, the left floor ends at
    // 350, the Dock top runs from 450 to 1150 and the right floor starts at 1250. A Dock 100 wide
    // leaves the single point 450, which still counts; at 99.5 the span would be 450 to 449.5 and
    // is dropped. When no span is left, the ground is the middle of the visible frame, such as 100
    // + 80 / 2 = 140.
    const std::vector<Case> cases = {
        {"floor, Dock top, floor", raised, ClosedRange<double>{400, 1200},
         {floorAt(0, 50, 350), floorAt(70, 450, 1150), floorAt(0, 1250, 1390)}},
        {"Dock one sprite wide", raised, ClosedRange<double>{400, 500},
         {floorAt(0, 50, 350), floorAt(70, 450, 450), floorAt(0, 550, 1390)}},
        {"Dock narrower than a sprite", raised, ClosedRange<double>{400, 499.5},
         {floorAt(0, 50, 350), floorAt(0, 549.5, 1390)}},
        {"Dock at the left end", raised, ClosedRange<double>{0, 300}, {floorAt(70, 50, 250), floorAt(0, 350, 1390)}},
        {"no Dock: the visible bottom", raised, std::nullopt, {floorAt(70, 50, 1390)}},
        {"narrow screen, no room by the Dock", Rect{0, 70, 60, 830}, ClosedRange<double>{0, 60},
         {floorAt(70, 30, 30)}},
        {"visible frame narrower than the sprite", Rect{100, 0, 80, 900}, std::nullopt, {floorAt(0, 140, 140)}},
    };
    for (const Case& c : cases) {
        const World world(kScreen, c.visible, c.dock, {}, kSprite, kAnchor);
        EXPECT_EQ(world.ground, c.ground) << c.name;
        EXPECT_TRUE(world.platforms.empty() && world.away.empty() && !world.trash) << c.name;
    }
}

TEST(WorldGround, BoundsSpanTheGroundUpToTheVisibleTopLessTheSprite) {
    const World docked(kScreen, Rect{0, 70, 1440, 830}, ClosedRange<double>{400, 1200}, {}, kSprite, kAnchor);
    // The ground's ends, 50 and 1390, give the width of 1340. The top is 900 - 80 = 820, and the
    // height counts from the lower floor at 0, not from the Dock top.
    EXPECT_EQ(docked.bounds, (Rect{50, 0, 1340, 820}));

    // An anchor off the sprite's bottom changes all three insets.
    const World offCentre(kScreen, kScreen, std::nullopt, {}, kSprite, Point{0.25, 0.5});
    // A quarter of the width, 25, lies left of the anchor and 75 right of it, giving 25 to 1365;
    // half the height lies above it, so the top is 900 - 40 = 860.
    EXPECT_EQ(offCentre.ground, std::vector<Surface>{floorAt(0, 25, 1365)});
    EXPECT_EQ(offCentre.bounds, (Rect{25, 0, 1340, 860}));

    // A visible frame lower than the sprite gives bounds without height.
    const World flat(kScreen, Rect{0, 0, 1440, 50}, std::nullopt, {}, kSprite, kAnchor);
    // The top would be 50 - 80 = -30, below the ground, so the height is held at 0 and not left
    // negative.
    EXPECT_EQ(flat.bounds, (Rect{50, 0, 1340, 0}));
}

TEST(WorldWindows, TopAndBottomEdgesNeedTheirClearance) {
    struct Case {
        const char* name;
        Rect window;
        std::vector<Surface> platforms;
    };
    // A top edge must lie between a sprite's height, 80, and 900 - 80 = 820, both included. A
    // bottom edge needs only half a sprite's height, so 40 passes and 39.5 fails. The two edges
    // are judged apart, so one can be missing while the other stays. Clipping comes before the
    // inset: -300 to 300 becomes 0 to 300 and then 50 to 250.
    const std::vector<Case> cases = {
        {"both edges", Rect{200, 300, 600, 400}, {topAt(700, 250, 750, 300), floorAt(300, 250, 750)}},
        {"top just a sprite high", Rect{200, 40, 600, 40}, {topAt(80, 250, 750, 40), floorAt(40, 250, 750)}},
        {"top under a sprite high, bottom half a sprite high", Rect{200, 40, 600, 39.5}, {floorAt(40, 250, 750)}},
        {"bottom under half a sprite high", Rect{200, 39.5, 600, 400}, {topAt(439.5, 250, 750, 39.5)}},
        {"top exactly a sprite below the visible top", Rect{200, 300, 600, 520},
         {topAt(820, 250, 750, 300), floorAt(300, 250, 750)}},
        {"top too near the visible top", Rect{200, 300, 600, 520.5}, {floorAt(300, 250, 750)}},
        {"clipped to the visible frame first", Rect{-300, 300, 600, 400},
         {topAt(700, 50, 250, 300), floorAt(300, 50, 250)}},
        {"narrower than a sprite", Rect{200, 300, 99, 400}, {}},
        {"off the screen", Rect{1500, 300, 600, 400}, {}},
    };
    for (const Case& c : cases) {
        const World world = plainScreen({c.window});
        EXPECT_EQ(world.platforms, c.platforms) << c.name;
        std::vector<Surface> tops;
        for (const Surface& s : c.platforms) {
            if (s.base) tops.push_back(s);
        }
        EXPECT_EQ(world.climbable, tops) << c.name;
        // The window itself is kept as given, unclipped, even when it yields no platform.
        EXPECT_EQ(world.windows, std::vector<Rect>{c.window}) << c.name;
    }
}

TEST(WorldWindows, WindowsInFrontCutTheEdgesTheyCross) {
    const Rect back{200, 300, 600, 400};  // top at 700, bottom at 300
    struct Case {
        const char* name;
        Rect front;
        std::vector<Surface> backEdges;
    };
    // A front window cuts an edge only when the edge lies strictly between its bottom and top, and
    // the cut is 50 wider than the window on each side: 400 to 600 removes 350 to 650. A front
    // window from 260 to 660 would leave 250 to 210 on the left, which is nothing, and leaves 710
    // to 750 on the right.
    const std::vector<Case> cases = {
        {"split in two", Rect{400, 600, 200, 200},
         {topAt(700, 250, 350, 300), topAt(700, 650, 750, 300), floorAt(300, 250, 750)}},
        {"front bottom exactly on the edge", Rect{400, 700, 200, 100},
         {topAt(700, 250, 750, 300), floorAt(300, 250, 750)}},
        {"front top exactly on the edge", Rect{400, 600, 200, 100},
         {topAt(700, 250, 750, 300), floorAt(300, 250, 750)}},
        {"covering the whole span", Rect{100, 600, 900, 200}, {floorAt(300, 250, 750)}},
        {"leaving too little on one side", Rect{260, 600, 400, 200},
         {topAt(700, 710, 750, 300), floorAt(300, 250, 750)}},
        {"over the left end", Rect{100, 200, 300, 200},
         {topAt(700, 250, 750, 300), floorAt(300, 450, 750)}},
    };
    for (const Case& c : cases) {
        const World world = plainScreen({c.front, back});
        // Platforms come window by window from the front, so the front window's own edges, built
        // alone here, precede what is left of the back one.
        const World frontAlone = plainScreen({c.front});
        std::vector<Surface> expected = frontAlone.platforms;
        expected.insert(expected.end(), c.backEdges.begin(), c.backEdges.end());
        EXPECT_EQ(world.platforms, expected) << c.name;
    }
}

TEST(WorldWindows, EveryPieceOfAnEdgeIsCutByEachWindowInFront) {
    // Two windows in front, each crossing the back window's top edge: three pieces.
    const World world = plainScreen({Rect{300, 650, 100, 100}, Rect{600, 650, 100, 100}, Rect{0, 300, 1200, 400}});
    std::vector<Surface> tops;
    for (const Surface& s : world.climbable) {
        // Skips the front windows' own tops, which lie at 750.
        if (s.y == 700) tops.push_back(s);
    }
    EXPECT_EQ(tops, (std::vector<Surface>{topAt(700, 50, 250, 300), topAt(700, 450, 550, 300),
                                          topAt(700, 750, 1150, 300)}));
}

TEST(WorldConstruction, PlainWorldsNeedGround) {
    const Surface floor = floorAt(0, 0, 100);
    const Surface ledge = topAt(300, 10, 90, 200);
    const World a(floor, ledge, Rect{0, 0, 100, 500});
    EXPECT_EQ(a.ground, std::vector<Surface>{floor});
    EXPECT_EQ(a.platforms, std::vector<Surface>{ledge});
    EXPECT_EQ(a.climbable, std::vector<Surface>{ledge});
    EXPECT_TRUE(a.windows.empty() && !a.trash && a.away.empty());

    const World b(floor, std::nullopt, Rect{0, 0, 100, 500});
    EXPECT_TRUE(b.platforms.empty() && b.climbable.empty());

    // An explicit list of climbable surfaces is taken as it is, so an empty one leaves the ledge
    // out.
    const World c({floor}, {ledge}, std::vector<Surface>{}, Rect{0, 0, 100, 500});
    EXPECT_TRUE(c.climbable.empty());

    EXPECT_THROW(World({}, {ledge}, std::nullopt, Rect{}), std::invalid_argument);
}

TEST(WorldQueries, GroundAtPicksTheNearestAndTheEarlierOnATie) {
    const World world(kScreen, Rect{0, 70, 1440, 830}, ClosedRange<double>{400, 1200}, {}, kSprite, kAnchor);
    const Surface left = floorAt(0, 50, 350);
    const Surface dockTop = floorAt(70, 450, 1150);
    const Surface right = floorAt(0, 1250, 1390);
    // At 400 the left floor's end at 350 and the Dock top's at 450 are both 50 away, so the
    // earlier one wins; at 401 the distances are 51 and 49. Points beyond either end still get the
    // outermost surface.
    const std::vector<std::pair<double, Surface>> cases = {
        {-100, left}, {200, left}, {399, left}, {400, left}, {401, dockTop},
        {1200, dockTop}, {1201, right}, {5000, right},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(world.groundAt(x), expected) << "x " << x;
}

TEST(WorldQueries, PlatformAtMatchesWithinHalfAPoint) {
    const Surface ledge = topAt(300, 100, 200, 200);
    const World world({floorAt(0, 0, 500)}, {ledge}, std::nullopt, Rect{0, 0, 500, 800});
    EXPECT_EQ(world.platformAt({150, 300.4}), ledge);
    EXPECT_EQ(world.platformAt({150, 299.6}), ledge);
    EXPECT_EQ(world.platformAt({100, 300}), ledge);
    EXPECT_EQ(world.platformAt({200, 300}), ledge);
    // The vertical tolerance excludes 0.5 itself, while the span includes its ends but has no
    // tolerance beyond them.
    EXPECT_EQ(world.platformAt({150, 300.5}), std::nullopt);
    EXPECT_EQ(world.platformAt({200.1, 300}), std::nullopt);
    EXPECT_EQ(world.platformAt({150, 0}), std::nullopt);  // the ground is not a platform
}

TEST(WorldQueries, GroundAfterFindsTheNeighbourReachedInto) {
    const Surface a = floorAt(0, 0, 300);
    const Surface b = floorAt(70, 100, 200);
    const Surface c = floorAt(0, 150, 400);
    const World world({a, b, c}, {}, std::nullopt, Rect{0, 0, 400, 800});
    EXPECT_EQ(world.groundAfter(b, 200), c);  // inside both neighbours: the right-hand one
    EXPECT_EQ(world.groundAfter(b, 120), a);
    // The neighbour's end counts as inside: b starts at 100, so 100 reaches it and 99 doesn't.
    EXPECT_EQ(world.groundAfter(a, 100), b);
    EXPECT_EQ(world.groundAfter(a, 99), std::nullopt);
    EXPECT_EQ(world.groundAfter(c, 301), std::nullopt);
    EXPECT_EQ(world.groundAfter(floorAt(0, 0, 299), 200), std::nullopt);  // not part of the ground
}

// Three screens side by side; the middle one's world joins the other two.
class WorldJoining : public ::testing::Test {
protected:
    static World screenAt(double x, double floorY = 0) {
        const Rect frame{x, floorY, 1440, 900};
        // The visible frame is the whole screen, so the ground lies at floorY from x + 50 to x +
        // 1390.
        return World(frame, frame, std::nullopt, {}, kSprite, kAnchor);
    }
    const World middle = screenAt(0);
    const double reach = 150;
};

TEST_F(WorldJoining, LevelNeighboursMeetAtTheSeam) {
    const World right = middle.joining(screenAt(1440), Doorway::Side::right, reach);
    // Alone, the right screen's ground would start at 1440 + 50 = 1490. At a level seam it is
    // stretched back to 1390, where ours ends, so no gap is left in the walk across.
    const Surface theirs = floorAt(0, 1390, 2830);
    EXPECT_EQ(right.ground, (std::vector<Surface>{floorAt(0, 50, 1390), theirs}));
    EXPECT_EQ(right.away, std::vector<Surface>{theirs});
    EXPECT_EQ(right.home(), middle.ground);
    EXPECT_EQ(right.bounds, middle.bounds);

    const World left = middle.joining(screenAt(-1440), Doorway::Side::left, reach);
    EXPECT_EQ(left.ground, (std::vector<Surface>{floorAt(0, -1390, 50), floorAt(0, 50, 1390)}));
}

TEST_F(WorldJoining, SidesJoinInTurnAndHomeStaysThisScreen) {
    const World both = middle.joining(screenAt(-1440), Doorway::Side::left, reach)
                           .joining(screenAt(1440), Doorway::Side::right, reach);
    // The left screen's ground goes in front and the right one's behind, which keeps the list in
    // order of x.
    EXPECT_EQ(both.ground,
              (std::vector<Surface>{floorAt(0, -1390, 50), floorAt(0, 50, 1390), floorAt(0, 1390, 2830)}));
    EXPECT_EQ(both.away, (std::vector<Surface>{floorAt(0, -1390, 50), floorAt(0, 1390, 2830)}));
    EXPECT_EQ(both.home(), middle.ground);
}

TEST_F(WorldJoining, StepsUpToTheReachAndAnyDrop) {
    struct Case {
        const char* name;
        double neighbourFloor;
        std::optional<Surface> joined;
    };
    // A difference of 0.3 is still level, so the neighbour's ground is stretched to 1390; 0.5 is a
    // step, and the ground begins at its own 1490. Going up is limited to the reach of 150,
    // inclusive, while 500 down is still joined.
    const std::vector<Case> cases = {
        {"0.3 higher is level", 0.3, floorAt(0.3, 1390, 2830)},
        {"0.5 higher is a step", 0.5, floorAt(0.5, 1490, 2830)},
        {"500 lower", -500, floorAt(-500, 1490, 2830)},
        {"exactly the reach higher", 150, floorAt(150, 1490, 2830)},
        {"higher than the reach", 150.5, std::nullopt},
    };
    for (const Case& c : cases) {
        const World joined = middle.joining(screenAt(1440, c.neighbourFloor), Doorway::Side::right, reach);
        if (c.joined) {
            EXPECT_EQ(joined.ground, (std::vector<Surface>{middle.ground.front(), *c.joined})) << c.name;
            EXPECT_EQ(joined.away, std::vector<Surface>{*c.joined}) << c.name;
        } else {
            EXPECT_EQ(joined, middle) << c.name;
        }
    }
}

TEST(Doorways, LeadToScreensSharingAnEdge) {
    const Rect frame{0, 0, 1440, 900};
    struct Case {
        const char* name;
        std::vector<Rect> among;
        std::vector<Doorway> doorways;
    };
    using S = Doorway::Side;
    // The number in each doorway is an index into among. Side edges may be 0.5 apart but not 1,
    // and the screens must share some height, so a corner isn't enough. On one side the nearest
    // bottom wins: -300 is closer to 0 than 500 is, so index 1 is chosen.
    const std::vector<Case> cases = {
        {"alone", {frame}, {}},
        {"both sides", {Rect{1440, 0, 1000, 800}, frame, Rect{-1000, 100, 1000, 700}},
         {{S::left, 2}, {S::right, 0}}},
        {"half-point seam", {frame, Rect{1440.5, 0, 1000, 800}}, {{S::right, 1}}},
        {"one-point seam", {frame, Rect{1441, 0, 1000, 800}}, {}},
        {"touching at a corner", {frame, Rect{1440, 900, 1000, 800}}, {}},
        {"the bottom nearest ours wins", {Rect{1440, 500, 1000, 800}, Rect{1440, -300, 1000, 800}},
         {{S::right, 1}}},
        {"the earlier wins a tie", {Rect{1440, 200, 1000, 800}, Rect{1440, -200, 1000, 800}},
         {{S::right, 0}}},
        {"above, not beside", {Rect{0, 900, 1440, 900}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(doorways(frame, c.among), c.doorways) << c.name;
}

TEST(Dock, ExtentAndTrashOnlyForABottomDockOnThisScreen) {
    const Rect visible{0, 70, 1440, 830};
    struct Case {
        const char* name;
        std::optional<Rect> dock;
        Rect visible;
        std::optional<ClosedRange<double>> extent;
        std::optional<Point> trash;
    };
    // The extent is the Dock's span clipped to the screen, and the Trash lies 35, half the Dock's
    // height, in from its right end: 1200 - 35 = 1165. A right end of 1440.5 is taken as 1440,
    // giving 1405, but a Dock reaching 1800 has its Trash off the screen. Neither is given unless
    // the visible frame is raised and the Dock sits less than 1 above the bottom.
    const std::vector<Case> cases = {
        {"bottom Dock", Rect{400, 0, 800, 70}, visible, ClosedRange<double>{400, 1200}, Point{1165, 35}},
        {"no Dock", std::nullopt, visible, std::nullopt, std::nullopt},
        {"hidden: the visible frame is not raised", Rect{400, 0, 800, 70}, kScreen, std::nullopt, std::nullopt},
        {"side Dock", Rect{0, 0, 70, 800}, visible, std::nullopt, std::nullopt},
        {"raised off the bottom", Rect{400, 1, 800, 70}, visible, std::nullopt, std::nullopt},
        {"within a point of the bottom", Rect{400, 0.5, 800, 70}, visible, ClosedRange<double>{400, 1200},
         Point{1165, 35.5}},
        {"on the screen to the left", Rect{-800, 0, 800, 70}, visible, std::nullopt, std::nullopt},
        {"on the screen to the right", Rect{1440, 0, 800, 70}, visible, std::nullopt, std::nullopt},
        {"over the left edge", Rect{-100, 0, 800, 70}, visible, ClosedRange<double>{0, 700}, Point{665, 35}},
        {"half a point over the right edge", Rect{640.5, 0, 800, 70}, visible, ClosedRange<double>{640.5, 1440},
         Point{1405, 35}},
        {"over the right edge: no Trash", Rect{1000, 0, 800, 70}, visible, ClosedRange<double>{1000, 1440},
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dockExtent(c.dock, kScreen, c.visible), c.extent) << c.name;
        EXPECT_EQ(dockTrash(c.dock, kScreen, c.visible), c.trash) << c.name;
    }
}

TEST(WindowList, KeepsOtherApplicationsOrdinaryVisibleWindows) {
    constexpr std::int32_t self = 42;
    const Rect bounds{100, 50, 400, 300};  // top-left origin, y down
    const std::vector<WindowRecord> list = {
        {0, 7, std::nullopt, bounds},                   // kept: no alpha passes
        {std::nullopt, 7, 1.0, bounds},                 // no layer
        {3, 7, 1.0, bounds},                            // another layer
        {0, std::nullopt, 1.0, bounds},                 // no owner
        {0, self, 1.0, bounds},                         // our own
        {0, 7, 0.0, bounds},                            // transparent
        {0, 7, 1.0, std::nullopt},                      // no bounds
        {0, 8, 0.5, Rect{0, 0, 99, 400}},               // kept, too narrow to walk on
        {0, 9, 1.0, Rect{0, 0, 400, 49}},               // kept, too low to walk on
        {0, 9, 1.0, Rect{10, 20, 100, 50}},             // kept, just big enough
    };
    // Frames are turned to y up for a screen 900 high: 900 - 50 - 300 = 550. The list order is
    // kept.
    const std::vector<OwnedWindow> owned = {
        {7, Rect{100, 550, 400, 300}},
        {8, Rect{0, 500, 99, 400}},
        {9, Rect{0, 851, 400, 49}},
        {9, Rect{10, 830, 100, 50}},
    };
    EXPECT_EQ(ownedWindows(list, self, 900), owned);
    // Frames under 100 wide or 50 high are left out here but stay in the owned list.
    EXPECT_EQ(windowFrames(list, self, 900), (std::vector<Rect>{owned[0].frame, owned[3].frame}));
}

TEST(Fullscreen, TheFrontApplicationMustCoverTheScreen) {
    const Rect visible{0, 70, 1440, 805};
    const Rect leftHalf{0, 0, 720, 900};
    const Rect rightHalf{720, 0, 720, 900};
    struct Case {
        const char* name;
        std::vector<OwnedWindow> windows;
        Rect visible;
        bool fullscreen;
    };
    // The owner of the first window on this screen is the front application, and its windows count
    // together: two halves of one owner cover the screen, halves of two owners don't. They also
    // don't when the visible frame is the whole screen. The final argument, 25, is the strip at
    // the top that may stay uncovered, so a height of 875 passes and 874 fails.
    const std::vector<Case> cases = {
        {"no windows", {}, visible, false},
        {"one window over everything", {{1, Rect{-10, -10, 2000, 2000}}}, visible, true},
        {"two tiled windows", {{1, leftHalf}, {1, rightHalf}}, visible, true},
        {"tiled, but the visible frame is the screen", {{1, leftHalf}, {1, rightHalf}}, kScreen, false},
        {"tiled by two applications", {{1, leftHalf}, {2, rightHalf}}, visible, false},
        {"all but the top inset", {{1, Rect{0, 0, 1440, 875}}}, visible, true},
        {"all but more than the top inset", {{1, Rect{0, 0, 1440, 874}}}, visible, false},
        {"the front window off this screen does not count", {{2, Rect{1440, 0, 800, 600}}, {1, kScreen}},
         visible, true},
    };
    for (const Case& c : cases) EXPECT_EQ(isFullscreen(c.windows, kScreen, c.visible, 25), c.fullscreen) << c.name;
}

}  // namespace
}  // namespace pelto
