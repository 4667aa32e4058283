/*
 * Runs the tool's prop modes from the raw command line. runPropModes first looks for a flag that
 * selects one of them and gives no status if there is none, leaving the arguments to the caller.
 * Otherwise parse checks everything before any drawing starts, and the work goes to writePropSheet
 * or writePropPicture. The status is 0 when the file was written, 1 when it was not and 2 for bad
 * arguments.
 */
#include "tools/render_sheet/prop_modes.hpp"

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/render_sheet/prop_sheet.hpp"

namespace pelto::render_sheet {

namespace {

// style is optional so that a missing --style can be told from an empty one, which is allowed.
struct PropArguments {
    bool sheet = false;
    std::optional<PropArt::Item> item;
    std::optional<std::string> style;
    std::vector<double> bases;
    std::filesystem::path out;
};

// The whole text must be a finite number above zero: \"60\" and \"1.5\" pass, while \"60pt\",
// \"inf\", \"0\" and an empty text do not.
std::optional<double> parseBase(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// Fills arguments; on a mistake writes it to err and gives false.
bool parse(int argc, char** argv, PropArguments& arguments, std::ostream& err) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--props") {
            arguments.sheet = true;
            continue;
        }
        if (flag != "--item" && flag != "--style" && flag != "--base" && flag != "--out") {
            err << "unknown argument: " << flag << '\n';
            return false;
        }
        if (i + 1 >= argc) {
            err << flag << " needs a value\n";
            return false;
        }
        // The next word is taken as the value whatever it looks like, even if it starts with
        // dashes. Repeating --base adds a base; repeating --item, --style or --out replaces the
        // earlier value.
        const std::string_view value = argv[++i];
        if (flag == "--item") {
            arguments.item = parseEnum<PropArt::Item>(value);
            if (!arguments.item) {
                err << "no such item: " << value << '\n';
                return false;
            }
        } else if (flag == "--style") {
            arguments.style = std::string(value);
        } else if (flag == "--base") {
            const auto base = parseBase(value);
            if (!base) {
                err << "a base is a positive number of points: " << value << '\n';
                return false;
            }
            arguments.bases.push_back(*base);
        } else {
            arguments.out = std::string(value);
        }
    }
    // Equal means both modes were asked for or neither was.
    if (arguments.sheet == arguments.item.has_value()) {
        err << "give either --props or --item NAME\n";
        return false;
    }
    if (!arguments.style || arguments.out.empty()) {
        err << "--style and --out are required (an empty style selects no pictures)\n";
        return false;
    }
    if (arguments.item && arguments.bases.size() != 1) {
        err << "--item needs exactly one --base\n";
        return false;
    }
    // Only the sheet mode gets here without a base, as --item has just been held to exactly one.
    if (arguments.bases.empty()) arguments.bases = {60, 120};
    return true;
}

bool selectsPropMode(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--props" || flag == "--item") return true;
    }
    return false;
}

}  // namespace

std::optional<int> runPropModes(int argc, char** argv, const std::filesystem::path& propsFolder, std::ostream& out,
                                std::ostream& err) {
    if (!selectsPropMode(argc, argv)) return std::nullopt;
    PropArguments arguments;
    if (!parse(argc, argv, arguments, err)) return 2;
    if (arguments.sheet) {
        if (writePropSheet(*arguments.style, arguments.bases, propsFolder, arguments.out, out)) return 0;
        err << "cannot write " << arguments.out.string() << '\n';
        return 1;
    }
    // parse has guaranteed an item, a style and one base, so the dereferences and front() hold
    // here.
    if (writePropPicture(*arguments.item, *arguments.style, arguments.bases.front(), propsFolder, arguments.out, out)) return 0;
    err << "no picture of " << toString(*arguments.item) << " written to " << arguments.out.string() << '\n';
    return 1;
}

}  // namespace pelto::render_sheet
