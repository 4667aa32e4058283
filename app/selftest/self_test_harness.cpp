/*
 * Gives the self-test script its waits, its output and its readings of the live pets. A sleep
 * suspends the script and leaves a timer to resume it; waitUntil builds polling on top of that,
 * and settlePet builds on waitUntil. The conditions polled are small predicates that look up the
 * pets through the controller at each call, so they stay right when pets move or change between
 * polls. The pixel search turns the clip on screen into screen points, repeating the renderer's
 * placement so that a found point lies where the pet is drawn.
 */
#include "app/selftest/self_test_harness.hpp"

#include "app/base/timers.hpp"
#include "app/selftest/mask_search.hpp"
#include "app/selftest/self_test_text.hpp"

namespace pelto::selftest {

Harness::Harness(stage::PetController& controller, QObject& timerOwner, Writer write)
    : controller_(controller), timerOwner_(timerOwner), write_(std::move(write)) {}

const stage::Pet& Harness::firstPet() const { return controller_.petsView().front(); }

void Harness::sendFirstPetTo(double x) const {
    // Goes through pets() rather than petsView(), whose pets are read-only here, because the
    // engine has to be changed.
    stage::Pet& first = *controller_.pets().front();
    first.engine.comeHere(x, now(), first.world);
}

double Harness::now() const { return controller_.clock().mediaSeconds(); }

void Harness::rubAt(Point pointer, double time) const { controller_.detectStrokes(pointer, time); }

void Harness::check(bool ok, const std::string& message) {
    // The labels of check and info are padded to six characters, so the messages line up in one
    // column.
    write_(std::string(ok ? "self-test: ok    " : "self-test: GAGAL ") + message);
    passed_ = passed_ && ok;
}

void Harness::info(const std::string& text) { write_("self-test: info  " + text); }

void Harness::Sleep::await_suspend(std::coroutine_handle<> script) const {
    // The callback copies only the coroutine handle, not this awaiter. Resuming it continues the
    // innermost step, which hands control back up the chain as it ends. The precise timer matters
    // for sleeps as short as 0.02 s.
    scheduleOnce(owner, seconds, [script] { script.resume(); }, Qt::PreciseTimer);
}

// The condition is taken by value, so it lives in the coroutine's frame and is there at each poll.
ScriptTask<bool> Harness::waitUntil(double timeout, std::function<bool()> condition) const {
    const double start = now();
    // The condition comes first in every round, so one that holds at once
    // returns without sleeping, and the last poll may fall just past the deadline.
    while (!condition() && now() < start + timeout) co_await sleep(kPollInterval);
    // Asked again even after success, so a condition with side effects runs at least twice.
    // Nothing suspends between the two calls. After a timeout, this answer is the result.
    co_return condition();
}

ScriptTask<> Harness::settlePet() const {
    co_await waitUntil(5, [this] { return isIdle(); });
    if (!firstPet().engine.isOnPlatform()) co_return;
    // The target is the pet's own x, so it comes down without being sent elsewhere.
    controller_.walk(firstPet().engine.pose().position.x);
    // Both parts are needed: the pet may still be idle on the edge at the first poll, and idle
    // alone would end the wait there.
    co_await waitUntil(15, [this] { return isIdle() && !firstPet().engine.isOnPlatform(); });
}

// The empty braces stand for an empty function, which admits all points.
std::optional<Point> Harness::findTestPixel(bool opaque) const { return findTestPixel(firstPet(), opaque, {}); }

std::optional<Point> Harness::findTestPixel(const stage::Pet& pet, bool opaque,
                                            const std::function<bool(Point)>& admits) {
    const PetRenderer& renderer = pet.renderer();
    // The clip on screen, which a locked pose or an alternate can make another
    // than the state's main clip.
    const SpriteAnimation* clip = renderer.showing();
    if (!clip || clip->masks.empty()) return std::nullopt;
    // Where the renderer puts the frame: its baseline on the sprite's bottom
    // edge, centred on the sprite, raised by a cushion. The hit test reads the
    // frame at the same place. Rows below the baseline lie outside the sprite,
    // so only the cells inside it are searched.
    const double scale = pet.scale();
    const Rect sprite = pet.spriteRect();
    // Frame and sprite may differ in width. A 32-cell mask at scale 2 is 64 wide; over a sprite 40
    // wide starting at x = 100, the frame starts at 100 - 12 = 88. With the sprite's bottom at 25,
    // no lift and a baseline of 4, it starts at y = 25 - 8 = 17, which puts the baseline at 25.
    const double frameWidth = clip->masks.front().width() * scale;
    const Point frameOrigin{sprite.minX() - (frameWidth - sprite.width()) / 2,
                            sprite.minY() + renderer.lifted() - clip->baseline * scale};
    // The cell's position is added without scaling, because the mask view already carries the
    // scale.
    const auto onScreen = [frameOrigin](Point local) { return Point{frameOrigin.x + local.x, frameOrigin.y + local.y}; };
    // The view is mirrored when the pet faces left, to match what is drawn.
    const auto local = firstCellOfGrid(clip->masks, MaskView{scale, !pet.engine.pose().facingRight}, opaque,
                                       [&](Point cell) {
                                           const Point point = onScreen(cell);
                                           // The sprite test comes first, so the caller's filter
                                           // is asked only about points inside the sprite.
                                           return sprite.contains(point) && (!admits || admits(point));
                                       });
    if (!local) return std::nullopt;
    return onScreen(*local);
}

double Harness::floorHeight() const {
    const stage::Pet& pet = firstPet();
    // Looked up at the pet's current x, since the ground need not have one height everywhere.
    return pet.world.groundAt(pet.engine.pose().position.x).y;
}

bool Harness::isStanding() const {
    const stage::Pet& pet = firstPet();
    const Point position = pet.engine.pose().position;
    // The comparison is exact: a pet at 25.4 over ground at 25 is still in the air, unless a
    // platform lies at its position.
    return position.y == floorHeight() || pet.world.platformAt(position).has_value();
}

bool Harness::is(PetState state) const { return firstPet().engine.pose().state == state; }

bool Harness::isReactingWithBall() const {
    const auto& pose = firstPet().engine.pose();
    // A click also causes the react state, so the ball must be there to tell the two apart.
    return pose.state == PetState::react && pose.prop && pose.prop->kind == Prop::Kind::ball;
}

bool Harness::showsLaser() const {
    const auto& prop = firstPet().engine.pose().prop;
    return prop && prop->kind == Prop::Kind::laser;
}

bool Harness::isIdleWithoutHearts() const { return !firstPet().engine.pose().hearts && isIdle(); }

bool Harness::isIdleWithoutProp() const { return !firstPet().engine.pose().prop && isIdle(); }

namespace {

bool isOnItsFloor(const stage::Pet& pet) {
    const Point position = pet.engine.pose().position;
    return position.y == pet.world.groundAt(position.x).y;
}

bool isIdlePet(const stage::Pet& pet) { return pet.engine.pose().state == PetState::idle; }

bool isWithin(const stage::Pet& pet, const platform::ScreenInfo& screen) {
    const double x = pet.engine.pose().position.x;
    // Half open, so a pet at x = 1440 on the border of two screens side by side belongs to the
    // right one only.
    return x >= screen.frame.minX() && x < screen.frame.maxX();
}

}  // namespace

bool Harness::isIdleOnSurface(const stage::Pet& pet) {
    return isIdlePet(pet) && (pet.engine.isOnPlatform() || isOnItsFloor(pet));
}

bool Harness::allIdleOnFloor() const {
    for (const stage::Pet& pet : controller_.petsView()) {
        if (!isIdlePet(pet) || !isOnItsFloor(pet)) return false;
    }
    return true;
}

bool Harness::allIdleOnFloor(const platform::ScreenInfo& screen) const {
    // Checks the screen for all pets first, then leaves idleness and ground to the plain version.
    // Nothing suspends between the two passes, so they see the same moment.
    for (const stage::Pet& pet : controller_.petsView()) {
        if (!isWithin(pet, screen)) return false;
    }
    return allIdleOnFloor();
}

bool Harness::allIdle(const platform::ScreenInfo& screen) const {
    for (const stage::Pet& pet : controller_.petsView()) {
        // Asks nothing about height, so pets idling on window edges pass here but fail
        // allIdleOnFloor.
        if (!isWithin(pet, screen) || !isIdlePet(pet)) return false;
    }
    return true;
}

std::vector<Rect> screenFrames(const std::vector<platform::ScreenInfo>& screens) {
    std::vector<Rect> frames;
    frames.reserve(screens.size());
    for (const auto& screen : screens) frames.push_back(screen.frame);
    return frames;
}

std::vector<std::string> describePets(const stage::PetController& controller) {
    std::vector<std::string> texts;
    // The texts are copies in the controller's order, so they keep describing this moment after
    // the pets move on.
    for (const stage::Pet& pet : controller.petsView()) texts.push_back(describePose(pet.engine.pose()));
    return texts;
}

}  // namespace pelto::selftest
