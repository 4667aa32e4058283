/*
 * Carries out what the menu, the daily routine and the settings ask of the pets. A command takes
 * the time once, passes it with the pointer and each pet's world to the engines, and then calls
 * beatNow so the result shows without waiting for the next beat. Commands that need a place per
 * pet get it from spots or chaseSides, which keep two pets in their present order. Two-pet scenes
 * go through duet_, and reportDuetScene follows each change to it. Settings are stored first and
 * then spread to the pets and the duet.
 */
#include <algorithm>
#include <cmath>

#include "app/base/log.hpp"
#include "app/base/timers.hpp"
#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {
namespace {

// Factors for spots, where 1 would put two pets exactly side by side: below 1 they overlap a
// little, and 1.2 leaves a gap of a fifth.
constexpr double kWalkSpread = 0.85;
constexpr double kBowlSpread = 0.62;
constexpr double kMoveSpread = 1.2;

}  // namespace

// ---- The menu's commands ----

void PetController::run(PetCommand command) {
    // Hidden or paused pets come back for anything but a call for a break.
    if (command != PetCommand::callForBreak) resume();
    // One time for all pets, so those started together stay in step.
    const double time = now();
    switch (command) {
        // Each of these beats on its own, as its case requires.
        case PetCommand::comeHere: comeHere(); return;
        case PetCommand::toggleSleep: toggleSleep(); return;
        case PetCommand::feed: feed(); return;
        case PetCommand::giveTreat: giveTreat(); return;
        case PetCommand::callForBreak: callForBreak(); return;
        case PetCommand::playFetchOrLaser: playFetchOrLaser(); return;
        case PetCommand::surpriseMe: surpriseMe(); return;
        case PetCommand::climbWindow:
            for (const auto& pet : pets_) pet->engine.climb(time, pet->world);
            break;
        // Only the first pet rummages.
        case PetCommand::rummageInTrash: pets_.front()->engine.forceRummage(time, pets_.front()->world); break;
        case PetCommand::playWithFeather: {
            const auto sides = chaseSides();
            for (std::size_t i = 0; i < pets_.size(); ++i) pets_[i]->engine.playLaser(time, sides[i], Prop::Kind::feather);
            break;
        }
        case PetCommand::playWithYarn:
            for (const auto& pet : pets_) pet->engine.playYarn(time);
            break;
        // Every pet answers at one moment.
        case PetCommand::speakToAll:
            for (const auto& pet : pets_) pet->engine.click(time);
            break;
        case PetCommand::trickForAll:
            for (const auto& pet : pets_) pet->engine.trick(time);
            break;
    }
    // Reached by the cases that break; those that return have left the beat to their own method.
    beatNow();
}

// ---- Moving the pets ----

void PetController::comeHere() {
    const Point pointer = services_.platform.desktop().pointerPosition();
    for (const auto& info : services_.platform.desktop().screens()) {
        if (!info.frame.contains(pointer)) continue;
        // The pointer is on another screen, so the whole stage moves there instead of walking.
        if (info.displayNumber != screen_.displayNumber) {
            move(info, pointer.x);
            return;
        }
        break;
    }
    // Also reached when no screen contains the pointer; the pets then walk towards its x on their
    // own screen.
    walk(pointer.x);
}

void PetController::walk(double toX) {
    const double time = now();
    const auto targets = spots(toX, kWalkSpread);
    // spots gives a single place unless there are exactly two pets, hence both bounds.
    for (std::size_t i = 0; i < pets_.size() && i < targets.size(); ++i) {
        pets_[i]->engine.comeHere(targets[i], time, pets_[i]->world);
    }
    beatNow();
}

