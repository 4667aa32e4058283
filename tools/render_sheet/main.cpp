#include <iostream>

#include <QGuiApplication>

#include "app/rendering/prop_art.hpp"
#include "tools/render_sheet/prop_modes.hpp"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes some options out of the list it is given (it knows "-style"), so
    // it gets only the program name.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (const auto status = pelto::render_sheet::runPropModes(argc, argv, pelto::PropArt::folder(), std::cout, std::cerr)) {
        return *status;
    }
    std::cerr << "usage: pelto-render-sheet --props --style STYLE [--base B ...] --out FILE.png\n"
                 "       pelto-render-sheet --item NAME --base B --style STYLE --out FILE.png\n";
    return 2;
}
