/*
 * Checks the rules that turn raw facts about a window into what the rest of the program sees:
 * whether it is listed, what kind it is, its visible rectangle and its opacity. The tests fill in
 * ClientFacts by hand, so no display is needed.
 */
#include <gtest/gtest.h>

#include "app/platform/window_rules.hpp"

namespace pelto::platform {
namespace {

// A window that passes each listing rule when desktop 0 is current; the tests below change single
// facts from here.
ClientFacts shownWindow() {
    ClientFacts facts;
    facts.viewable = true;
    facts.desktop = 0;
    facts.geometry = Rect{100, 120, 400, 300};
    return facts;
}

TEST(WindowListing, KeepsShownNormalAndDialogWindowsOfTheCurrentDesktop) {
    struct Case {
        const char* what;
        void (*edit)(ClientFacts&);
        std::optional<std::uint32_t> current;
        bool listed;
    };
    // A window on another desktop is dropped only when both numbers are known: a missing desktop
    // property or an unknown current desktop keeps it listed.
    const Case cases[] = {
        {"normal", [](ClientFacts&) {}, 0, true},
        {"dialog", [](ClientFacts& f) { f.kind = WindowKind::dialog; }, 0, true},
        {"dock", [](ClientFacts& f) { f.kind = WindowKind::dock; }, 0, false},
        {"utility or menu", [](ClientFacts& f) { f.kind = WindowKind::other; }, 0, false},
        {"unmapped", [](ClientFacts& f) { f.viewable = false; }, 0, false},
        {"minimised", [](ClientFacts& f) { f.hidden = true; }, 0, false},
        {"other desktop", [](ClientFacts& f) { f.desktop = 2; }, 0, false},
        {"on all desktops", [](ClientFacts& f) { f.desktop = kAllDesktops; }, 3, true},
        {"no desktop property", [](ClientFacts& f) { f.desktop.reset(); }, 1, true},
        {"current desktop unknown", [](ClientFacts& f) { f.desktop = 5; }, std::nullopt, true},
        {"no area", [](ClientFacts& f) { f.geometry = Rect{10, 10, 0, 50}; }, 0, false},
        {"full screen", [](ClientFacts& f) { f.fullscreen = true; }, 0, true},
    };
    for (const Case& c : cases) {
        // Starts afresh for each case, so that one edit cannot leak into the next.
        ClientFacts facts = shownWindow();
        c.edit(facts);
        EXPECT_EQ(isListed(facts, c.current), c.listed) << c.what;
    }
}

TEST(WindowKinds, OnlyNormalDialogAndDockAreTheirOwnKinds) {
    EXPECT_EQ(kindOfType("_NET_WM_WINDOW_TYPE_NORMAL"), WindowKind::normal);
    EXPECT_EQ(kindOfType("_NET_WM_WINDOW_TYPE_DIALOG"), WindowKind::dialog);
    EXPECT_EQ(kindOfType("_NET_WM_WINDOW_TYPE_DOCK"), WindowKind::dock);
    int others = 0;
    for (std::string_view name : kWindowTypes) {
        if (kindOfType(name) == WindowKind::other) ++others;
    }
    // Counts the names that fall through to the general kind, so a type added to the list has to
    // be considered here as well.
    EXPECT_EQ(others, 11);
}

TEST(WindowFrame, DecorationsGrowAndClientShadowsShrink) {
    ClientFacts facts = shownWindow();
    EXPECT_EQ(visibleFrame(facts), (Rect{100, 120, 400, 300}));
    // The window manager's frame: 1 on the sides, a 20 title bar, a 5 handle.
    facts.frameExtents = Extents{1, 1, 20, 5};
    // Extents run left, right, top, bottom: x is 100 - 1, y is 120 - 20, the width 400 + 1 + 1 and
    // the height 300 + 20 + 5.
    EXPECT_EQ(visibleFrame(facts), (Rect{99, 100, 402, 325}));
    // A client-decorated window: no frame, 10 of invisible shadow all round,
    // more below.
    facts.frameExtents = {};
    facts.shadowExtents = Extents{10, 10, 10, 30};
    // The shadow is taken off instead: the corner moves in by 10 each way, the width loses 20 and
    // the height 10 + 30.
    EXPECT_EQ(visibleFrame(facts), (Rect{110, 130, 380, 260}));
    // Shadows larger than the window leave nothing, never a negative size.
    facts.shadowExtents = Extents{300, 300, 0, 0};
    EXPECT_TRUE(visibleFrame(facts).isEmpty());
}

TEST(WindowAlpha, OpacityPropertyAsFraction) {
    EXPECT_FALSE(alphaFrom(std::nullopt).has_value());
    EXPECT_DOUBLE_EQ(*alphaFrom(0xFFFFFFFFu), 1.0);
    EXPECT_DOUBLE_EQ(*alphaFrom(0u), 0.0);
    // Half of an odd maximum is not a whole number, so the fraction falls about 1.2e-10 short of
    // 0.5 and needs a tolerance.
    EXPECT_NEAR(*alphaFrom(0x7FFFFFFFu), 0.5, 1e-9);
}

}  // namespace
}  // namespace pelto::platform
