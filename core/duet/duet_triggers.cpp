/*
 * Decides when the two pets begin a scene together. reactToEvents answers something one pet did,
 * mostly by making the other one lead, and returns at the first scene that starts, so the order of
 * its tests is their priority. pickScheduledScene works from clocks and weighted chance instead,
 * and only for two free pets on shared ground. Both go through startScene, which may refuse, and
 * the bookkeeping around each call decides whether a refusal is tried again.
 */
#include <array>
#include <cmath>
#include <vector>

#include "core/duet/duet.hpp"
#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

// How long after a pet is put down the other may still come to comfort it.
constexpr double kComfortWindow = 8.0;
// How long the director waits for a pet climbing up to the other's ledge.
constexpr double kClimbPatience = 45.0;

struct Candidate {
    DuetScene scene;
    double weight;
};

}  // namespace

void Duet::reactToEvents(double now, const Pets& pets, Worlds worlds) {
    if (climber_) {
        const int c = climber_->index;
        BehaviorEngine& climbing = *pets[c];
        if (now > climber_->until || (climbing.isFree() && !climbing.isOnPlatform())) {
            climber_.reset();  // it gave up or fell
        } else if (climbing.isOnPlatform() && climbing.isFree()) {
            // Cleared before the scene is tried, so an arrival gets a single attempt even if the
            // heights differ or startScene refuses.
            climber_.reset();
            const BehaviorEngine& other = *pets[1 - c];
            if (std::fabs(climbing.pose().position.y - other.pose().position.y) < 0.5 && other.isFree() &&
                startScene(DuetScene::perchTogether, c, pets, worlds, std::nullopt, now)) {
                return;
            }
        }
    }

    for (int i = 0; i < 2; ++i) {
        const int o = 1 - i;
        BehaviorEngine& pet = *pets[i];
        BehaviorEngine& other = *pets[o];
        const bool shared = sharesLedge(pets, worlds);

        // newcomer_ is cleared only once the intro has started, so a blocked or refused intro is
        // tried again on a later call.
        if (newcomer_ == i && pet.isFree() && other.isFree() && shared &&
            startScene(DuetScene::intro, o, pets, worlds, std::nullopt, now)) {
            newcomer_.reset();
            return;
        }

        if (pet.isDragged() && !wasDragged_[i] && other.isFree() &&
            startScene(DuetScene::gasp, o, pets, worlds, std::nullopt, now)) {
            return;
        }

        if (wasLifted_[i] && !pet.isDragged()) {
            // The lifted mark outlives a refused comfort scene, so the attempt can repeat until
            // the window closes.
            if (now - releasedAt_[i] > kComfortWindow) {
                wasLifted_[i] = false;
            } else if (pet.isFree() && other.isFree() && shared &&
                       startScene(DuetScene::comfort, o, pets, worlds, std::nullopt, now)) {
                wasLifted_[i] = false;
                return;
            }
        }

        if (heartsSince_[i] && now - *heartsSince_[i] >= config.envyDelay && !envied_[i] && other.isFree() &&
            shared) {
            // Each show of hearts is considered once, whatever the draw says.
            envied_[i] = true;
            // A clingy value of 0.5 gives a chance of 0.6, and a value of zero still leaves 0.2.
            if (generator_.chance(traits[o].clingy * 0.8 + 0.2) &&
                startScene(DuetScene::envy, o, pets, worlds, std::nullopt, now)) {
                return;
            }
        }

        // The goal must lie more than three of the other pet's half-widths from it: over 150 for a
        // half-width of 50. A lost draw or a refused scene leaves the follow cooldown untouched.
        if (const auto goal = pet.strollGoal();
            goal && !wasStrolling_[i] && now >= nextFollow_ && other.isFree() && shared &&
            std::fabs(*goal - other.pose().position.x) > 3 * other.setup().bodyHalfWidth) {
            if (generator_.chance(traits[o].clingy * 0.8) &&
                startScene(DuetScene::follow, o, pets, worlds, *goal, now)) {
                nextFollow_ = now + config.followCooldown;
                return;
            }
        }

        if (pet.pose().state == PetState::perch && !other.isOnPlatform() && other.isFree() && !climber_ &&
            now >= nextPerch_) {
            // Set before the draw, so a lost draw or a refused climb also waits out the cooldown
            // instead of being drawn again on the next call.
            nextPerch_ = now + config.perchCooldown;
            if (generator_.chance(traits[o].clingy * 0.6 + 0.25) && other.climb(pet.pose().position, now, worlds[o])) {
                climber_ = Climber{o, now + kClimbPatience};
            }
        }

        if (pet.sleepsOnRequest() && pet.isAsleep() && now >= std::max(nextCalm_, nextSnuggle_) && other.isFree() &&
            shared && startScene(DuetScene::snuggle, o, pets, worlds, std::nullopt, now)) {
            nextSnuggle_ = now + config.snuggleCooldown;
            return;
        }
    }
}