void PetController::move(const platform::ScreenInfo& target, std::optional<double> x) {
    const double time = now();
    showOn(target);
    preferredDisplayID_ = target.displayNumber;
    // The worlds must describe the new screen before the aim and the drop points are taken from
    // them.
    refreshWorld(time);
    // Without a given x the pets aim for the middle of the new screen.
    const double aim = x.value_or(pets_.front()->world.bounds.midX());
    const auto targets = spots(aim, kMoveSpread);
    for (std::size_t i = 0; i < pets_.size() && i < targets.size(); ++i) {
        Pet& pet = *pets_[i];
        const Rect bounds = pet.world.bounds;
        // Spreading may push a target past the edge, so it is clamped; the pets then fall in from
        // the top.
        pet.engine.drop(Point{clamped(targets[i], bounds.minX(), bounds.maxX()), bounds.maxY()});
    }
    repositionShelf();
    beatNow();
    publishStatus();
}

// ---- Sleep, food and treats ----

void PetController::toggleSleep() {
    const double time = now();
    // Pets wake only when all of them doze. If one is awake, the call sends it to sleep and leaves
    // the sleeper alone, so both end up in the same state.
    const bool allDoze = std::all_of(pets_.begin(), pets_.end(), [](const auto& p) { return p->engine.isDozing(); });
    for (const auto& pet : pets_) {
        if (allDoze) {
            pet->engine.wake(time);
        } else if (!pet->engine.isAsleep()) {
            pet->engine.sleepNow(time);
        }
    }
    beatNow();
}

void PetController::feed() {
    const double time = now();
    bool shared = false;
    // Bowls are shared only when both pets are off platforms and over the same piece of ground;
    // otherwise one might have to eat where it cannot walk.
    if (pets_.size() == 2 && !pets_[0]->engine.isOnPlatform() && !pets_[1]->engine.isOnPlatform()) {
        const World& world = pets_[0]->world;
        shared = world.groundAt(pets_[0]->engine.pose().position.x) ==
                 world.groundAt(pets_[1]->engine.pose().position.x);
    }
    if (shared) {
        // Two bowls side by side between the pets.
        const double mid = (pets_[0]->engine.pose().position.x + pets_[1]->engine.pose().position.x) / 2;
        const auto targets = spots(mid, kBowlSpread);
        for (std::size_t i = 0; i < 2; ++i) {
            // Pets at 100 and 200, each 100 wide, have mid 150 and bowls at 119 and 181. The left
            // bowl gets side -1 and the right one 1.
            const BehaviorEngine::BowlPlacement bowl{targets[i], targets[i] < mid ? -1.0 : 1.0};
            pets_[i]->engine.feed(time, pets_[i]->world, bowl);
        }
    } else {
        for (const auto& pet : pets_) pet->engine.feed(time, pet->world);
    }
    beatNow();
}

void PetController::giveTreat() {
    const double time = now();
    const Point pointer = services_.platform.desktop().pointerPosition();
    const std::vector<double> targets = pets_.size() == 2 ? spots(pointer.x, kBowlSpread) : std::vector{pointer.x};
    for (std::size_t i = 0; i < pets_.size() && i < targets.size(); ++i) {
        // Treats start at the pointer's height, set apart like the bowls so that two pets do not
        // go for the same spot.
        pets_[i]->engine.giveTreat(Point{targets[i], pointer.y}, time, pets_[i]->world);
    }
    beatNow();
}

// ---- The daily routine and the break ----

bool PetController::isUserPresent() const { return isShowing() && userIdle_ < 20; }

void PetController::greet() {
    const double time = now();
    const double x = services_.platform.desktop().pointerPosition().x;
    for (const auto& pet : pets_) {
        // A pet put to sleep on request is not disturbed by a greeting.
        if (!pet->engine.sleepsOnRequest()) pet->engine.perform(Command::greet, x, time, pet->world);
    }
    beatNow();
}

bool PetController::beg() {
    if (!isShowing()) return false;
    const double time = now();
    const double x = services_.platform.desktop().pointerPosition().x;
    for (const auto& pet : pets_) {
        // The first pet willing to beg is enough; the result tells the caller whether any did.
        if (pet->engine.begForFood(x, time)) {
            beatNow();
            return true;
        }
    }
    return false;
}

