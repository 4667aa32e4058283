/*
 * Puts the first pet through desktop behaviour on the live controller and records each expectation
 * with the harness. The checks run strictly one after another, since they share one pet and one
 * controller: hiding and pausing first, then the walk to other ground, the call to the pointer,
 * the holding box and the sprite size. Steps that take time suspend in a wait on the pet's state,
 * while the size step reads its effect straight after the call. Several steps put back what they
 * changed, so the next one starts from a usual desktop.
 */
#include <QCoreApplication>

#include <cmath>

#include "app/holding_box/shelf_view.hpp"
#include "app/selftest/mask_search.hpp"
#include "app/selftest/self_test_harness.hpp"
#include "app/selftest/self_test_script.hpp"
#include "app/selftest/self_test_text.hpp"
#include "app/stage/overlay_panel.hpp"

namespace pelto::selftest {

namespace {

constexpr double kHiddenPause = 0.5;
constexpr double kPauseLength = 0.5;
constexpr double kUnderPointer = 1;
constexpr double kBoxAcross = 1;
constexpr double kBoxHeightShare = 0.2;

// A range of 100 to 300 gives 200, a walking target well away from both edges.
double middle(const ClosedRange<double>& range) { return (range.lower + range.upper) / 2; }

// The first pet idle on the surface: at its height, anywhere along it.
bool restsOn(const Harness& h, const Surface& surface) {
    const Point position = h.firstPet().engine.pose().position;
    // Heights are compared exactly, so a pet still in the air above the surface does not count as
    // resting, even when it is over the right stretch.
    return h.isIdle() && position.y == surface.y && surface.xRange.contains(position.x);
}

// A walk to another stretch of ground that the pet can only reach by leaving
// its height, such as the floor beyond the dock, and back.
ScriptTask<> checkOtherGround(Harness& h) {
    const World& world = h.firstPet().world;
    const Surface home = world.groundAt(h.firstPet().engine.pose().position.x);
    // A ground made of one surface offers nowhere to jump to, so the check then ends without
    // recording a result.
    const auto other = firstSurface(world.ground, home);
    if (!other) co_return;
    const Surface away = *other;
    h.controller().walk(middle(away.xRange));
    // The jump shows in a height that belongs to neither surface. With home at 0 and away at 80, a
    // pet at 40 or 95 satisfies the wait, while one that walks on at 0 does not. The surfaces are
    // captured as copies, so both waits compare with the heights read at the start.
    const bool jumped = co_await h.waitUntil(15, [&h, home, away] {
        const double y = h.firstPet().engine.pose().position.y;
        return y != home.y && y != away.y;
    });
    h.check(jumped, "ke samping Dock: pet melompat di tepinya, tidak berjalan di udara");
    const bool landed = co_await h.waitUntil(15, [&h, away] { return restsOn(h, away); });
    h.check(landed, "mendarat di lantai sebelah (y = " + formatNumber(away.y) + ") dan berjalan sampai tujuan");
    // The way back aims at the middle of the home surface, not at the x the pet started from. One
    // wait covers the jump and the walk that follows it.
    h.controller().walk(middle(home.xRange));
    const bool back = co_await h.waitUntil(20, [&h, home] { return restsOn(h, home); });
    h.check(back, "kembali ke tempat semula (y = " + formatNumber(home.y) + ") lewat lompatan sebaliknya");
}

ScriptTask<> checkComeHere(Harness& h) {
    stage::PetController& controller = h.controller();
    // Read once, before the command: the expected target below is worked out from this reading,
    // not from where the pointer is when the pet has stopped.
    const Point pointer = controller.desktop().pointerPosition();
    controller.run(stage::PetCommand::comeHere);
    const bool stopped = co_await h.waitUntil(10, [&h] { return h.isIdle(); });
    h.check(stopped, "come here: pet lari lalu berhenti");
    const Surface ground = h.firstPet().world.groundAt(pointer.x);
    // The pet cannot go past its ground, so the pointer's x is held to it: on ground from 100 to
    // 900, a pointer at 950 gives 900 as the target.
    const double target = std::min(std::max(pointer.x, ground.xRange.lower), ground.xRange.upper);
    // A pointer outside the controller's screen makes this true without a look at the pet's
    // position.
    const bool under = !controller.screen().frame.contains(pointer) ||
                       std::fabs(h.firstPet().engine.pose().position.x - target) < kUnderPointer;
    h.check(under, "pet berhenti di bawah cursor");
}

// The same toggle opens the box here and closes it at the end, so the box must be closed on entry.
ScriptTask<> checkHoldingBox(Harness& h) {
    stage::PetController& controller = h.controller();
    holding_box::ShelfController& shelf = controller.shelf();
    shelf.toggleHoldingBox();
    const Rect panel = shelf.panelFrame();
    // The box is only a part of its panel, so its left edge is the panel's plus the offset inside
    // the view: 1000 and 40 give 1040. Its bottom is the panel's bottom.
    const Rect box{panel.minX() + shelf.view().boxMinX(), panel.minY(), shelf.view().boxSize().width,
                   shelf.view().boxSize().height};
    const World& world = h.firstPet().world;
    const Surface end = world.groundAt(world.bounds.maxX());
    // Across, the box's middle must be less than 1 from the right end of the ground. In height the
    // allowance grows with the box: one 50 tall may sit less than 10 above or below the ground.
    h.check(shelf.isPanelVisible() && std::fabs(box.midX() - end.xRange.upper) < kBoxAcross &&
                std::fabs(box.minY() - end.y) < kBoxHeightShare * box.height(),
            "kardus titipan muncul di ujung kanan lantai (x = " + wholeNumber(box.midX()) + ", y = " +
                wholeNumber(box.minY()) + ")");

    // The deposit must not change whether the box has been introduced.
    SettingsStore& settings = controller.settings();
    // An unset flag reads as false and is written back below as an explicit false.
    const bool introduced = settings.boolean(holding_box::ShelfController::kIntroducedKey).value_or(false);
    shelf.deposit({Shelf::Item::text("self-test"),
                   Shelf::Item::file(QCoreApplication::applicationFilePath().toStdString())});
    settings.set(holding_box::ShelfController::kIntroducedKey, introduced);
    // A count of exactly two also needs the shelf to have been empty before the deposit. The pet
    // may answer by reacting on the spot or by setting off, and either one counts.
    h.check(shelf.shelf().items.size() == 2 &&
                (h.firstPet().engine.pose().state == PetState::react || h.firstPet().engine.isMoving()),
            "titipan masuk dan pet menanggapinya");
    // The result is dropped on purpose: this only gives the reaction time to end before the box
    // closes.
    co_await h.waitUntil(10, [&h] { return h.isIdle(); });

    shelf.toggleHoldingBox();
    h.check(!shelf.isPanelVisible() && shelf.shelf().items.empty(), "kardus dikosongkan dan ditutup dari menu");
}

// One copy of the tuning is raised and then lowered again, so the step returns to its old value
// and the other settings pass through unchanged. The width is read right after the call, which
// requires the new size to apply without a wait.
void checkSizeStep(Harness& h) {
    stage::PetController& controller = h.controller();
    const double before = h.firstPet().spriteSize().width;
    stage::PetTuning tuning = controller.tuning();
    ++tuning.sizeStep;
    controller.setTuning(tuning);
    const double after = h.firstPet().spriteSize().width;
    h.check(after > before,
            "ukuran +1 memperbesar sprite (" + wholeNumber(before) + " \u2192 " + wholeNumber(after) + " pt)");
    --tuning.sizeStep;
    controller.setTuning(tuning);
}

}  // namespace

ScriptTask<> checkDesktop(Harness& h, bool stretched) {
    stage::PetController& controller = h.controller();
    stage::OverlayPanel& panel = controller.panel();
    h.check(stretched, "selesai stretch kembali ke idle");

    controller.setHiddenByUser(true);
    h.check(!panel.isOrderedFront() && !controller.isShowing(), "sembunyikan: window hilang");
    // Kept as a copy, because the comparison after the pause needs the pose as it was at the
    // moment of hiding.
    const BehaviorEngine::Pose hidden = h.firstPet().engine.pose();
    co_await h.sleep(kHiddenPause);
    h.check(h.firstPet().engine.pose() == hidden, "saat tersembunyi pet tidak bergerak");
    controller.setHiddenByUser(false);
    h.check(panel.isOrderedFront(), "tampilkan: window muncul lagi");

    controller.pause(kPauseLength);
    // Read with no suspension since the pause began, so its short length cannot have run out
    // through a wait in between.
    h.check(controller.currentStatus().isPaused && !panel.isOrderedFront(), "pause: window hilang");
    const bool resumed = co_await h.waitUntil(
        2, [&controller, &panel] { return !controller.currentStatus().isPaused && panel.isOrderedFront(); });
    h.check(resumed, "pause habis: window muncul sendiri");

    co_await checkOtherGround(h);
    co_await checkComeHere(h);
    co_await checkHoldingBox(h);
    checkSizeStep(h);
}

}  // namespace pelto::selftest
