/*
 * Maps scenes, commands and toys to fixed menu titles by using the enum value as an index into a
 * constant table. The lookups do no range check, so the value must be a declared case. The
 * returned views point at string literals, which last for the whole run, so callers may keep them.
 */
#include "app/shell/menu_titles.hpp"

#include <array>

namespace pelto::shell {
namespace {

// Indexed by the cases' declaration order; the sizes tie each table to its
// vocabulary, so a new case cannot go without a title.
constexpr std::array<std::string_view, caseCount<DuetScene>()> kSceneTitles{
    "Saying hello",
    "Sitting together",
    "Grooming together",
    "Yawning together",
    "Napping side by side",
    "Showing off a trick",
    "High-fiving",
    "Play-wrestling",
    "Grooming each other",
    "Sharing a toy",
    "Sneaking a bite",
    "Chatting",
    "Chasing each other",
    "Playing tag",
    "Pouncing on each other",
    "Playing hide-and-seek",
    "Fighting over a toy",
    "Getting to know each other",
    "Walking together",
    "Both asking for pets",
    "",  // gasp
    "Comforting each other",
    "Napping side by side",
    "Asking you to take a break",
    "Sitting together on a window",
};

// Position alone ties a title to its case: a command of value 6 reads "Take a Catnap", the first
// entry of the second row. Moving or inserting a case means doing the same here.
constexpr std::array<std::string_view, caseCount<Command>()> kCommandTitles{
    "Sit",          "Wash Up",      "Stretch",         "Yawn",         "Roll Over",     "Make Biscuits",
    "Take a Catnap", "Take a Walk", "Zoomies",         "Sniff Around", "Hide and Peek", "Bring Me a Gift",
    "Hunt a Toy",   "Knock a Toy Off", "Chase a Ghost", "Come Say Hello", "Tap on a Window",
};

constexpr std::array<std::string_view, caseCount<Plaything>()> kToyTitles{
    "Cardboard Box", "Scratching Post", "Butterfly", "Cushion", "Catnip", "Toy Piano", "Fishbowl", "Balloon",
};

}  // namespace

std::optional<std::string_view> menuTitle(DuetScene scene) {
    const std::string_view title = kSceneTitles[static_cast<std::size_t>(scene)];
    // The empty entry at index 20, the gasp, becomes no value here, so callers never get a blank
    // title.
    if (title.empty()) return std::nullopt;
    return title;
}

std::string_view menuTitle(Command command) {
    return kCommandTitles[static_cast<std::size_t>(command)];
}

std::string_view menuTitle(Plaything toy) {
    return kToyTitles[static_cast<std::size_t>(toy)];
}

}  // namespace pelto::shell
