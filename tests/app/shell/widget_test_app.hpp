#pragma once

#include <QApplication>

namespace pelto::testing {

// The one QApplication that widget tests share (offscreen, as ctest runs them).
// It is never destroyed: at exit Qt's own statics may already be gone, and a
// QApplication torn down after them crashes.
inline QApplication& widgetTestApp() {
    static int argc = 1;
    static char name[] = "pelto_app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace pelto::testing