// Asks the pets in order until one agrees. The result matters to followHabits, which restarts the
// break timer only on true, so a refused call can be tried again.
bool PetController::callForBreak() {
    const double time = now();
    const double x = services_.platform.desktop().pointerPosition().x;
    for (std::size_t i = 0; i < pets_.size(); ++i) {
        if (!pets_[i]->engine.askForBreak(x, time, pets_[i]->world)) continue;
        if (pets_.size() == 2 && duet_) {
            // Lets the other pet join in; i tells the duet which of the two is asking.
            duet_->joinBreak(static_cast<int>(i), x, time, pets_[0]->engine, pets_[1]->engine,
                             {pets_[0]->world, pets_[1]->world});
            reportDuetScene();
        }
        emit interacted(Interaction::breakReminder);
        return true;
    }
    return false;
}

// ---- Commands and toys ----

std::vector<Command> PetController::availableCommands() const {
    // The first pet alone decides what is offered, although perform sends the command to every
    // pet.
    const Pet& first = *pets_.front();
    std::vector<Command> commands;
    for (Command command : allCases<Command>()) {
        const bool cattish = command == Command::gift || command == Command::hunt || command == Command::knock;
        if (cattish && !first.engine.setup().config.bringsGift) continue;
        const auto state = pose(command);
        // A pack that resolves the pose to a different one has no picture of its own for it, so
        // the command is left out. Commands without a pose pass.
        if (state && first.character().pack.resolved(*state) != *state) continue;
        commands.push_back(command);
    }
    return commands;
}

void PetController::perform(Command command) {
    resume();
    const double time = now();
    const double x = services_.platform.desktop().pointerPosition().x;
    for (const auto& pet : pets_) pet->engine.perform(command, x, time, pet->world);
    beatNow();
}

std::vector<std::optional<double>> PetController::chaseSides() const {
    // One empty side per pet, so callers can index by pet whatever the count.
    if (pets_.size() != 2) return std::vector<std::optional<double>>(pets_.size());
    const bool secondRight = pets_[1]->engine.pose().position.x >= pets_[0]->engine.pose().position.x;
    // The pet on the left gets -1 and the one on the right 1. At equal x the second counts as the
    // right one, as in spots.
    return {secondRight ? -1.0 : 1.0, secondRight ? 1.0 : -1.0};
}

void PetController::playFetchOrLaser() {
    const double time = now();
    const auto sides = chaseSides();
    for (std::size_t i = 0; i < pets_.size(); ++i) {
        Pet& pet = *pets_[i];
        // Decided for each pet, so a dog can fetch while its companion chases the laser.
        if (pet.character().pack.manifest().species == Species::dog) {
            pet.engine.throwBall(services_.platform.desktop().pointerPosition(), time, pet.world);
        } else {
            pet.engine.playLaser(time, sides[i], Prop::Kind::laser);
        }
    }
    beatNow();
}

void PetController::play(Plaything toy) {
    resume();
    Pet& first = *pets_.front();
    first.engine.play(toy, now(), first.world);
    beatNow();
}

// ---- Two-pet scenes ----

void PetController::playTogether(DuetScene scene) {
    resume();
    // resume has already run, so hidden pets come back even when no scene can be played.
    if (pets_.size() != 2 || !duet_) return;
    duet_->play(scene, 0, now(), pets_[0]->engine, pets_[1]->engine, {pets_[0]->world, pets_[1]->world});
    reportDuetScene();
    beatNow();
}

