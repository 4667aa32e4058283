#include <gtest/gtest.h>

#include <QApplication>

// The shell's objects need an event loop and, for the update dialog, widgets;
// one application serves every suite.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
