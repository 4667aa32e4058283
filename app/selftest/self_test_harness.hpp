#pragma once

#include <QObject>

#include <coroutine>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/screen_info.hpp"
#include "app/selftest/script_task.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::selftest {

// What the self-test's script works with: the live controller, the pass flag,
// the output, the waits and the readings of the first pet. Every reading of a
// pet takes it afresh from the controller; nothing of a pet is kept.
class Harness {
public:
    // Writes one whole line (without its line break) to wherever the run reports.
    using Writer = std::function<void(const std::string& line)>;

    static constexpr double kPollInterval = 0.05;

    // `timerOwner` owns the timers that resume the script after a sleep, so
    // none outlives the run.
    Harness(stage::PetController& controller, QObject& timerOwner, Writer write);

    stage::PetController& controller() const { return controller_; }
    // The first pet: the main character. The run needs one.
    const stage::Pet& firstPet() const;
    // Sends the first pet alone walking to that x, wherever it leads.
    void sendFirstPetTo(double x) const;
    // The stage's media clock, the time base of the engines.
    double now() const;
    // Hands the pets' stroke detectors the pointer at that moment, as a beat
    // does, without moving the real pointer.
    void rubAt(Point pointer, double time) const;

    // ---- Results ----
    bool passed() const { return passed_; }
    // One line, "ok" or "GAGAL" then the message; the pass flag only ever
    // drops, so a later success never hides an earlier failure.
    void check(bool ok, const std::string& message);
    // A line that reports without judging.
    void info(const std::string& text);

    // ---- Time ----
    // Suspends the script for that long; the event loop and the pets go on.
    struct Sleep {
        QObject& owner;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> script) const;
        void await_resume() const noexcept {}
    };
    Sleep sleep(double seconds) const { return Sleep{timerOwner_, seconds}; }
    // Polls every 0.05 s until the condition holds or `timeout` seconds of the
    // media clock have passed, then gives the condition once more. A condition
    // that holds at once costs no sleep.
    ScriptTask<bool> waitUntil(double timeout, std::function<bool()> condition) const;
    // Brings the first pet to rest on its floor: it waits until the pet is
    // idle and, when it stands on a window edge, walks it down. Prints nothing.
    ScriptTask<> settlePet() const;

    // ---- The first pet ----
    // A screen point over a pixel of the first pet that is opaque (or with
    // false transparent) in every frame of the clip on screen, as shown: the
    // lowest row that has one, its leftmost such pixel. None when there is none.
    std::optional<Point> findTestPixel(bool opaque) const;
    // The same for any pet, taking only points that `admits` accepts, if given.
    static std::optional<Point> findTestPixel(const stage::Pet& pet, bool opaque,
                                              const std::function<bool(Point)>& admits);
    // The height of the ground under the first pet.
    double floorHeight() const;
    // On its ground exactly, or on a window edge.
    bool isStanding() const;

    // ---- Conditions ----
    bool isIdle() const { return is(PetState::idle); }
    bool isSleeping() const { return is(PetState::sleep); }
    bool isEating() const { return is(PetState::eat); }
    bool isCarrying() const { return is(PetState::carry); }
    bool isReactingWithBall() const;
    bool showsLaser() const;
    bool isIdleWithoutHearts() const;
    bool isIdleWithoutProp() const;
    bool hasLanded() const { return isIdle() && isStanding(); }
    // On a window edge or exactly on the ground of its own world.
    static bool isIdleOnSurface(const stage::Pet& pet);
    // Every pet idle and exactly on its ground; true without pets.
    bool allIdleOnFloor() const;
    // The same, with every pet's x on that screen (its right edge excluded).
    bool allIdleOnFloor(const platform::ScreenInfo& screen) const;
    bool allIdle(const platform::ScreenInfo& screen) const;

private:
    bool is(PetState state) const;

    stage::PetController& controller_;
    QObject& timerOwner_;
    Writer write_;
    bool passed_ = true;
};

// The frames of the screens, in their order.
std::vector<Rect> screenFrames(const std::vector<platform::ScreenInfo>& screens);

// A pet's pose as text, one per pet: "idle (640.0, 25.0)".
std::vector<std::string> describePets(const stage::PetController& controller);

}  // namespace pelto::selftest