void PetController::surpriseMe() {
    if (pets_.size() != 2 || !duet_) return;
    const double time = now();
    // Either pet may lead, and the same lead is kept for every scene tried below.
    const int lead = static_cast<int>(rng_.index(2));
    std::vector<DuetScene> candidates{DuetScene::chase,    DuetScene::tag,       DuetScene::pounce,
                                      DuetScene::highFive, DuetScene::bellyPlay, DuetScene::peekaboo};
    // Fisher-Yates on the stage's own draws, the same on every library.
    for (std::size_t i = candidates.size() - 1; i > 0; --i) std::swap(candidates[i], candidates[rng_.index(i + 1)]);
    bool started = false;
    for (DuetScene scene : candidates) {
        started = duet_->play(scene, lead, time, pets_[0]->engine, pets_[1]->engine, {pets_[0]->world, pets_[1]->world});
        // Even a refused play ends the scene that was running.
        reportDuetScene();
        // Scenes are tried in shuffled order until the duet accepts one.
        if (started) break;
    }
    // When every scene is refused, the pets at least walk to meet at their midpoint.
    if (!started) walk((pets_[0]->engine.pose().position.x + pets_[1]->engine.pose().position.x) / 2);
    beatNow();
}

// ---- Visibility and settings ----

void PetController::setHiddenByUser(bool hidden) {
    isHiddenByUser_ = hidden;
    // Showing the pets also ends a pause; hiding them leaves its timer running.
    if (!hidden) pauseTimer_.invalidate();
    refresh();
}

void PetController::pause(double seconds) {
    // A new pause replaces the old one instead of adding to it: 60 seconds asked for during a
    // longer pause end 60 seconds from now.
    pauseTimer_.invalidate();
    pauseTimer_ = scheduleOnce(*this, seconds, [this] { pauseEnded(); });
    refresh();
}

void PetController::setTuning(const PetTuning& tuning) {
    if (tuning == tuning_) return;
    // A pace that is not a finite positive number would stall or poison every
    // movement; refuse it whole rather than leave one pet re-paced.
    const auto valid = [](double factor) { return std::isfinite(factor) && factor > 0; };
    // Checked before tuning_ is touched, so a refused setting leaves the old one in force, size
    // included. NaN and infinity fail on isfinite, zero and negatives on the comparison.
    if (!valid(tuning.speed) || !valid(tuning.activity)) {
        appLogger().error("Invalid speed or activity setting ignored");
        return;
    }
    // Compared now, because the next line overwrites the old size.
    const bool resized = tuning.sizeStep != tuning_.sizeStep;
    tuning_ = tuning;
    for (const auto& pet : pets_) {
        pet->adjustSetup([&](EngineSetup& setup) {
            setup.config.setPace(pet->character().pack.manifest().personality, tuning.speed, tuning.activity);
        });
    }
    if (resized) {
        // All pets take their new size before the world is refreshed once for them together.
        for (const auto& pet : pets_) pet->rescale(tuning.sizeStep);
        refreshWorld(now());
        if (isShowing()) render(true);
    }
    // Comes after tuning_ is stored, as the duet takes its tempo from there.
    syncDuetSettings();
}

void PetController::setInteracts(bool enabled) {
    interacts_ = enabled;
    syncDuetSettings();
}

void PetController::setRemindsBreaks(bool enabled) { remindsBreaks_ = enabled; }

void PetController::setPlaysSounds(bool enabled) { sound_.isEnabled = enabled; }

void PetController::syncDuetSettings() {
    // Settings may change before there is a duet; makeDuet calls this again once it exists.
    if (!duet_) return;
    // Both switches must be on: the user's setting and the habits, which applyDebugState turns
    // off.
    duet_->config.isEnabled = interacts_ && followsHabits_;
    duet_->config.tempo = tuning_.activity;
    if (!duet_->config.isEnabled && pets_.size() == 2) {
        // Switching off also ends the scene in progress, and the report below tells listeners that
        // it is over.
        duet_->cancel(now(), pets_[0]->engine, pets_[1]->engine);
        reportDuetScene();
    }
}

}  // namespace pelto::stage
