#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::kToggleVisibility;
using platform::kToggleVisibilityDefault;
using platform::PlatformEvents;

class Signals : public ::testing::Test {
protected:
    void SetUp() override {
        platform = openTestPlatform();
        ASSERT_TRUE(platform);
        ASSERT_TRUE(platform->shortcuts().bind(kToggleVisibility, kToggleVisibilityDefault));
        sentinel = std::make_unique<Sentinel>(*platform);
    }
    void press(int times) {
        for (int i = 0; i < times; ++i) ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    }

    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<Sentinel> sentinel;
};

// A handler that asks the desktop something, and a timer that does while
// events wait, take those events in; their signals still come one by one from
// the pump, never from inside the query.
TEST_F(Signals, EachEventOnceOnTheMainThreadNeverInsideAQuery) {
    QObject receiver;
    int calls = 0, depth = 0, nested = 0, offMain = 0;
    auto query = [&] {
        ++depth;
        platform->desktop().screens();
        platform->desktop().windows();
        platform->desktop().keyIdleSeconds();
        --depth;
    };
    QObject::connect(&platform->events(), &PlatformEvents::shortcutReleased, &receiver, [&](const QString& name) {
        if (name.toStdString() != kToggleVisibility) return;
        ++calls;
        if (depth > 0) ++nested;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++offMain;
        query();
    });
    // Three releases queue up before anyone looks; then a timer queries first.
    press(3);
    QTimer::singleShot(0, &receiver, query);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(offMain, 0);
}

TEST_F(Signals, ADestroyedReceiverIsNeverCalled) {
    auto receiver = std::make_unique<QObject>();
    auto calls = std::make_unique<int>(0);
    int* counter = calls.get();
    QObject::connect(&platform->events(), &PlatformEvents::shortcutReleased, receiver.get(),
                     [counter](const QString& name) {
                         if (name.toStdString() == kToggleVisibility) ++*counter;
                     });
    press(1);
    ASSERT_TRUE(sentinel->pass());
    ASSERT_EQ(*calls, 1);

    // Gone with its state: a call now would touch freed memory.
    receiver.reset();
    calls.reset();
    press(1);
    EXPECT_TRUE(sentinel->pass());
}

TEST_F(Signals, AReceiverThatThrowsDoesNotStopThePump) {
    QObject receiver;
    int heard = 0;
    QObject::connect(&platform->events(), &PlatformEvents::shortcutReleased, &receiver, [&](const QString& name) {
        if (name.toStdString() != kToggleVisibility) return;
        ++heard;
        throw std::runtime_error("a receiver failed");
    });
    press(2);
    ASSERT_TRUE(sentinel->pass()) << "events after the failure still come";
    EXPECT_EQ(heard, 2);
}

// Counts how often the event loop wakes while nothing happens on the desktop.
int wakeUpsOver(double seconds) {
    auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    int wakeUps = 0;
    auto counting = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(counting);
    return wakeUps;
}

TEST_F(Signals, WithWatchingOffNothingWakesTheLayer) {
    platform->mouse().start();
    // Whatever starting up brought in has come once the sentinel has.
    ASSERT_TRUE(sentinel->pass());
    // The loop wakes once for the timer that ends the wait.
    EXPECT_LE(wakeUpsOver(3), 2) << "watching off";
    platform->setWatching(true);
    EXPECT_TRUE(awaitWakeUps(3)) << "watching on: a look each second";
    platform->setWatching(false);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_LE(wakeUpsOver(3), 2) << "watching off again";
}

}  // namespace
}  // namespace pelto::testing::e2e
