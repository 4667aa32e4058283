#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <QGuiApplication>

#include "tools/render_sheet/prop_modes.hpp"

namespace {

// Props in the share folder beside the program, or under PELTO_SHARE_DIR.
std::filesystem::path propsFolder(const char* program) {
    if (const char* share = std::getenv("PELTO_SHARE_DIR"); share != nullptr && *share != '\0') {
        return std::filesystem::path(share) / "Props";
    }
    std::error_code error;
    const auto exe = std::filesystem::canonical("/proc/self/exe", error);
    const auto dir = error ? std::filesystem::absolute(program).parent_path() : exe.parent_path();
    return dir / ".." / "share" / "pelto" / "Props";
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes some options out of the list it is given (it knows "-style"), so
    // it gets only the program name.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (const auto status = pelto::render_sheet::runPropModes(argc, argv, propsFolder(argv[0]), std::cout, std::cerr)) {
        return *status;
    }
    std::cerr << "usage: pelto-render-sheet --props --style STYLE [--base B ...] --out FILE.png\n"
                 "       pelto-render-sheet --item NAME --base B --style STYLE --out FILE.png\n";
    return 2;
}
