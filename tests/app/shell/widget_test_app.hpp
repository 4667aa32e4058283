#pragma once

#include <QApplication>

namespace pelto::testing {

// The one QApplication that widget tests share (offscreen, as ctest runs them).
inline QApplication& widgetTestApp() {
    static int argc = 1;
    static char name[] = "pelto_app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace pelto::testing
