/*
 * Keeps the --help text in step with the program by reading the project's own sources as text and
 * comparing the keys found there with launchArguments(), in both directions. Further tests check
 * the layout of the printed help and which early answer a command line gets. The scan goes by how
 * keys are written, as quoted debug names or as string_view constants in settings_keys.hpp, so a
 * new key has to keep to one of these forms to be found.
 */
#include "app/shell/help_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/holding_box/shelf_controller.hpp"
#include "app/platform/key_combination.hpp"

namespace pelto::shell {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every key the program reads as a launch argument: the diagnostic options,
// named wherever the program's sources read them, and the stored settings.
std::set<std::string> keysTheProgramReads() {
    const fs::path app = fs::path(PELTO_SOURCE_DIR) / "app";
    std::set<std::string> keys;
    // Matches a quoted name made of "debug" and a capitalised rest, such as "debugOpen", and
    // captures it without the quotes. The raw string needs its own delimiter because the pattern
    // itself contains a bracket followed by a quote.
    const std::regex diagnostic(R"re("(debug[A-Z][A-Za-z]*)")re");
    for (const auto& entry : fs::recursive_directory_iterator(app)) {
        const fs::path& file = entry.path();
        const std::string extension = file.extension().string();
        if (extension != ".cpp" && extension != ".hpp" && extension != ".qml") continue;
        // Names in the help's own source do not count as read. Otherwise an entry for a key that
        // nothing uses any more would vouch for itself.
        if (file.filename() == "help_text.cpp") continue;
        // The matches below refer into this string, so it has to outlive the loop and cannot be a
        // temporary.
        const std::string text = contents(file);
        for (std::sregex_iterator it(text.begin(), text.end(), diagnostic), end; it != end; ++it) keys.insert((*it)[1]);
    }
    const std::string stored = contents(app / "shell/settings_keys.hpp");
    // Captures the quoted value, not the constant's name, since the value is what a user types
    // after the dash.
    const std::regex constant(R"re(std::string_view \w+ = "(\w+)";)re");
    for (std::sregex_iterator it(stored.begin(), stored.end(), constant), end; it != end; ++it) keys.insert((*it)[1]);
    // These two are taken from their constants directly. As the keys form a set, it does no harm
    // if a scan has found them too.
    keys.insert(std::string(platform::kToggleVisibility));
    keys.insert(holding_box::ShelfController::kIntroducedKey);
    return keys;
}

TEST(HelpText, ListsEveryLaunchArgumentTheProgramReadsAndNoOther) {
    std::set<std::string> listed;
    for (const LaunchArgument& argument : launchArguments()) listed.insert(std::string(argument.name));
    const std::set<std::string> read = keysTheProgramReads();
    // One key from each scan. If either scan came back empty, the loops below would blame the help
    // text for a long list of false mismatches.
    ASSERT_TRUE(read.contains("debugOpen") && read.contains("packID")) << "the sources were not found";
    for (const std::string& key : read) {
        EXPECT_TRUE(listed.contains(key)) << "-" << key << " is read by the program but missing from --help";
    }
    for (const std::string& key : listed) {
        EXPECT_TRUE(read.contains(key)) << "--help lists -" << key << ", which the program never reads";
    }
}

TEST(HelpText, ShowsEachArgumentOnceWithin80Columns) {
    const std::string help = helpText();
    for (const LaunchArgument& argument : launchArguments()) {
        const std::string shown = "  -" + std::string(argument.name) + " " + std::string(argument.value);
        // The added space ends the value, so one that is merely the beginning of a longer value
        // does not pass.
        EXPECT_NE(help.find(shown + " "), std::string::npos) << shown;
    }
    std::istringstream lines(help);
    // The limit is 79 so that the last of 80 columns stays free. size() counts bytes, so a
    // character outside ASCII weighs more than the one column it may take.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

TEST(HelpText, HelpOrVersionAnywhereIsAnsweredTheFirstWins) {
    struct Case {
        std::vector<std::string_view> arguments;
        EarlyAnswer answer;
    };
    // Whichever of --help, -h and --version comes first decides, and other arguments before or
    // after it do not matter: "-packID x --help" gives help, while "--version --help" gives the
    // version.
    const Case cases[] = {
        {{"pelto"}, EarlyAnswer::none},
        {{"pelto", "-debugOpen", "picker"}, EarlyAnswer::none},
        {{"pelto", "--help"}, EarlyAnswer::help},
        {{"pelto", "-h"}, EarlyAnswer::help},
        {{"pelto", "--help", "x"}, EarlyAnswer::help},
        {{"pelto", "-packID", "x", "--help"}, EarlyAnswer::help},
        {{"pelto", "--version", "--version"}, EarlyAnswer::version},
        {{"pelto", "--version", "--help"}, EarlyAnswer::version},
        {{"pelto", "--help", "--version"}, EarlyAnswer::help},
    };
    for (const Case& c : cases) {
        std::string described;
        for (const auto argument : c.arguments) described += std::string(argument) + " ";
        EXPECT_EQ(earlyAnswer(c.arguments), c.answer) << described;
    }
}

}  // namespace
}  // namespace pelto::shell