void Duet::pickScheduledScene(double now, const Pets& pets, Worlds worlds, const Input& input) {
    // When both clocks are due, lively takes precedence over calm.
    const bool lively =
        now >= nextLively_ && input.keyIdle >= config.typingPause && input.userIdle < config.presence;
    if (!lively && now < nextCalm_) return;
    for (const BehaviorEngine* pet : pets) {
        // With sleepAfter at 300, nothing starts once the user has been idle for 270, and either
        // pet's setting holds back both.
        if (!pet->isFree() || input.userIdle >= pet->setup().config.sleepAfter - 30) return;
    }
    if (!sharesLedge(pets, worlds)) return;

    int lead = 0;
    const double total = traits[0].initiative + traits[1].initiative;
    if (total > 0) {
        // Initiatives of 1 and 3 draw below 4, and pet 0 leads when the result is under 1. With no
        // initiative at all, one of the two indexes is drawn instead.
        lead = generator_.below(total) < traits[0].initiative ? 0 : 1;
    } else {
        lead = static_cast<int>(generator_.index(2));
    }

    const double p = traits[lead].playful;
    const double c = traits[lead].clingy;
    std::vector<Candidate> candidates;
    if (lively) {
        candidates = {{DuetScene::chase, 2 + 2 * p},   {DuetScene::tag, 2 * p + 1.5},
                      {DuetScene::pounce, 2 * p + 1.5}, {DuetScene::peekaboo, 1},
                      {DuetScene::chat, 1.5},           {DuetScene::keepAway, 1.5 * p + 1}};
    } else {
        candidates = {{DuetScene::greet, 2},          {DuetScene::sitTogether, 2 * c + 2},
                      {DuetScene::groom, 2},          {DuetScene::yawn, 1},
                      {DuetScene::nap, 1.2},          {DuetScene::showOff, 0.5 + p},
                      {DuetScene::highFive, 0.5 + p}, {DuetScene::bellyPlay, 0.7 + p},
                      {DuetScene::lick, 2.5},         {DuetScene::gift, c + 0.6},
                      {DuetScene::snack, 0.6 * p + 0.4}};
    }
    // The scene that played last is much less likely to come straight back.
    for (Candidate& candidate : candidates) {
        if (candidate.scene == last_) candidate.weight *= 0.15;
    }
    // A scene that startScene refuses is struck out and the draw repeated among the rest with the
    // same lead, so the loop ends after at most one try per candidate.
    while (!candidates.empty()) {
        std::vector<double> weights;
        for (const Candidate& candidate : candidates) weights.push_back(candidate.weight);
        const auto pick = generator_.weighted(weights);
        if (!pick) break;
        if (startScene(candidates[*pick].scene, lead, pets, worlds, std::nullopt, now)) return;
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(*pick));
    }
    // Reached only when nothing started. The pause keeps the whole list from being tried again on
    // the very next call.
    if (lively) {
        nextLively_ = now + 30;
    } else {
        nextCalm_ = now + 15;
    }
}

}  // namespace pelto
