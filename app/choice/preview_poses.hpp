#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/packs/pack.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto::choice {

// Decoded frames one card may hold; a pack whose poses need more shows fewer.
inline constexpr std::size_t kCardPreviewBytes = std::size_t{4} << 20;

// The calm poses a character card cycles through: first sit, first groom, first
// sit again, first yawn, second sit, second groom. A clip that cannot be read
// is dropped, so the list holds 0 to 6 clips. Only these clips' frames are
// decoded, reduced by one whole factor for all of them so that the first
// clip's frames are no less than `pixelHeight` high (0 keeps the full size);
// baselines are reduced with them. Once the frames pass `byteBound`, the clip
// at hand ends with the frames decoded so far and later slots are dropped.
// `cancelled`, when given, is read between files and ends the read with an
// empty list. Never throws.
std::vector<SpriteAnimation> previewPoses(const Pack& pack, std::string_view variantID, int pixelHeight = 0,
                                          std::size_t byteBound = kCardPreviewBytes,
                                          const std::atomic<bool>* cancelled = nullptr);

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
