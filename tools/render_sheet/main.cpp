// pelto-render-sheet --pack DIR [--variant ID] [--hold SECONDS] [--seed N]
//                    --out FILE.png POSE...
// Pushes poses through the real pet renderer on virtual time and writes every
// picture it paints as one contact sheet, with a line per picture saying which
// clip, frame, facing and effect it shows. A POSE is a state name followed by
// comma-separated flags: left, repeats, plain, replay=N, and for the pictures
// around the pet prop=KIND, extra=KIND+KIND..., bin, badge=KIND.
//
// pelto-render-sheet --props --style STYLE [--base B ...] --out FILE.png
// pelto-render-sheet --item NAME --base B --style STYLE --out FILE.png
// Draws the prop pictures of a pack style as a labelled sheet, or writes one
// picture exactly as the renderer gets it.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <iostream>

#include <QGuiApplication>

#include "app/rendering/prop_art.hpp"
#include "tools/render_sheet/prop_modes.hpp"
#include "tools/render_sheet/sheet_run.hpp"

namespace {

constexpr const char* kUsage =
    "usage: pelto-render-sheet --pack DIR [--variant ID] [--hold SECONDS] [--seed N] --out FILE.png POSE...\n"
    "       pelto-render-sheet --props --style STYLE [--base B ...] --out FILE.png\n"
    "       pelto-render-sheet --item NAME --base B --style STYLE --out FILE.png\n";

struct Arguments {
    std::string pack;
    std::string out;
    pelto::sheet::SheetOptions options;
    std::vector<pelto::sheet::SheetPose> poses;
};

std::optional<double> parseNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool takesValue = word == "--pack" || word == "--variant" || word == "--hold" || word == "--seed" ||
                                word == "--out";
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "pelto-render-sheet: %s needs a value\n", word.c_str());
            return std::nullopt;
        }
        if (word == "--pack") {
            arguments.pack = argv[++i];
        } else if (word == "--variant") {
            arguments.options.variantID = argv[++i];
        } else if (word == "--out") {
            arguments.out = argv[++i];
        } else if (word == "--hold" || word == "--seed") {
            const auto value = parseNumber(argv[++i]);
            const bool valid = value && (word == "--hold" ? *value > 0 : *value >= 0 && *value == std::floor(*value));
            if (!valid) {
                std::fprintf(stderr, "pelto-render-sheet: %s cannot be %s\n", word.c_str(), argv[i]);
                return std::nullopt;
            }
            if (word == "--hold") arguments.options.hold = *value;
            else arguments.options.seed = static_cast<std::uint64_t>(*value);
        } else if (word.starts_with("--")) {
            std::fprintf(stderr, "pelto-render-sheet: unknown option %s\n", word.c_str());
            return std::nullopt;
        } else {
            std::string error;
            const auto pose = pelto::sheet::parseSheetPose(word, error);
            if (!pose) {
                std::fprintf(stderr, "pelto-render-sheet: %s\n", error.c_str());
                return std::nullopt;
            }
            arguments.poses.push_back(*pose);
        }
    }
    if (arguments.pack.empty() || arguments.out.empty() || arguments.poses.empty()) return std::nullopt;
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing is shown on a screen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt would take the options it knows (such as -style) out of the list, so
    // it sees only the program name.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    if (const auto status = pelto::render_sheet::runPropModes(argc, argv, pelto::PropArt::folder(), std::cout, std::cerr)) {
        return *status;
    }

    const auto arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    try {
        const pelto::Pack pack = pelto::Pack::load(arguments->pack, false);
        pelto::sheet::SheetOptions options = arguments->options;
        if (options.variantID.empty()) options.variantID = pack.manifest().variants.front().id;
        const auto grid = pelto::sheet::runSheet(pack, options, arguments->poses,
                                                 [](const std::string& line) { std::printf("%s\n", line.c_str()); });
        if (!grid.compose(8).save(QString::fromStdString(arguments->out), "PNG")) {
            std::fprintf(stderr, "pelto-render-sheet: cannot write %s\n", arguments->out.c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pelto-render-sheet: %s\n", error.what());
        return 1;
    }
    return 0;
}
