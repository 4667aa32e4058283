#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/packs/pack.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto::choice {

// The calm poses a character card cycles through: first sit, first groom, first
// sit again, first yawn, second sit, second groom. A state that cannot be read
// counts as having no clips, and slots without a clip are dropped, so the list
// holds 0 to 6 clips. Never throws.
std::vector<SpriteAnimation> previewPoses(const Pack& pack, std::string_view variantID);

// The previews' clock runs in seconds since 1 January 2001 (UTC), so every
// preview on screen changes frames at the same moments.
double previewSeconds(double unixSeconds);

struct PoseFrame {
    std::size_t clip = 0;
    std::size_t frame = 0;
    friend bool operator==(const PoseFrame&, const PoseFrame&) = default;
};

// The frame a pose cycle shows at `seconds` (the preview clock plus the card's
// offset): the clips play one after another, each once, and the whole cycle
// repeats. With reduced motion, the first frame of the first clip. None only
// for an empty list.
std::optional<PoseFrame> poseFrame(const std::vector<SpriteAnimation>& poses, double seconds, bool reducesMotion);

// The frame a looping clip shows at `seconds`: every clip cycles through all its
// frames, whatever its loop settings. 0 for a clip without frames or rate.
std::size_t spriteFrameIndex(std::size_t frameCount, double fps, double seconds);

}  // namespace pelto::choice
