/*
 * Builds the world the holding box tests run in: a fake screen, virtual time and a controller
 * wired to counters and to fake mouse events. The helpers turn a user's gestures into those
 * events, moving time first where the controller would otherwise not look.
 */
#include "tests/app/holding_box/shelf_fixture.hpp"

#include "tests/app/support/virtual_time.hpp"

namespace pelto::holding_box::testing {

ShelfTest::ShelfTest() {
    platform::ScreenInfo screen;
    screen.name = "LEFT";
    screen.displayNumber = 11;
    screen.frame = Rect{0, 0, 1280, 800};
    screen.visibleFrame = Rect{0, 40, 1280, 760};
    platform.fakeDesktop.screenList = {screen};
    // The media clock of a running machine is far from zero.
    clock.advance(1000);
    platform.fakeMouse.start();
    box = std::make_unique<ShelfController>(ShelfServices{platform, windows, clock, settings});
    // Reads the member at each call, so a test can move the home by assigning to it.
    box->home = [this] { return home; };
    QObject::connect(box.get(), &ShelfController::changed, [this] { ++changes; });
    QObject::connect(box.get(), &ShelfController::deposited, [this](double x) { deposits.push_back(x); });
    // The global mouse monitor, as the stage installs it.
    box->monitor.emplace(std::vector<QMetaObject::Connection>{
        QObject::connect(&platform.eventHub, &platform::PlatformEvents::dragMotion, box.get(),
                         [this](Point at) { box->handleMonitorEvent({platform::MouseEvent::Kind::leftDragged, at}); }),
        QObject::connect(&platform.eventHub, &platform::PlatformEvents::mouseReleased, box.get(),
                         [this](Point at) { box->handleMonitorEvent({platform::MouseEvent::Kind::leftUp, at}); }),
    });
}

// Timers and clock must move together, or captions and glides would disagree about the time.
void ShelfTest::advance(double seconds) { pelto::testing::advanceTogether(clock, scheduler, seconds); }

void ShelfTest::startDrag(std::vector<std::string> types, Point at) {
    // The types must be on offer before the first motion, which is when the controller looks at
    // them.
    platform.fakeDrag.startDrag(std::move(types));
    dragTo(at);
}

void ShelfTest::dragTo(Point at) {
    // Longer than the tenth of a second that must pass between two looks.
    advance(0.2);
    platform.fakeMouse.drag(at);
}

void ShelfTest::release(Point at) { platform.fakeMouse.release(at); }

}  // namespace pelto::holding_box::testing
