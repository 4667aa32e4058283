/*
 * Sends made-up mouse and wheel events to the panel's view and records the signals that come out.
 * One test covers how presses close in time and place are counted, the other how window positions
 * become points in the stage's space. A fake window system takes the place of the real one.
 */
#include "app/stage/overlay_panel.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include "app/platform/fakes/fake_overlay_window.hpp"

namespace pelto::stage {
namespace {

class MouseViewEvents : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&view, &MouseView::released, [this](int count) { counts.push_back(count); });
        QObject::connect(&view, &MouseView::pressed, [this](Point p) { downs.push_back(p); });
        QObject::connect(&view, &MouseView::scrolled, [this](Point p) { scrolls.push_back(p); });
    }

    void click(QPointF at, qint64 time) {
        // A press and its release share one timestamp. The buttons argument is the state after the
        // event, so it is empty on release.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, at, at, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            event.setTimestamp(static_cast<quint64>(time));
            QCoreApplication::sendEvent(&view, &event);
        }
    }

    platform::fakes::FakeOverlayWindowSystem system;
    OverlayPanel panel{system};
    // Refers to the view inside the panel, so it is declared after it.
    MouseView& view = panel.mouseView();
    std::vector<int> counts;
    std::vector<Point> downs;
    std::vector<Point> scrolls;
};

// The second and third presses each come half an interval after the one before, giving 2 and 3.
// The fourth is in time but more than the allowed distance away, so counting restarts at 1. The
// fifth is at the same place but 2 * interval - 10 ms later, and restarts it again.
TEST_F(MouseViewEvents, PressesCloseInTimeAndPlaceCountUp) {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    click({100, 100}, 10000);
    click({101, 100}, 10000 + interval / 2);
    click({101, 101}, 10000 + interval);
    click({100 + distance + 5.0, 100}, 10000 + interval + 10);  // too far
    click({100 + distance + 5.0, 100}, 10000 + 3 * interval);    // too late
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 1}));
}

TEST_F(MouseViewEvents, PointsReachTheStageInTheGlobalSpace) {
    // The fake's primary monitor is 800 high: root pixel row 700 spans global
    // y 99 to 100, and the stage gets the pixel's centre.
    panel.setFrame(Rect{0, 0, 1280, 800});
    // Global y grows upward: 800 - 700 = 100 is the row's upper edge and 99 its lower, so the
    // centre is 99.5. Across, pixel 300 has its centre at 300.5.
    click({300, 700}, 1000);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], (Point{300.5, 99.5}));
    // A wheel turn reports its place through the same conversion as a press.
    QWheelEvent wheel({300, 700}, {300, 700}, {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(scrolls, std::vector<Point>{(Point{300.5, 99.5})});
}

}  // namespace
}  // namespace pelto::stage
