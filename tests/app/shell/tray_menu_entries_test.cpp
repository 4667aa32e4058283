/*
 * Checks the tray menu that buildTrayMenu makes from a TrayMenuSnapshot, without any tray or
 * widgets. Each test fills a snapshot, builds the entries and flattens them into text lines, so
 * one comparison covers titles, icons, shortcuts, disabled marks and order together. Helpers
 * narrow the outline to the top level or to one submenu. The last tests cover the escaping of
 * ampersands and which actions are counted as feeding or play.
 */
#include <gtest/gtest.h>

#include "app/shell/tray_menu_entries.hpp"

namespace pelto::shell {
namespace {

using Kind = TrayMenuEntry::Kind;

// One line per entry, submenus indented, so a whole menu reads as an outline.
void describe(const std::vector<TrayMenuEntry>& entries, const std::string& indent, std::vector<std::string>& out) {
    for (const TrayMenuEntry& e : entries) {
        std::string text = indent;
        switch (e.kind) {
            case Kind::separator: text += "---"; break;
            case Kind::sectionHeader: text += "# " + e.title; break;
            case Kind::statusLine: text += ". " + e.title; break;
            case Kind::action:
            case Kind::submenu:
                text += e.title;
                if (!e.image.empty()) text += " <" + e.image + ">";
                if (!e.shortcut.empty()) text += " [" + e.shortcut + "]";
                if (!e.shortcutHint.empty()) text += " {" + e.shortcutHint + "}";
                if (!e.enabled) text += " (off)";
                if (e.kind == Kind::submenu) text += " >";
                break;
        }
        // An entry is added before its children, so a submenu's lines stand directly below its
        // title. Recursion ends at entries without children.
        out.push_back(text);
        describe(e.children, indent + "  ", out);
    }
}

std::vector<std::string> outline(const std::vector<TrayMenuEntry>& entries) {
    std::vector<std::string> out;
    describe(entries, "", out);
    return out;
}

std::vector<std::string> topLevel(const TrayMenuSnapshot& snapshot) {
    std::vector<std::string> out;
    for (const std::string& text : outline(buildTrayMenu(snapshot))) {
        // Child lines start with two spaces and are dropped. The search is pinned to position 0,
        // so double spaces later in a title do no harm.
        if (text.rfind("  ", 0) != 0) out.push_back(text);
    }
    return out;
}

// The result refers into the given list, so the list has to live as long as the reference is used.
// A missing title throws, which fails the test at once.
const TrayMenuEntry& submenuNamed(const std::vector<TrayMenuEntry>& entries, const std::string& title) {
    for (const TrayMenuEntry& e : entries) {
        if (e.kind == Kind::submenu && e.title == title) return e;
    }
    throw std::runtime_error("no submenu " + title);
}

// A baseline with a cat, no friend, no listed commands and no playthings; tests switch on just
// what they need.
TrayMenuSnapshot catOnScreen() {
    TrayMenuSnapshot s;
    s.hasPet = true;
    s.isCat = true;
    s.menuHeader = "Miso \u00B7 Today";
    s.todaySummary = {"2 pets, 1 meal", "1 moment together"};
    s.holdingBoxTitle = "Show Holding Box";
    s.visibilityShortcut = "Ctrl+Alt+Super+H";
    return s;
}

TEST(TrayMenuEntries, WithoutAPetOnlyTheCharacterAndAppSectionsWork) {
    // With no pet, neither isCat nor isDog is set, and the expected icons are the cat's: the fish
    // and the cat.
    TrayMenuSnapshot s;
    s.holdingBoxTitle = "Show Holding Box";
    s.hasUpdater = true;
    const std::vector<std::string> expected{
        "Feed <fish> (off)",
        "Commands <wand.and.stars> (off) >",
        "Toys <teddybear> (off) >",
        "Show Holding Box <shippingbox> (off)",
        "---",
        "Hide Pet <eye.slash> (off)",
        "Pause for 1 Hour <pause.circle> (off)",
        "---",
        "Change Character\u2026 <cat>",
        "Settings\u2026 <gearshape> [Ctrl+,]",
        "---",
        "About Pelto <info.circle>",
        "Check for Updates\u2026 <arrow.triangle.2.circlepath>",
        "Quit Pelto <power> [Ctrl+Q]",
    };
    // Comparing the full list also pins the order and the place of each divider, not just which
    // entries exist.
    EXPECT_EQ(topLevel(s), expected);
}

TEST(TrayMenuEntries, StatusBlockShowsTodayOrTheScene) {
    TrayMenuSnapshot s = catOnScreen();
    auto lines = topLevel(s);
    // The status block takes four lines here: the header, two summary lines and a divider. The
    // rest of the menu therefore starts at index 4.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"# Miso \u00B7 Today", ". 2 pets, 1 meal", ". 1 moment together", "---"}));
    // Feed, Commands, Toys, the box and a divider fill indexes 4 to 8, which puts Hide Pet at 9.
    // Its shortcut appears in braces because it is carried as a hint, not as the entry's own
    // shortcut.
    EXPECT_EQ(lines[9], "Hide Pet <eye.slash> {Ctrl+Alt+Super+H}");

    s.menuHeader = "";
    // The summary lines are still set in the snapshot, yet the scene takes their place: the
    // divider follows straight after it.
    s.duetStatus = "Chasing each other";
    lines = topLevel(s);
    EXPECT_EQ(lines[0], ". Chasing each other");  // no names: no header at all
    EXPECT_EQ(lines[1], "---");

    s.visibilityShortcut = "";
    // The status block is now one line and a divider, two lines shorter than before, so Hide Pet
    // moves from index 9 to 7.
    EXPECT_EQ(topLevel(s)[7], "Hide Pet <eye.slash>");
}

TEST(TrayMenuEntries, VisibilityItemsFollowHiddenAndPaused) {
    struct Case {
        bool hidden, paused;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {false, false, "Hide Pet <eye.slash>", "Pause for 1 Hour <pause.circle>"},
        {false, true, "Hide Pet <eye.slash>", "Resume <play.circle>"},  // paused only: still "Hide Pet"
        {true, false, "Show Pet <eye>", "Pause for 1 Hour <pause.circle>"},
        {true, true, "Show Pet <eye>", "Resume <play.circle>"},
    };
    for (const Case& c : cases) {
        TrayMenuSnapshot s = catOnScreen();
        // Without the shortcut the line carries no hint, so the exact texts in the table match.
        s.visibilityShortcut = "";
        s.isHidden = c.hidden;
        s.isPaused = c.paused;
        const auto lines = topLevel(s);
        const auto at = std::find(lines.begin(), lines.end(), c.first);
        ASSERT_NE(at, lines.end()) << c.first;
        // The pause entry has to come directly after the visibility entry. Reading one further
        // needs a following line, which the assertion above alone does not prove but the rest of
        // the menu supplies.
        EXPECT_EQ(*(at + 1), c.second);
    }
}

TEST(TrayMenuEntries, ADogGetsItsOwnWordsAndIcons) {
    TrayMenuSnapshot s = catOnScreen();
    s.isCat = false;
    s.isDog = true;
    // The menu is kept in a variable because submenuNamed returns references into it.
    const auto menu = buildTrayMenu(s);
    const auto lines = topLevel(s);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Feed <fork.knife>"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Change Character\u2026 <dog>"), lines.end());
    EXPECT_EQ(outline(submenuNamed(menu, "Toys").children), std::vector<std::string>{"Play Fetch"});
    // With no commands listed in the snapshot, Bark sits at index 3, where the full menu in the
    // next test has its first divider.
    EXPECT_EQ(outline(submenuNamed(menu, "Commands").children)[3], "Bark");
}

