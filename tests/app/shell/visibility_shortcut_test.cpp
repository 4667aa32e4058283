/*
 * Checks the global shortcut that shows and hides the pet, from stored text to grabbed keys. The
 * shortcut reads its keys from the settings, grabs them when activated, and on a new recording
 * updates both the grab and the settings file. A fake desktop stands in for the platform and
 * refuses combinations listed as held by other programs. The tests then compare three places that
 * have to agree: the keys the shortcut reports, the fake's bindings, and the settings.
 */
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "app/base/log.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/shell/settings_writes.hpp"
#include "app/shell/visibility_shortcut.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::shell {
namespace {

using platform::KeyCombination;

// A desktop on which other programs hold some key combinations.
class KeyGrabs : public platform::GlobalShortcuts {
public:
    platform::PlatformEvents events;
    // Checked when binding; adding keys here later does not take away a grab already made.
    std::vector<KeyCombination> heldElsewhere;
    // The transparent comparison lets the map be searched with a string_view without building a
    // string.
    std::map<std::string, KeyCombination, std::less<>> bound;

    // The old binding goes first, so a refused bind leaves the name with no keys. A caller that
    // wants to keep its former keys has to bind them again.
    bool bind(std::string_view name, const KeyCombination& keys) override {
        unbind(name);
        for (const auto& held : heldElsewhere) {
            if (held == keys) return false;
        }
        bound.emplace(std::string(name), keys);
        return true;
    }
    // The user releases the visibility shortcut's keys.
    void release() { emit events.shortcutReleased(QString::fromUtf8(platform::kToggleVisibility.data())); }
    void unbind(std::string_view name) override {
        if (auto found = bound.find(name); found != bound.end()) bound.erase(found);
    }
    bool isBound(std::string_view name) const override { return bound.find(name) != bound.end(); }
};

const KeyCombination kCtrlAltP{KeyCombination::control | KeyCombination::alt, "P"};
const KeyCombination kSuperF9{KeyCombination::super, "F9"};

class VisibilityShortcutTest : public ::testing::Test {
protected:
    // Reads the file itself rather than the store's memory, so it shows what was really written. A
    // file that does not exist reads as an empty string.
    std::string storedFile() const {
        std::ifstream in(dir / "settings.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before the settings store, which uses a path inside it, and so destroyed after it.
    testing::TempDir dir;
    SettingsStore settings{dir / "settings.json"};
    KeyGrabs grabs;
};

TEST_F(VisibilityShortcutTest, StartsWithTheDefaultAndNeverWritesIt) {
    VisibilityShortcut shortcut(settings, grabs, grabs.events);
    EXPECT_EQ(shortcut.keys(), platform::kToggleVisibilityDefault);
    EXPECT_EQ(shortcut.menuHint(), "");  // not grabbed yet
    int released = 0;
    EXPECT_TRUE(shortcut.activate([&] { ++released; }));
    EXPECT_EQ(shortcut.menuHint(), "Ctrl+Alt+Super+H");
    grabs.release();
    EXPECT_EQ(released, 1);

    // A recording replaces the grab and stores the keys as text. Recording the default again
    // removes the entry instead of writing it, so an absent entry stands for the default.
    EXPECT_TRUE(shortcut.record(kSuperF9));
    EXPECT_EQ(grabs.bound.at("toggleVisibility"), kSuperF9);
    EXPECT_EQ(settings.text("toggleVisibility"), "Super+F9");
    EXPECT_TRUE(shortcut.record(platform::kToggleVisibilityDefault));
    EXPECT_FALSE(settings.contains("toggleVisibility"));
    EXPECT_EQ(storedFile().find("toggleVisibility"), std::string::npos);
}

TEST_F(VisibilityShortcutTest, ClearingLeavesNoKeys) {
    VisibilityShortcut shortcut(settings, grabs, grabs.events);
    shortcut.activate([] {});
    EXPECT_TRUE(shortcut.record(std::nullopt));
    EXPECT_EQ(shortcut.keys(), std::nullopt);
    EXPECT_EQ(settings.text("toggleVisibility"), "");
    EXPECT_FALSE(grabs.isBound("toggleVisibility"));
    EXPECT_EQ(shortcut.menuHint(), "");

    // A second store reads the same file. Clearing has to leave something behind there, since with
    // no entry the default keys would return.
    SettingsStore reread(dir / "settings.json");
    EXPECT_EQ(VisibilityShortcut(reread, grabs, grabs.events).keys(), std::nullopt);
}

TEST_F(VisibilityShortcutTest, ARecordedShortcutIsOnDiskBeforeTheQuietSecond) {
    ManualScheduler scheduler;
    QObject owner;
    // Puts off ordinary writes, and the scheduler is not advanced in this test. The new keys can
    // be in the file only because recording them does not wait for the timer.
    deferSettingsWrites(settings, owner);
    VisibilityShortcut shortcut(settings, grabs, grabs.events);
    shortcut.activate([] {});
    EXPECT_TRUE(shortcut.record(kSuperF9));
    EXPECT_NE(storedFile().find("\"toggleVisibility\": \"Super+F9\""), std::string::npos) << storedFile();
}

TEST_F(VisibilityShortcutTest, KeysHeldElsewhereKeepTheOldOnes) {
    VisibilityShortcut shortcut(settings, grabs, grabs.events);
    shortcut.activate([] {});
    int changes = 0;
    QObject::connect(&shortcut, &VisibilityShortcut::changed, [&] { ++changes; });
    // Set after activation, so the default keys are already grabbed when the new ones are refused.
    grabs.heldElsewhere = {kCtrlAltP};
    LogCapture log;
    EXPECT_FALSE(shortcut.record(kCtrlAltP));
    // The fake drops the old grab before refusing, so finding the default here means the shortcut
    // bound it again.
    EXPECT_EQ(grabs.bound.at("toggleVisibility"), platform::kToggleVisibilityDefault);
    EXPECT_EQ(shortcut.keys(), platform::kToggleVisibilityDefault);
    EXPECT_FALSE(settings.contains("toggleVisibility"));
    // The change signal is sent once even though the keys end up as they were.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(VisibilityShortcutTest, ARefusedGrabAtLaunchIsLoggedOnceAndShowsNoKeys) {
    settings.set("toggleVisibility", "Ctrl+Alt+P");
    grabs.heldElsewhere = {kCtrlAltP};
    VisibilityShortcut shortcut(settings, grabs, grabs.events);
    LogCapture log;
    EXPECT_FALSE(shortcut.activate([] {}));
    EXPECT_EQ(shortcut.menuHint(), "");
    EXPECT_EQ(shortcut.keys(), kCtrlAltP);  // still what the user chose
    // Trying the same held keys again fails too, but adds no second log line.
    EXPECT_FALSE(shortcut.record(kCtrlAltP));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Shortcut could not be registered: Ctrl+Alt+P");
}

TEST_F(VisibilityShortcutTest, UnreadableStoredKeysCountAsTheDefault) {
    // An unknown modifier, a value that is not text, and a modifier with no key after it.
    for (const auto& stored : {nlohmann::json("Hyper+Q"), nlohmann::json(42), nlohmann::json("Ctrl+")}) {
        settings.set("toggleVisibility", stored);
        EXPECT_EQ(VisibilityShortcut(settings, grabs, grabs.events).keys(), platform::kToggleVisibilityDefault) << stored;
    }
}

}  // namespace
}  // namespace pelto::shell
