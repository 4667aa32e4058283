/*
 * Turns a snapshot into the whole menu as plain data: a list of entries with titles, images,
 * actions and nested children, and no widget among them. One function per section reads the
 * snapshot and makes its entries with a few small helpers; joinSections then puts the sections in
 * order. No state is kept here between calls. Titles are escaped once, as an entry is made, so the
 * section functions hand over raw text. Which actions count as feeding or play is decided here as
 * well.
 */
#include "app/shell/tray_menu_entries.hpp"

#include <algorithm>
#include <initializer_list>

#include "app/shell/app_keys.hpp"
#include "app/shell/menu_titles.hpp"

namespace pelto::shell {
namespace {

using Entry = TrayMenuEntry;
using Section = std::vector<Entry>;

// These are listed under Toys instead of Commands. A command in neither this list nor the next
// lands among the tricks, which is where a newly added one shows up.
constexpr Command kToyCommands[] = {Command::hunt, Command::knock, Command::gift};
constexpr Command kOutingCommands[] = {Command::walk, Command::zoom, Command::sniff, Command::peek,
                                       Command::spook, Command::greet, Command::tapWindow};

// N is deduced from the array, so a list can grow without a count to keep in step.
template <std::size_t N>
bool isIn(Command command, const Command (&list)[N]) {
    return std::find(std::begin(list), std::end(list), command) != std::end(list);
}

// Pass the title raw: text escaped beforehand would be doubled again, "A & B" ending up as "A &&&&
// B".
Entry item(std::string_view title, TrayMenuAction action, std::string_view image = {}) {
    Entry entry;
    entry.title = escapeMnemonics(title);
    entry.image = std::string(image);
    entry.action = action;
    return entry;
}

Entry submenu(std::string_view title, std::string_view image, std::vector<Entry> children) {
    Entry entry;
    entry.kind = Entry::Kind::submenu;
    entry.title = escapeMnemonics(title);
    entry.image = std::string(image);
    entry.children = std::move(children);
    return entry;
}

Entry line(Entry::Kind kind, std::string_view title = {}) {
    Entry entry;
    entry.kind = kind;
    // A section's header is drawn as it stands, without mnemonics.
    entry.title = kind == Entry::Kind::sectionHeader ? std::string(title) : escapeMnemonics(title);
    return entry;
}

// Sections set off by separators; an empty section leaves no separator behind.
std::vector<Entry> joinSections(std::initializer_list<Section> sections) {
    // A separator goes in before a section, and only when something already stands above it, so
    // none can lead, trail or double up. Sections {}, {A}, {}, {B} give A, separator, B.
    std::vector<Entry> entries;
    for (const Section& section : sections) {
        if (section.empty()) continue;
        if (!entries.empty()) entries.push_back(line(Entry::Kind::separator));
        entries.insert(entries.end(), section.begin(), section.end());
    }
    return entries;
}

// Overwrites the flag of the section's own entries only. The children of a submenu keep theirs, so
// a disabled Commands row still holds enabled items.
Section disabledUnless(bool enabled, Section section) {
    for (Entry& entry : section) entry.enabled = enabled;
    return section;
}

// `keep` is a plain function pointer, so only lambdas without captures fit; they can still use the
// command lists, which are constants at namespace scope. The order of the commands is kept.
std::vector<Command> commandsWhere(const std::vector<Command>& commands, bool (*keep)(Command)) {
    std::vector<Command> kept;
    std::copy_if(commands.begin(), commands.end(), std::back_inserter(kept), keep);
    return kept;
}

Section commandItems(const std::vector<Command>& commands) {
    Section items;
    for (Command command : commands) items.push_back(item(menuTitle(command), command));
    return items;
}

std::vector<Entry> commandsMenu(const TrayMenuSnapshot& s) {
    // Toy commands are taken out first, then the rest is split in two. With hunt and walk
    // available, hunt is left to toysMenu and walk goes to the third group, so neither appears
    // twice.
    const auto listed = commandsWhere(s.availableCommands, [](Command c) { return !isIn(c, kToyCommands); });
    const auto tricks = commandsWhere(listed, [](Command c) { return !isIn(c, kOutingCommands); });
    const auto outings = commandsWhere(listed, [](Command c) { return isIn(c, kOutingCommands); });

    Section first{item("Come Here", MenuAction::comeHere),
                  item(s.isAsleep ? "Wake Up" : "Put to Sleep", MenuAction::toggleSleep)};
    if (!s.playthings.empty()) first.push_back(item("Give a Treat", MenuAction::giveTreat));

    Section second{item(s.isDog ? "Bark" : "Meow", MenuAction::speak), item("Do a Trick", MenuAction::trick)};
    const Section trickItems = commandItems(tricks);
    second.insert(second.end(), trickItems.begin(), trickItems.end());

    // The two fixed items below keep this group filled even when the pet can perform no outing.
    Section third = commandItems(outings);
    third.push_back(item("Climb a Window", MenuAction::climbWindow));
    third.push_back(item("Rummage in the Trash", MenuAction::rummageInTrash));

    return joinSections({first, second, third, {item("Call for a Break", MenuAction::callForBreak)}});
}

std::vector<Entry> toysMenu(const TrayMenuSnapshot& s) {
    Section play{item(s.isDog ? "Play Fetch" : "Play with Laser", MenuAction::playFetchOrLaser)};
    if (s.isCat) play.push_back(item("Play with Yarn", MenuAction::playWithYarn));
    if (!s.playthings.empty()) play.push_back(item("Play with Feather", MenuAction::playWithFeather));

    // The counterpart of the first cut in commandsMenu: what is left out there appears here. With
    // no such command the section is empty and joinSections drops it.
    const Section errands =
        commandItems(commandsWhere(s.availableCommands, [](Command c) { return isIn(c, kToyCommands); }));

    Section toys;
    // The toy itself is the action, which is how countedInteraction knows it as play.
    for (Plaything toy : s.playthings) toys.push_back(item(menuTitle(toy), toy));
    return joinSections({play, errands, toys});
}

std::vector<Entry> togetherMenu() {
    std::vector<Entry> entries{item("Surprise Me", MenuAction::surpriseMe), line(Entry::Kind::separator)};
    for (DuetScene scene : allCases<DuetScene>()) {
        // menuTitle has the say over which scenes can be chosen: one without a title is skipped.
        if (const auto title = menuTitle(scene)) entries.push_back(item(*title, scene));
    }
    return entries;
}

Section statusSection(const TrayMenuSnapshot& s) {
    // Returning nothing makes the whole block vanish, along with the separator that would follow
    // it.
    if (!s.hasPet) return {};
    Section section;
    if (!s.menuHeader.empty()) section.push_back(line(Entry::Kind::sectionHeader, s.menuHeader));
    // A duet's status takes the place of today's lines instead of joining them.
    if (s.duetStatus) {
        section.push_back(line(Entry::Kind::statusLine, *s.duetStatus));
    } else {
        for (const std::string& text : s.todaySummary) section.push_back(line(Entry::Kind::statusLine, text));
    }
    return section;
}

Section playSection(const TrayMenuSnapshot& s) {
    Section section{item("Feed", MenuAction::feed, s.isDog ? "fork.knife" : "fish"),
                    submenu("Commands", "wand.and.stars", commandsMenu(s)),
                    submenu("Toys", "teddybear", toysMenu(s))};
    if (s.hasCompanion && s.catsInteract) section.push_back(submenu("Together", "heart.circle", togetherMenu()));
    section.push_back(item(s.holdingBoxTitle, MenuAction::toggleHoldingBox, "shippingbox"));
    // Without a pet these rows stay in place but disabled, unlike the status block, which goes
    // away.
    return disabledUnless(s.hasPet, std::move(section));
}

Section visibilitySection(const TrayMenuSnapshot& s) {
    Entry hide = s.isHidden ? item("Show Pet", MenuAction::toggleHidden, "eye")
                            : item("Hide Pet", MenuAction::toggleHidden, "eye.slash");
    hide.shortcutHint = s.visibilityShortcut;
    Entry pause = s.isPaused ? item("Resume", MenuAction::togglePause, "play.circle")
                             : item("Pause for 1 Hour", MenuAction::togglePause, "pause.circle");
    return disabledUnless(s.hasPet, {hide, pause});
}

// Not passed through disabledUnless, so a character can be chosen and the settings opened while
// there is no pet.
Section characterSection(const TrayMenuSnapshot& s) {
    Entry settings = item("Settings\u2026", MenuAction::openSettings, "gearshape");
    settings.shortcut = kSettingsKeys;
    return {item("Change Character\u2026", MenuAction::openPicker, s.isDog ? "dog" : "cat"), settings};
}

Section appSection(const TrayMenuSnapshot& s) {
    Section section{item("About Pelto", MenuAction::openAbout, "info.circle")};
    if (s.hasUpdater) {
        section.push_back(item("Check for Updates\u2026", MenuAction::checkForUpdates, "arrow.triangle.2.circlepath"));
    }
    Entry quit = item("Quit Pelto", MenuAction::quit, "power");
    quit.shortcut = kQuitKeys;
    // Added after the optional update item, so that quitting stays the last row of the menu.
    section.push_back(quit);
    return section;
}

}  // namespace

// The returned views point at string literals and so outlive the action. A Command or DuetScene
// gives none, while surpriseMe counts as play.
std::optional<std::string_view> countedInteraction(const TrayMenuAction& action) {
    if (std::holds_alternative<Plaything>(action)) return "play";
    const auto* own = std::get_if<MenuAction>(&action);
    if (!own) return std::nullopt;
    switch (*own) {
        case MenuAction::feed:
        case MenuAction::giveTreat: return "feed";
        case MenuAction::playFetchOrLaser:
        case MenuAction::playWithYarn:
        case MenuAction::playWithFeather:
        case MenuAction::surpriseMe: return "play";
        default: return std::nullopt;
    }
}

std::vector<TrayMenuEntry> buildTrayMenu(const TrayMenuSnapshot& snapshot) {
    return joinSections({statusSection(snapshot), playSection(snapshot), visibilitySection(snapshot),
                         characterSection(snapshot), appSection(snapshot)});
}

std::string escapeMnemonics(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte works for UTF-8, where '&' never occurs inside a longer character.
    for (char c : text) {
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

}  // namespace pelto::shell
