#include "app/choice/preview_poses.hpp"

#include <algorithm>
#include <cmath>

namespace pelto::choice {
namespace {

// 1 January 2001, 00:00 UTC, in Unix seconds.
constexpr double kPreviewEpoch = 978307200.0;

std::vector<SpriteAnimation> readPoses(const Pack& pack, PetState state, std::string_view variantID) {
    try {
        return pack.poses(state, variantID);
    } catch (const std::exception&) {
        return {};
    }
}

// A remainder that stays in [0, divisor) also for a clock before the epoch.
double wrapped(double value, double divisor) {
    const double rest = std::fmod(value, divisor);
    return rest < 0 ? rest + divisor : rest;
}

}  // namespace

std::vector<SpriteAnimation> previewPoses(const Pack& pack, std::string_view variantID) {
    const auto sit = readPoses(pack, PetState::sit, variantID);
    const auto groom = readPoses(pack, PetState::groom, variantID);
    const auto yawn = readPoses(pack, PetState::yawn, variantID);
    struct Slot {
        const std::vector<SpriteAnimation>& clips;
        std::size_t index;
    };
    const Slot slots[] = {{sit, 0}, {groom, 0}, {sit, 0}, {yawn, 0}, {sit, 1}, {groom, 1}};
    std::vector<SpriteAnimation> poses;
    for (const Slot& slot : slots) {
        if (slot.index < slot.clips.size()) poses.push_back(slot.clips[slot.index]);
    }
    return poses;
}

double previewSeconds(double unixSeconds) { return unixSeconds - kPreviewEpoch; }

std::optional<PoseFrame> poseFrame(const std::vector<SpriteAnimation>& poses, double seconds, bool reducesMotion) {
    if (poses.empty()) return std::nullopt;
    if (reducesMotion) return PoseFrame{};
    double total = 0;
    for (const auto& clip : poses) total += clip.duration();
    if (!(total > 0) || !std::isfinite(seconds)) return PoseFrame{};
    double elapsed = wrapped(seconds, total);
    for (std::size_t index = 0; index < poses.size(); ++index) {
        const auto& clip = poses[index];
        const double duration = clip.duration();
        if (duration > elapsed) {
            const auto whole = static_cast<std::size_t>(std::floor(elapsed * clip.fps));
            return PoseFrame{index, std::min(clip.frames.size() - 1, whole)};
        }
        elapsed -= duration;
    }
    return PoseFrame{};  // rounding left the remainder past the last clip
}

std::size_t spriteFrameIndex(std::size_t frameCount, double fps, double seconds) {
    if (frameCount == 0 || !(fps > 0) || !std::isfinite(seconds)) return 0;
    const double step = std::floor(seconds * fps);
    return static_cast<std::size_t>(wrapped(step, static_cast<double>(frameCount)));
}

}  // namespace pelto::choice
