/*
 * Runs one scene at a time as a list of beats, moving on when the cues of the current beat are
 * done and returning both pets to their engines at the end. A step first advances the running
 * scene, then looks for a new one, and last records what each pet is doing, so the next step can
 * tell what changed. Every ending goes through endScene, which also sets the timetable for later
 * scenes. The flags in directs_ tell which pets the scene has cued and must therefore release.
 */
#include "core/duet/duet.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

// An empty builder falls back to makeBeats, so scripts_ can be called without a check.
Duet::Duet(double now, std::array<Sociability, 2> traits, DuetConfig config, Rng generator, ScriptBuilder scripts)
    : config(config),
      traits(traits),
      nextCalm_(now + config.firstCalm),
      nextLively_(now + config.firstLively),
      generator_(std::move(generator)),
      scripts_(scripts ? std::move(scripts) : ScriptBuilder(&Duet::makeBeats)) {}

void Duet::advance(double now, BehaviorEngine& first, BehaviorEngine& second, Worlds worlds, const Input& input) {
    const Pets pets{&first, &second};
    for (int i = 0; i < 2; ++i) {
        // The drop shows only as a difference from the previous beat, so this must run before
        // trackPets overwrites wasDragged_.
        if (wasDragged_[i] && !pets[i]->isDragged()) releasedAt_[i] = now;
    }
    if (scene_) advanceScene(now, pets, worlds, input);
    // A new scene may start in the very beat in which the last one ended.
    if (!scene_ && config.isEnabled) {
        reactToEvents(now, pets, worlds);
        if (!scene_) pickScheduledScene(now, pets, worlds, input);
    }
    trackPets(now, pets);
}

bool Duet::play(DuetScene scene, int lead, double now, BehaviorEngine& first, BehaviorEngine& second,
                Worlds worlds) {
    if (lead != 0 && lead != 1) return false;
    const Pets pets{&first, &second};
    // The running scene ends even if the new one is then refused; only a bad lead index leaves it
    // playing.
    endScene(now, pets);
    return startScene(scene, lead, pets, worlds, std::nullopt, now);
}

void Duet::joinBreak(int asker, double at, double now, BehaviorEngine& first, BehaviorEngine& second,
                     Worlds worlds) {
    if (asker != 0 && asker != 1) return;
    const Pets pets{&first, &second};
    const int joiner = 1 - asker;
    if (config.isEnabled && !scene_ && pets[joiner]->isFree()) {
        // The pet that joins is cast as lead, and the asker's x is passed on as the spot.
        startScene(DuetScene::joinBreak, joiner, pets, worlds, at, now);
    }
}

void Duet::cancel(double now, BehaviorEngine& first, BehaviorEngine& second) { endScene(now, {&first, &second}); }

void Duet::introduce(int index) {
    if (index == 0 || index == 1) newcomer_ = index;
}

void Duet::trackPets(double now, const Pets& pets) {
    for (int i = 0; i < 2; ++i) {
        const BehaviorEngine& pet = *pets[i];
        // Unlike wasDragged_, this flag is not cleared when the drag ends, so nextDue keeps asking
        // for a beat after the pet is put down.
        if (pet.isDragged()) wasLifted_[i] = true;
        wasDragged_[i] = pet.isDragged();
        wasStrolling_[i] = pet.strollGoal().has_value();
        if (pet.pose().hearts && !directs_[i]) {
            // Only the first beat with hearts sets the time, so it marks the start of the unbroken
            // spell.
            if (!heartsSince_[i]) heartsSince_[i] = now;
        } else {
            // Hearts a scene asked for do not count.
            heartsSince_[i].reset();
            envied_[i] = false;
        }
    }
}

