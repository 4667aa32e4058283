/*
 * Raises real signals in the test process and checks that a QuitSignals watcher turns the first
 * one into a single callback run from the event loop, while a second one ends the process.
 */
#include <csignal>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/shell/quit_signals.hpp"

namespace pelto::shell {
namespace {

// Runs the event loop until the condition holds or a generous limit passes.
bool processEventsUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

TEST(QuitSignals, EachSignalBecomesOneRequestOnTheEventLoop) {
    for (int signal : {SIGTERM, SIGINT}) {
        int requests = 0;
        QuitSignals watcher([&] { ++requests; });
        std::raise(signal);
        EXPECT_EQ(requests, 0);  // nothing runs inside the handler
        EXPECT_TRUE(processEventsUntil([&] { return requests == 1; })) << signal;
        // One more pass over the event loop would bring out a duplicate request queued behind the
        // first.
        QCoreApplication::processEvents();
        EXPECT_EQ(requests, 1);
    }
}

TEST(QuitSignalsDeathTest, ASecondSignalEndsAtOnce) {
    // The threadsafe style runs the test binary anew for the child that dies, instead of
    // continuing straight from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QuitSignals watcher([] {});
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::_Exit(0);  // not reached
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace pelto::shell
