#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/duet/duet_scene.hpp"
#include "core/engine/command.hpp"

namespace pelto::shell {

// What the tray menu can be asked to do, beyond a command, a scene or a toy.
enum class MenuAction : std::uint8_t {
    feed, comeHere, toggleSleep, giveTreat, speak, trick, climbWindow, rummageInTrash, callForBreak,
    playFetchOrLaser, playWithYarn, playWithFeather, surpriseMe,
    toggleHoldingBox, toggleHidden, togglePause,
    openPicker, openSettings, openAbout, checkForUpdates, quit,
};

// A command is performed, a scene played together, a toy played with.
using TrayMenuAction = std::variant<MenuAction, Command, DuetScene, Plaything>;

// The event key ("feed" or "play") the menu counts for an action itself, even
// without pets on screen; none for actions it leaves uncounted. Feeding also
// records the meal hour.
std::optional<std::string_view> countedInteraction(const TrayMenuAction& action);

// Everything the menu reads, taken from the model at the moment it is built.
struct TrayMenuSnapshot {
    bool hasPet = false;
    bool isAsleep = false;
    bool isHidden = false;
    bool isPaused = false;
    bool hasCompanion = false;
    bool catsInteract = false;
    bool isDog = false;
    bool isCat = false;
    bool hasUpdater = false;
    std::string menuHeader;
    std::optional<std::string> duetStatus;
    std::vector<std::string> todaySummary;
    std::string holdingBoxTitle;
    // What the first pet can perform, in declaration order; empty without pets.
    std::vector<Command> availableCommands;
    std::vector<Plaything> playthings;
    // The visibility shortcut's readable keys; empty while it has none.
    std::string visibilityShortcut;
};

struct TrayMenuEntry {
    enum class Kind : std::uint8_t { action, submenu, separator, sectionHeader, statusLine };

    Kind kind = Kind::action;
    // Ready for the menu: every '&' of an item's or line's title is doubled, so
    // no text is read as a mnemonic; a section header is never read that way.
    std::string title;
    // An icon of resources/icons/menu, by name; empty for none.
    std::string image;
    bool enabled = true;
    std::optional<TrayMenuAction> action;
    // Keys the menu answers to for this action while it is open ("Ctrl+Q").
    std::string shortcut;
    // Keys shown beside the title that the menu itself never binds: the global
    // grab answers to them.
    std::string shortcutHint;
    std::vector<TrayMenuEntry> children;

    friend bool operator==(const TrayMenuEntry&, const TrayMenuEntry&) = default;
};

// The tray menu, top to bottom: the status block, play, visibility, character
// and application sections, with separators between them.
std::vector<TrayMenuEntry> buildTrayMenu(const TrayMenuSnapshot& snapshot);

// "Tom & Jerry" as a menu shows it verbatim.
std::string escapeMnemonics(std::string_view text);

}  // namespace pelto::shell
