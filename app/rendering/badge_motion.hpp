#pragma once

#include <array>
#include <optional>

#include "app/rendering/badge.hpp"
#include "core/packs/prop_art_item.hpp"

namespace pelto {

// The badge's one picture; none for zzz, whose letters are each a snore picture.
std::optional<PropArtItem> badgeItem(Badge badge);

// How a running badge looks `elapsed` seconds after it was built: cup and
// trash tip bob up a quarter of their height and back (0.6 s each way); hearts
// and notes rise their height while fading out, every 0.9 s. zzz does not move
// as a whole; its letters do (SnoreLetters).
struct BadgeMotion {
    double rise = 0;  // points up from the resting position
    double opacity = 1;
};
BadgeMotion badgeMotion(Badge badge, double elapsed, double badgeHeight);
// The highest rise badgeMotion reaches.
double badgeMaxRise(Badge badge, double badgeHeight);

// The snore letters of a zzz badge: three Zs of growing size that appear one
// after another, climb and vanish together, on a cycle of 18 ticks of 1/6 s.
struct SnoreLetters {
    static constexpr int kLetters = 3;
    static constexpr int kCycle = 18;
    static constexpr int kLastTick = 14;
    static constexpr double kTickInterval = 1.0 / 6;
    static constexpr std::array<double, kLetters> kScales{0.6, 0.8, 1.0};

    // The tick at which a letter first shows: 2, 5, 8.
    static constexpr int startTick(int letter) { return 3 * letter + 2; }
    // Opacity at a tick: half on the first and last tick, full between.
    static double opacity(int letter, int tick);
    // How far the letter has climbed at a tick, for a snore picture h points
    // high; 0 while it is hidden.
    static double climb(int letter, int tick, double pictureHeight);
    // Where each letter starts relative to the badge's position, for a snore
    // picture of w x h points; mirrored when the pet faces left.
    static double startX(int letter, double pictureWidth, bool facesRight);
    static double startY(int letter, double pictureHeight);
};

}  // namespace pelto
