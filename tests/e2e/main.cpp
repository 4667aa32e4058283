// The end-to-end tests need a Qt event loop for D-Bus signals; everything else
// pumps the X connection itself.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    pelto::testing::e2e::reportSeedsOfFailedTests();
    pelto::testing::e2e::keepPicturesOfFailedTests();
    return RUN_ALL_TESTS();
}