void Duet::advanceScene(double now, const Pets& pets, Worlds worlds, const Input& input) {
    const int mate = 1 - lead_;
    if (*scene_ == DuetScene::nap || *scene_ == DuetScene::snuggle) {
        bool allAsleep = true;
        for (int i = 0; i < 2; ++i) {
            if (directs_[i] && !isSlumber(pets[i]->pose().state)) allAsleep = false;
        }
        // The pet that dozes off sooner decides: with sleepAfter at 60 and 90, an idle time of 60
        // is enough. Sleep is handed over before endScene, which clears the directs_ flags this
        // loop reads.
        const double drowsy = std::min(pets[0]->setup().config.sleepAfter, pets[1]->setup().config.sleepAfter);
        if (allAsleep && input.userIdle >= drowsy) {
            for (int i = 0; i < 2; ++i) {
                if (directs_[i]) pets[i]->sleepOn(input.userIdle);
            }
            endScene(now, pets);
            return;
        }
        if (*scene_ == DuetScene::snuggle && !pets[mate]->isAsleep()) {
            endScene(now, pets);
            return;
        }
    }
    for (int i = 0; i < 2; ++i) {
        // A directed pet without a cue is no longer following the script, so the scene ends for
        // both instead of leaving the other to play alone.
        if (directs_[i] && pets[i]->cueProgress() == CueProgress::none) {
            endScene(now, pets);
            return;
        }
    }
    if (now - startedAt_ >= config.timeout) {
        endScene(now, pets);
        return;
    }
    const Beat& current = beats_[beat_];
    const auto holds = [&](const std::optional<Cue>& cue, int pet) {
        // A missing cue or one of endless duration does not hold up the beat. The beat lasts until
        // the slower of the finite cues has finished, and an endless one runs on beside the
        // partner's later beats.
        return cue && std::isfinite(cue->duration) && pets[pet]->cueProgress() != CueProgress::finished;
    };
    if (holds(current.lead, lead_) || holds(current.mate, mate)) return;
    ++beat_;
    if (beat_ < beats_.size()) {
        playBeat(now, pets, worlds);
    } else {
        endScene(now, pets);
    }
}

void Duet::playBeat(double now, const Pets& pets, Worlds worlds) {
    const Beat& current = beats_[beat_];
    const int mate = 1 - lead_;
    if (layers_) {
        front_ = current.mateInFront ? mate : lead_;
    } else {
        front_.reset();
    }
    if (current.lead) {
        pets[lead_]->follow(*current.lead, now, worlds[lead_]);
        // The flag stays set through later beats that give this pet no cue, so endScene still
        // releases it.
        directs_[lead_] = true;
    }
    if (current.mate) {
        pets[mate]->follow(*current.mate, now, worlds[mate]);
        directs_[mate] = true;
    }
}

void Duet::endScene(double now, const Pets& pets) {
    // With no scene running nothing is counted or drawn, which lets play and cancel call this at
    // any time.
    if (!scene_) return;
    for (int i = 0; i < 2; ++i) {
        if (directs_[i]) pets[i]->release(now);
    }
    ++played_[*scene_];
    last_ = scene_;
    // The lively pause is drawn before the calm one, and changing that order changes what a seeded
    // generator yields. With the default intervals and a tempo of 2, a lively scene ending at 1000
    // puts the next lively slot between 1150 and 1270.
    if (isLively(*scene_)) nextLively_ = now + randomInterval(config.livelyInterval);
    // The max keeps a calm slot that already lies further ahead from being pulled closer.
    nextCalm_ = std::max(nextCalm_, now + randomInterval(config.calmInterval));
    scene_.reset();
    front_.reset();
    layers_ = false;
    directs_ = {false, false};
    beats_.clear();
    beat_ = 0;
}

double Duet::randomInterval(const ClosedRange<double>& range) {
    // The floor prevents division by zero: at tempo 0 a drawn pause of 30 becomes 300.
    return generator_.inRange(range) / std::max(config.tempo, 0.1);
}

double Duet::nextDue(double now) const {
    // Hearts already marked in envied_ no longer count as waiting, or a long spell of them would
    // make every moment due.
    const auto waiting = [this](int i) { return wasLifted_[i] || (heartsSince_[i] && !envied_[i]); };
    if (scene_ || climber_ || newcomer_ || waiting(0) || waiting(1)) return now;
    // A slot whose time has passed waits for free pets on a shared ledge, or
    // for the user's pause: the engines' own due times and the stage's regular
    // look bring those. Counted as due, it would have the stage beat as fast as
    // it can for as long as the pets sleep.
    double due = std::numeric_limits<double>::infinity();
    for (const double slot : {nextCalm_, nextLively_, nextSnuggle_}) {
        // At time 100, slots at 90 and 130 give 130.
        if (slot > now) due = std::min(due, slot);
    }
    return due;
}

}  // namespace pelto