TEST(TrayMenuEntries, AFullPackSplitsItsCommands) {
    TrayMenuSnapshot s = catOnScreen();
    // Taking every Command value shows how the builder groups them and which ones it leaves to
    // another submenu.
    const auto all = allCases<Command>();
    s.availableCommands.assign(all.begin(), all.end());
    s.isAsleep = true;
    s.playthings = {Plaything::box, Plaything::balloon};
    const auto menu = buildTrayMenu(s);
    // Dividers split the entries into groups of 3, 9, 9 and 1. Wake Up stands in the first group
    // because the snapshot says the pet is asleep.
    EXPECT_EQ(outline(submenuNamed(menu, "Commands").children),
              (std::vector<std::string>{
                  "Come Here", "Wake Up", "Give a Treat", "---",
                  "Meow", "Do a Trick", "Sit", "Wash Up", "Stretch", "Yawn", "Roll Over", "Make Biscuits",
                  "Take a Catnap", "---",
                  "Take a Walk", "Zoomies", "Sniff Around", "Hide and Peek", "Chase a Ghost", "Come Say Hello",
                  "Tap on a Window", "Climb a Window", "Rummage in the Trash", "---",
                  "Call for a Break"}));
    // Gift, hunt and knocking a toy off are listed here and not under Commands. The two playthings
    // come last, in the snapshot's order.
    EXPECT_EQ(outline(submenuNamed(menu, "Toys").children),
              (std::vector<std::string>{"Play with Laser", "Play with Yarn", "Play with Feather", "---",
                                        "Bring Me a Gift", "Hunt a Toy", "Knock a Toy Off", "---",
                                        "Cardboard Box", "Balloon"}));
}

