/*
 * Holds the table of launch arguments, formats it into the help text and spots the options that
 * are answered before a normal start. helpText walks the table in order, writes each option with
 * its value, and wraps the description in a column of its own. earlyAnswer only reports which
 * answer is wanted; printing and exiting are left to the caller.
 */
#include "app/shell/help_text.hpp"

#include <algorithm>
#include <array>

namespace pelto::shell {
namespace {

// Settings first, as they are stored, then the diagnostic options.
constexpr std::array kArguments{
    LaunchArgument{"hasOnboarded", "YES|NO", "NO opens the welcome window instead of the saved pets"},
    LaunchArgument{"packID", "ID", "the pack of the character to start with"},
    LaunchArgument{"variantID", "ID", "the variant of that pack"},
    LaunchArgument{"furPrimary", "#RRGGBB", "the character's main fur colour, from a photo"},
    LaunchArgument{"furSecondary", "#RRGGBB", "the character's second fur colour, from a photo"},
    LaunchArgument{"companionPackID", "ID", "the pack of the friend to start with"},
    LaunchArgument{"companionVariantID", "ID", "the variant of the friend's pack"},
    LaunchArgument{"petName", "NAME", "the character's name in the menu"},
    LaunchArgument{"companionName", "NAME", "the friend's name in the menu"},
    LaunchArgument{"sizeStep", "N", "the pets' size step, kept within what the pack allows"},
    LaunchArgument{"speed", "X", "how fast the pets move, 0.5 to 2"},
    LaunchArgument{"activity", "X", "how busy the pets are, 0.5 to 2"},
    LaunchArgument{"soundEnabled", "YES|NO", "the pets' sounds"},
    LaunchArgument{"breakReminderEnabled", "YES|NO", "a pet asks for a break after long work"},
    LaunchArgument{"catsInteract", "YES|NO", "two cats play scenes together"},
    LaunchArgument{"telemetryEnabled", "YES|NO", "anonymous usage figures"},
    LaunchArgument{"screenID", "N", "the screen the pets start on"},
    LaunchArgument{"toggleVisibility", "KEYS", "the keys that hide and show the pets; empty for none"},
    LaunchArgument{"shelfIntroduced", "YES|NO", "YES: the holding box skips its first-use words"},
    LaunchArgument{"greetedDay", "YYYY-MM-DD", "the day the pets last greeted you"},
    LaunchArgument{"mealMark", "KEY", "the last hour (YYYY-MM-DD-H) a meal was counted"},
    LaunchArgument{"begMark", "KEY", "the last ten minutes in which the pets begged for food"},
    LaunchArgument{"mealHours", "JSON", "the hours you feed the pets; a value given here counts as none"},
    LaunchArgument{"dailyTally", "JSON", "today's counts in the menu; a value given here counts as none"},
    LaunchArgument{"debugOpen", "WINDOW",
                   "opens onboarding, picker, settings or about; after 1.5 s, menu opens "
                   "the menu and shelf fills the holding box with samples"},
    LaunchArgument{"debugState", "STATE",
                   "locks the pets into walk, stalk, sit, climb, peek, sleep, react, pet, "
                   "drop, feed, play, break or jump; any other word keeps them still"},
    LaunchArgument{"debugPose", "N", "shows only clip N of each state"},
    LaunchArgument{"debugSeed", "N",
                   "starts the pets' chance from seed N (0 to 2^64-1), printed as "
                   "\"seed: N\" at every start, to replay a run"},
    LaunchArgument{"debugStartX", "X", "the first pet starts at X (0 to 1) of its screen's width"},
    LaunchArgument{"debugOnboardingStep", "STEP", "the welcome opens at its welcome, choose or meet step"},
    LaunchArgument{"debugPhoto", "FILE", "the picker opens with that photo (a path or file: URL)"},
    LaunchArgument{"debugDownload", "PACK", "the picker chooses that pack as it first opens, downloading it first"},
    LaunchArgument{"debugPacksURL", "URL", "the pack server to download from"},
    LaunchArgument{"debugDuet", "SCENE",
                   "films that scene of two cats as numbered pictures in "
                   "$XDG_RUNTIME_DIR/pelto-films/ and exits"},
    LaunchArgument{"debugCommand", "COMMAND", "films that command the same way and exits"},
    LaunchArgument{"debugToy", "TOY", "films play with that toy the same way and exits"},
    LaunchArgument{"debugSelfTest", "YES",
                   "drives the live pets through the self-test's checks, prints one line "
                   "per check and exits 0 only when every check passed, else 1"},
};

// Descriptions start after 30 characters and lines end at 79, which normally leaves 49 characters
// of description on a line.
constexpr std::size_t kColumn = 30;
constexpr std::size_t kWidth = 79;

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const LaunchArgument> launchArguments() { return kArguments; }

std::string helpText() {
    std::string text = R"(Usage: pelto [--help | --version] [-key value]...

Pelto puts animated pets on your desktop. It lives in the tray; without a
tray, right-click a pet or start pelto again to open its menu.

Options:
  --help       show this text and exit
  --version    print the version and exit

Launch arguments "-key value" override a setting for this run only:
)";
    bool diagnostics = false;
    for (const LaunchArgument& argument : kArguments) {
        // The heading is printed once, before the first name starting with "debug". The table must
        // therefore keep its diagnostic options together at the end, or ordinary settings would
        // appear under that heading.
        if (!diagnostics && argument.name.starts_with("debug")) {
            diagnostics = true;
            text += "\nDiagnostic options, given the same way:\n";
        }
        std::string line = "  -";
        line += argument.name;
        line += " ";
        line += argument.value;
        // A long description goes on under itself, within 80 columns.
        std::string_view rest = argument.what;
        while (!rest.empty()) {
            // Pads to the description column, but always by at least one space. "  -packID ID"
            // grows from 12 to 30 characters, while "  -breakReminderEnabled YES|NO" already has
            // 30 and becomes 31. On a continuation line the text is empty, so this produces the
            // whole indent.
            line.resize(std::max(line.size() + 1, kColumn), ' ');
            // At least 1, so that each pass consumes some text and the loop ends even after a very
            // long option.
            const std::size_t room = kWidth > line.size() ? kWidth - line.size() : 1;
            std::size_t cut = rest.size();
            if (cut > room) {
                // Searching from index room also accepts a space just past the last character that
                // fits. The 56 characters of debugStartX's description exceed 49, and the last
                // space in reach is at 41, so the first line ends with "of its" and "screen's
                // width" goes below.
                cut = rest.rfind(' ', room);
                if (cut == std::string_view::npos || cut == 0) cut = room;
            }
            line += rest.substr(0, cut);
            text += line + "\n";
            // The extra character is the space at which the line was broken, which would otherwise
            // indent the next line. On the last piece cut is already the full length, and min
            // keeps the removal within bounds.
            rest.remove_prefix(std::min(rest.size(), cut + 1));
            // Emptied so that the next pass pads from nothing and does not repeat the option's
            // name.
            line.clear();
        }
    }
    text += "\nSettings live in $XDG_CONFIG_HOME/pelto/settings.json.\n";
    return text;
}

EarlyAnswer earlyAnswer(const std::vector<std::string_view>& arguments) {
    // Starts at 1 because the first argument is the program's own name; an empty list gives none.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // The earliest match wins: "--version --help" answers with the version.
        if (arguments[i] == "--help" || arguments[i] == "-h") return EarlyAnswer::help;
        if (arguments[i] == "--version") return EarlyAnswer::version;
    }
    return EarlyAnswer::none;
}

}  // namespace pelto::shell
