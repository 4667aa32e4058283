/*
 * Drives the live pet stage through changes of character, a visiting friend, a scene for two and a
 * walk to the next monitor, recording each outcome with the harness. The steps share one
 * controller and build on each other: the friend added in checkCompany stays for the click, the
 * scene and the monitor trip, whose end removes it again. A failed check is recorded and the
 * script goes on, unless a later step could not work without it.
 */
#include <cmath>
#include <exception>

#include "app/selftest/self_test_harness.hpp"
#include "app/selftest/self_test_script.hpp"
#include "app/selftest/self_test_text.hpp"
#include "app/stage/overlay_panel.hpp"

namespace pelto::selftest {

namespace {

// The least distance between the two pets after coming together, as a share of the first pet's
// width.
constexpr double kSpreadShare = 0.4;
// How far past the shared edge the pet is sent, in points.
constexpr double kInsideNeighbor = 300;
constexpr Point kFirstDragStep{20, 20};

std::string nameOf(const stage::PetCharacter& character) {
    return character.pack.manifest().id + "/" + character.variant;
}

// Every character in turn, then the one the run began with: the friend that
// follows must meet the pet the user chose, not the last of the list.
void checkCharacters(Harness& h, const std::vector<stage::PetCharacter>& characters) {
    stage::PetController& controller = h.controller();
    // A copy taken before the loop, as each setCharacter call replaces the first pet's character.
    const stage::PetCharacter original = h.firstPet().character();
    for (const auto& character : characters) {
        try {
            controller.setCharacter(character, 0);
        } catch (const std::exception& error) {
            // A character that fails to load counts as one failed check; the rest of the list is
            // still tried.
            h.check(false, "ganti ke " + nameOf(character) + ": " + error.what());
            continue;
        }
        const double step = stage::PetTuning::scale(character.pack, controller.tuning().sizeStep);
        h.check(h.firstPet().spriteSize().width == stage::roundedHalfAway(character.pack.frameWidth() * step),
                "ganti ke " + nameOf(character));
        // Compares the two states instead of expecting a visible window, so the check also holds
        // while the pet is hidden.
        h.check(controller.panel().isOrderedFront() == controller.isShowing(),
                "window tetap sesuai status setelah ganti karakter");
    }
    try {
        controller.setCharacter(original, 0);
    } catch (const std::exception& error) {
        h.check(false, "ganti ke " + nameOf(original) + ": " + error.what());
    }
}

bool isAlone(stage::PetController& controller) { return controller.petsView().size() == 1 && !controller.duet(); }

// checkOtherMonitor calls this on each of its ways out, so the friend does not outlast the script.
void releaseFriend(Harness& h) {
    h.controller().removeCompanion();
    h.check(isAlone(h.controller()), "teman dilepas: kembali satu pet");
}

// Holds a reference to the friend across a wait, so the friend must stay on the stage until this
// task is done.
ScriptTask<> checkFriendClick(Harness& h, const stage::Pet& friendPet) {
    stage::PetController& controller = h.controller();
    // The friend's own lowest-leftmost pixel, but only where a click finds the
    // friend and not the first pet standing over it.
    const auto point = Harness::findTestPixel(friendPet, true,
                                              [&](Point p) { return controller.petUnder(p) == &friendPet; });
    if (!point) {
        h.check(false, "menemukan piksel uji pada teman");
        co_return;
    }
    // Tells the controller where the cursor is before the panel is asked whether it takes clicks
    // there.
    controller.updateClickThrough(*point);
    h.check(!controller.panel().ignoresMouseEvents(*point), "cursor di atas teman: panel menerima klik");
    controller.mouseDown(*point);
    controller.mouseUp(1);
    // Looked at right after the release without waiting: the reaction must start within the click
    // itself, and in the friend alone.
    h.check(friendPet.engine.pose().state == PetState::react && h.firstPet().engine.pose().state != PetState::react,
            "klik pada teman hanya membuat teman bereaksi");
    // The result is not checked; the wait only gives the friend time to finish reacting before the
    // scene.
    co_await h.waitUntil(3, [&friendPet] { return friendPet.engine.pose().state == PetState::idle; });
}

std::string quotedList(const std::vector<std::string>& texts) {
    std::vector<std::string> quoted;
    for (const auto& text : texts) quoted.push_back("\"" + text + "\"");
    return "[" + joined(quoted, ", ") + "]";
}

// Over to the neighbouring monitor on foot, with the friend following, then
// dragged back. False when the script ends here.
ScriptTask<> checkOtherMonitor(Harness& h) {
    stage::PetController& controller = h.controller();
    const auto screens = controller.desktop().screens();
    const auto ways = doorways(controller.screen().frame, screenFrames(screens));
    // A setup without an adjoining monitor is no failure; the trip is left out.
    if (ways.empty()) {
        releaseFriend(h);
        co_return;
    }
    const Doorway way = ways.front();
    // way.neighbor is an index into `screens`, so the doorways must be worked out from this same
    // list.
    const platform::ScreenInfo target = screens.at(static_cast<std::size_t>(way.neighbor));
    // Copied now, because the controller's screen changes with the move and the way back needs the
    // first one.
    const platform::ScreenInfo start = controller.screen();
    const bool toRight = way.side == Doorway::Side::right;
    // Entering from the left, a monitor that begins at x = 1920 gives 2220; entering from the
    // right, one that ends at 0 gives -300.
    const double targetX = toRight ? target.frame.minX() + kInsideNeighbor : target.frame.maxX() - kInsideNeighbor;
    co_await h.waitUntil(3, [&controller] { return !controller.neighbors().empty(); });

    h.sendFirstPetTo(targetX);
    const auto isOn = [&controller](const platform::ScreenInfo& screen) {
        return controller.screen().displayNumber == screen.displayNumber;
    };
    const bool moved = co_await h.waitUntil(30, [&] { return isOn(target); });
    h.check(moved, std::string("berjalan ke monitor ") + (toRight ? "kanan" : "kiri") + ": window ikut pindah");
    h.check(controller.panel().frame() == target.frame, "window menutupi monitor itu");
    // Moving the window takes only the first pet, so the friend's arrival is waited for
    // separately.
    const bool followed = co_await h.waitUntil(30, [&h, &target] { return h.allIdleOnFloor(target); });
    h.check(followed, "teman menyusul ke monitor itu");

    h.info("pet: " + quotedList(describePets(controller)) + "; monitor " +
           formatRect(controller.screen().frame) + "; lantai " +
           joined(describeSurfaces(h.firstPet().world.ground), " | "));
    // Lets the pet come to rest first, so the pixel picked next still belongs to it when the press
    // follows.
    co_await h.settlePet();

    const auto grip = h.findTestPixel(true);
    if (!grip) {
        releaseFriend(h);
        co_return;
    }
    // Press, small step and jump to the first monitor's middle follow without a wait, so the
    // window has to change monitors during the drag itself.
    controller.mouseDown(*grip);
    controller.mouseDragged(*grip + kFirstDragStep);
    controller.mouseDragged(Point{start.frame.midX(), start.frame.midY()});
    // Read before the button is released, since the check is about a pet still held.
    const bool dragged = h.firstPet().engine.isDragged();
    h.info(std::string("diseret: ") + (dragged ? "true" : "false") + " di " +
           formatPoint(h.firstPet().engine.pose().position) + "; monitor " + formatRect(controller.screen().frame));
    h.check(isOn(start) && controller.panel().frame() == start.frame && dragged,
            "diseret kembali: window pindah ke monitor asal");
    controller.mouseUp(1);
    const bool landed = co_await h.waitUntil(5, [&h] { return h.hasLanded(); });
    h.check(landed, "dilepas di monitor asal: mendarat");
    const bool back = co_await h.waitUntil(30, [&h, &start] { return h.allIdle(start); });
    h.check(back, "teman menyusul kembali");
    releaseFriend(h);
}

}  // namespace

ScriptTask<> checkCompany(Harness& h, const std::vector<stage::PetCharacter>& characters,
                          const std::optional<stage::PetCharacter>& friendCharacter) {
    stage::PetController& controller = h.controller();
    checkCharacters(h, characters);
    // Only pack ids are compared: a friend from the same pack in another variant also ends the
    // script here.
    if (!friendCharacter ||
        friendCharacter->pack.manifest().id == h.firstPet().character().pack.manifest().id) {
        co_return;
    }

    const std::string friendID = friendCharacter->pack.manifest().id;
    try {
        controller.addCompanion(*friendCharacter);
    } catch (const std::exception& error) {
        h.check(false, "teman " + friendID + " gagal dimuat: " + error.what());
        co_return;
    }
    h.check(controller.petsView().size() == 2 && controller.duet().has_value(),
            "teman datang: dua pet di satu panggung (" + friendID + ")");
    // The check above only records a failure, so this guards the access to the second pet.
    if (controller.petsView().size() < 2) co_return;
    // Refers to the pet on the stage, not a copy, so the waits below see its current pose. It is
    // last used in checkFriendClick, before the friend is removed.
    const stage::Pet& friendPet = controller.petsView()[1];
    const bool arrived = co_await h.waitUntil(6, [&friendPet] { return Harness::isIdleOnSurface(friendPet); });
    h.check(arrived, "teman jatuh dari atas layar dan mendarat");
    controller.walk(h.firstPet().world.bounds.midX());
    const bool together = co_await h.waitUntil(15, [&h] { return h.allIdleOnFloor(); });
    h.check(together, "come here: dua-duanya datang lalu berhenti");
    const double gap = std::fabs(h.firstPet().engine.pose().position.x - friendPet.engine.pose().position.x);
    // For a pet 100 wide the gap must be more than 40.
    h.check(gap > kSpreadShare * h.firstPet().spriteSize().width,
            "keduanya tidak bertumpuk (" + wholeNumber(gap) + " pt)");
    co_await checkFriendClick(h, friendPet);

    controller.playTogether(DuetScene::greet);
    h.check(controller.duet() && controller.duet()->scene() == DuetScene::greet, "adegan berdua bisa dimulai");
    const bool rubbing = co_await h.waitUntil(30, [&controller] {
        // Both pets must be in the pose at the same moment; one after the other does not count.
        for (const stage::Pet& pet : controller.petsView()) {
            if (pet.engine.pose().state != PetState::rub) return false;
        }
        return true;
    });
    h.check(rubbing, "salam kepala: keduanya saling menyundul");
    // Either sign will do: the duet is gone, or it remains with no scene running.
    const bool over = co_await h.waitUntil(20, [&controller] { return !controller.duet() || !controller.duet()->scene(); });
    h.check(over, "adegannya selesai sendiri");
    // Comes last because it ends by sending the friend away.
    co_await checkOtherMonitor(h);
}

}  // namespace pelto::selftest