TEST(TrayMenuEntries, TogetherNeedsAFriendWhoInteracts) {
    // Each pass meets one of the two conditions and misses the other, so neither alone may bring
    // up the submenu.
    for (const auto& [friendHere, interact] : {std::pair{true, false}, std::pair{false, true}}) {
        TrayMenuSnapshot s = catOnScreen();
        s.hasCompanion = friendHere;
        s.catsInteract = interact;
        const auto lines = topLevel(s);
        // The prefix is enough to recognise the entry, whatever icon or marks follow its title.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Together", 0) == 0; }),
                  0);
    }
    TrayMenuSnapshot s = catOnScreen();
    s.hasCompanion = s.catsInteract = true;
    // The menu is a temporary that ends with this statement, so the entry is copied out instead of
    // held by reference.
    const auto together = submenuNamed(buildTrayMenu(s), "Together");
    EXPECT_EQ(together.image, "heart.circle");
    const auto lines = outline(together.children);
    ASSERT_EQ(lines.size(), 26u);  // "Surprise Me", a divider and 24 scenes
    EXPECT_EQ(lines[0], "Surprise Me");
    EXPECT_EQ(lines[1], "---");
    EXPECT_EQ(lines[2], "Saying hello");
    // Two scenes share this title, so a title alone does not identify a scene.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Napping side by side"), 2);
    EXPECT_EQ(lines.back(), "Sitting together on a window");
}

TEST(TrayMenuEntries, DataTextsShowTheirAmpersands) {
    TrayMenuSnapshot s = catOnScreen();
    s.menuHeader = "Tom & Jerry \u00B7 Today";
    s.duetStatus = "Salt & Pepper";
    EXPECT_EQ(topLevel(s)[0], "# Tom & Jerry \u00B7 Today");
    // A single ampersand in a menu text marks a mnemonic in Qt, and a doubled one shows as a plain
    // ampersand. The status line is doubled for that reason, while the header above keeps its text
    // as given.
    EXPECT_EQ(topLevel(s)[1], ". Salt && Pepper");
    // Each ampersand is doubled by itself, even next to another: the leading two become four and
    // the last one becomes two.
    EXPECT_EQ(escapeMnemonics("&&x&"), "&&&&x&&");
}

TEST(TrayMenuEntries, OnlyFeedingAndPlayAreCounted) {
    // The left side mixes menu actions, playthings, commands and duet scenes, which TrayMenuAction
    // holds alike. A treat counts as feeding and Surprise Me as play, but a scene picked by name
    // counts as nothing, and neither does the hunt command although it appears under Toys.
    const std::pair<TrayMenuAction, std::optional<std::string_view>> cases[] = {
        {MenuAction::feed, "feed"},
        {MenuAction::giveTreat, "feed"},
        {MenuAction::playFetchOrLaser, "play"},
        {MenuAction::playWithYarn, "play"},
        {MenuAction::playWithFeather, "play"},
        {MenuAction::surpriseMe, "play"},
        {Plaything::piano, "play"},
        {MenuAction::speak, std::nullopt},
        {MenuAction::trick, std::nullopt},
        {MenuAction::comeHere, std::nullopt},
        {MenuAction::callForBreak, std::nullopt},
        {Command::hunt, std::nullopt},
        {DuetScene::chase, std::nullopt},
    };
    for (const auto& [action, counted] : cases) EXPECT_EQ(countedInteraction(action), counted);
}

}  // namespace
}  // namespace pelto::shell
