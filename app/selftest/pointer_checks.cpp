/*
 * Checks how the overlay and the first pet answer the pointer: which points take clicks, how a
 * click, a drag, a throw and a rub play out, and how the pet comes to rest after each. Pointer
 * events go straight into the controller as calls, and the pose is read back right after them or
 * through timed waits. The order matters, because the pet must be idle on its floor before a throw
 * or a rub. Missing test pixels end the run early with an empty result, while the outcome of the
 * final rest is returned for the next group of checks to report.
 */
#include <array>
#include <string>

#include "app/selftest/self_test_harness.hpp"
#include "app/selftest/self_test_script.hpp"
#include "app/selftest/self_test_text.hpp"
#include "app/selftest/wave_file.hpp"
#include "app/stage/overlay_panel.hpp"

namespace pelto::selftest {

namespace {

constexpr double kFarAway = 300;
// About 2.8 points from the grip, which must stay below the distance that starts a drag; the large
// one is about 233 points and must exceed it.
constexpr Point kSmallDrag{2, 2};
constexpr Point kLargeDrag{120, 200};
// Offsets from the point of the press, not from one another. Each lies 50 points beyond the last
// (40 across, 30 up), so at one per 0.02 s the pointer moves at roughly 2500 points a second.
constexpr std::array<Point, 4> kThrowPoints{Point{40, 30}, Point{80, 60}, Point{120, 90}, Point{160, 120}};
constexpr double kThrowStep = 0.02;
constexpr double kThrowDistance = 30;
constexpr int kStrokeRounds = 6;
constexpr int kStrokePoints = 6;
constexpr double kStrokeStep = 0.03;

// Whether a click at the point would reach the overlay rather than the window
// beneath it.
bool panelTakesPointer(stage::PetController& controller, Point point) {
    return !controller.panel().ignoresMouseEvents(point);
}

void click(stage::PetController& controller, Point point) {
    controller.mouseDown(point);
    controller.mouseUp(1);
}

// Two edges give "y = ..., y = ..." in the order of the list; an empty list gives a fixed phrase,
// so the line never ends in nothing.
std::string platformHeights(const std::vector<Surface>& platforms) {
    if (platforms.empty()) return "tidak ada";
    std::vector<std::string> heights;
    for (const Surface& platform : platforms) heights.push_back("y = " + formatNumber(platform.y));
    return joined(heights, ", ");
}

// The desktop as the pets see it: how long the user has been away, the window
// edges to stand on, whether a full-screen window is in front, and the floor.
void describeDesktop(Harness& h) {
    stage::PetController& controller = h.controller();
    // The reference into the pet lasts only for this call, which does not suspend, so no beat can
    // change the pets meanwhile.
    const World& world = h.firstPet().world;
    h.info("user diam " + wholeNumber(controller.userIdle()) + " detik; tepi window yang bisa dipijak: " +
           platformHeights(world.platforms) +
           "; app fullscreen di depan: " + (controller.isBehindFullscreen() ? "true" : "false"));
    h.info("lantai: " + joined(describeSurfaces(world.ground), " | "));
}

// Rubs the pointer to and fro over the pet: six sweeps of 30 points, each
// back the other way, handed over at once with the times of a 1.08 s rub.
void strokePet(Harness& h) {
    const double start = h.now();
    int step = 0;
    for (int round = 0; round < kStrokeRounds; ++round) {
        for (int k = 1; k <= kStrokePoints; ++k) {
            // Even rounds run from -12 to 18 and odd ones from 12 to -18, as k goes from 1 to 6.
            // The direction therefore flips with each round, which makes it a rub rather than one
            // long move.
            const double shift = round % 2 == 0 ? 6.0 * k - 18 : 18 - 6.0 * k;
            // Read again at each step, so the pointer stays centred on the sprite even if the rub
            // changes the pose midway.
            const Rect sprite = h.firstPet().spriteRect();
            ++step;
            // The step count runs on across rounds, so the times rise steadily from start + 0.03
            // to start + 1.08 although no real time passes.
            h.rubAt({sprite.midX() + shift, sprite.midY()}, start + kStrokeStep * step);
        }
    }
}

}  // namespace

// An empty result means the checks could not go on, and the script then fails at once. A false one
// only says the pet did not come to rest after the rub, and the script continues.
ScriptTask<std::optional<bool>> checkPointer(Harness& h) {
    stage::PetController& controller = h.controller();
    stage::OverlayPanel& panel = controller.panel();
    // The return type is spelled out because a deduced one would drop the reference and copy the
    // pose at each call.
    const auto pose = [&h]() -> const BehaviorEngine::Pose& { return h.firstPet().engine.pose(); };

    const Rect screen = controller.screen().frame;
    h.check(panel.frame() == screen,
            "window overlay menutupi layar: " + formatRect(panel.frame()) + " vs " + formatRect(screen));
    h.check(panel.isOrderedFront() && controller.isShowing(), "pet tampil");
    h.check(pose().position.y == h.floorHeight(), "pet berdiri di lantai (y = " + formatNumber(h.floorHeight()) + ")");
    describeDesktop(h);
    if (const auto sound = controller.reactSoundPath()) {
        h.check(isWaveFile(*sound), "suara reaksi bisa dimuat (" + sound->filename().string() + ")");
    }

    const auto opaque = h.findTestPixel(true);
    const auto transparent = h.findTestPixel(false);
    if (!opaque || !transparent) {
        h.check(false, "menemukan piksel uji");
        co_return std::nullopt;
    }

    // The panel keeps the state set by the latest update, so each point is passed to
    // updateClickThrough before the panel is asked about it.
    controller.updateClickThrough(*opaque);
    h.check(panelTakesPointer(controller, *opaque), "cursor di atas piksel pet: panel menerima klik");
    controller.updateClickThrough(*transparent);
    h.check(!panelTakesPointer(controller, *transparent), "cursor di piksel transparan di sela pet: klik diteruskan");
    const Rect sprite = h.firstPet().spriteRect();
    // Up and to the left of the sprite, 300 points clear of it on both axes.
    const Point far{sprite.minX() - kFarAway, sprite.maxY() + kFarAway};
    controller.updateClickThrough(far);
    h.check(!panelTakesPointer(controller, far), "cursor jauh dari pet: klik diteruskan");

    // The panel lets this click through already; the controller must refuse it too.
    click(controller, *transparent);
    h.check(h.isIdle(), "klik di sela pet saat state panel basi: diabaikan");
    click(controller, *opaque);
    h.check(pose().state == PetState::react, "klik pada pet memicu react");
    // Already reacting, the pet keeps its state on a second click, so only this counter can show
    // that the animation began again.
    const std::int64_t replay = pose().replay;
    // The reaction shows another clip, so the earlier pixel may no longer be opaque.
    if (const auto again = h.findTestPixel(true)) click(controller, *again);
    h.check(pose().replay == replay + 1, "klik lagi saat bereaksi memutar ulang animasinya");
    const bool reacted = co_await h.waitUntil(3, [&h] { return h.isIdle(); });
    h.check(reacted, "selesai react kembali ke idle");

    const Point start = pose().position;
    const auto grip = h.findTestPixel(true);
    if (!grip) co_return std::nullopt;
    controller.mouseDown(*grip);
    controller.mouseDragged(*grip + kSmallDrag);
    h.check(!h.firstPet().engine.isDragged(), "gerakan kecil belum dianggap drag");
    // Measured from the grip like the small move, so the two do not add up.
    const Point held = *grip + kLargeDrag;
    controller.mouseDragged(held);
    h.check(h.firstPet().engine.isDragged(), "gerakan besar memulai drag");
    const auto offset = h.firstPet().grabOffset();
    // With a grab offset, the pet hangs at that distance from the pointer. Without one, it shifts
    // by the whole drag: from (500, 25) to (620, 225).
    h.check(pose().position == (offset ? held - *offset : start + kLargeDrag), "pet mengikuti cursor saat di-drag");
    controller.updateClickThrough({0, 0});
    h.check(panelTakesPointer(controller, {0, 0}), "panel tetap menerima event selama tombol ditekan");
    controller.mouseUp(1);
    const bool fell = co_await h.waitUntil(3, [&h] { return h.hasLanded(); });
    h.check(fell, "dilepas: jatuh sampai mendarat");

    // The drop may have ended on a window edge, which hasLanded accepts too; the throw should
    // start from the floor.
    co_await h.settlePet();
    if (const auto throwFrom = h.findTestPixel(true)) {
        controller.mouseDown(*throwFrom);
        for (const Point step : kThrowPoints) {
            controller.mouseDragged(*throwFrom + step);
            // Spreads the moves over real time, since moves made at one instant would have no
            // speed to throw with.
            co_await h.sleep(kThrowStep);
        }
        // Taken before the release, because the pet's x changes as soon as it flies.
        const double releasedAt = pose().position.x;
        controller.mouseUp(1);
        const bool flew = co_await h.waitUntil(4, [&h] { return h.hasLanded(); });
        h.check(flew, "dilempar: melayang lalu mendarat");
        const double landedAt = pose().position.x;
        // A pet let go at x = 800 must land beyond 830. Landing exactly on the right bound of its
        // world also counts, as the bound can cut a throw short.
        h.check(landedAt > releasedAt + kThrowDistance || landedAt == h.firstPet().world.bounds.maxX(),
                "mendarat lebih jauh di arah lemparan");
        co_await h.settlePet();
    }

    strokePet(h);
    h.check(pose().hearts, "elus: hati muncul");
    // Asked from the engine's setup because the petting pose is a setting of the pet, not one
    // fixed state.
    const PetState petting = h.firstPet().engine.setup().pettingState;
    h.check(pose().state == petting, "elus: pet memakai pose dielusnya (" + std::string(toString(petting)) + ")");
    const bool rested = co_await h.waitUntil(6, [&h] { return h.isIdleWithoutHearts(); });
    co_return rested;
}

}  // namespace pelto::selftest
