/*
 * Works out how high a badge stands and how opaque it is at a given moment, purely from the
 * arguments, with no state kept between calls. A badge with a single picture is moved as a whole
 * by badgeMotion, and badgeMaxRise gives the bound of that rise. The zzz badge gets a resting
 * result from both and is computed letter by letter in ticks instead.
 */
#include "app/rendering/badge_motion.hpp"

#include <cmath>

namespace pelto {

namespace {

constexpr double kBobShare = 0.25;
constexpr double kBobLeg = 0.6;
constexpr double kRiseDuration = 0.9;
constexpr double kSnoreClimb = 0.45;

}  // namespace

std::optional<PropArtItem> badgeItem(Badge badge) {
    switch (badge) {
        case Badge::hearts: return PropArtItem::heart;
        case Badge::cup: return PropArtItem::cup;
        case Badge::notes: return PropArtItem::note;
        case Badge::trashTip: return PropArtItem::trashTip;
        case Badge::zzz: return std::nullopt;
    }
    return std::nullopt;
}

BadgeMotion badgeMotion(Badge badge, double elapsed, double badgeHeight) {
    // Written as a negated comparison so that NaN also becomes 0, not just negative times.
    if (!(elapsed > 0)) elapsed = 0;
    switch (badge) {
        case Badge::cup:
        case Badge::trashTip: {
            const double phase = std::fmod(elapsed, 2 * kBobLeg);
            // A triangle wave: 0.3 s gives 0.5, 0.6 s gives 1 and 0.9 s is back at 0.5.
            const double share = phase < kBobLeg ? phase / kBobLeg : (2 * kBobLeg - phase) / kBobLeg;
            return {kBobShare * badgeHeight * share, 1};
        }
        case Badge::hearts:
        case Badge::notes: {
            const double share = std::fmod(elapsed, kRiseDuration) / kRiseDuration;
            return {badgeHeight * share, 1 - share};
        }
        case Badge::zzz: return {};
    }
    return {};
}

double badgeMaxRise(Badge badge, double badgeHeight) {
    switch (badge) {
        case Badge::cup:
        case Badge::trashTip: return kBobShare * badgeHeight;
        case Badge::hearts:
        case Badge::notes: return badgeHeight;
        case Badge::zzz: return 0;
    }
    return 0;
}

double SnoreLetters::opacity(int letter, int tick) {
    const int start = startTick(letter);
    if (tick < start || tick > kLastTick) return 0;
    if (tick == start || tick == kLastTick) return 0.5;
    return 1;
}

double SnoreLetters::climb(int letter, int tick, double pictureHeight) {
    if (opacity(letter, tick) <= 0) return 0;
    const int start = startTick(letter);
    // Letter 1 starts at tick 5, so at tick 8 it has climbed 3/9 of 0.45 picture heights, which is
    // 0.15. Later letters have fewer ticks for the same distance, so all reach the top together at
    // kLastTick.
    return static_cast<double>(tick - start) / (kLastTick - start) * pictureHeight * kSnoreClimb;
}

double SnoreLetters::startX(int letter, double pictureWidth, bool facesRight) {
    const double x = (0.4 + 0.75 * letter) * pictureWidth;
    return facesRight ? x : -x;
}

double SnoreLetters::startY(int letter, double pictureHeight) { return (0.4 + 0.8 * letter) * pictureHeight; }

}  // namespace pelto
