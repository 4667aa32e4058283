#include "app/choice/preview_poses.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <utility>

#include "core/packs/frame_sheet.hpp"

namespace pelto::choice {
namespace {

// 1 January 2001, 00:00 UTC, in Unix seconds.
constexpr double kPreviewEpoch = 978307200.0;

// Reads the slots' clips in turn, each file once for all of them.
class PoseReader {
public:
    PoseReader(const Pack& pack, std::string_view variantID, std::size_t byteBound, const std::atomic<bool>* cancelled)
        : pack_(pack), variantID_(variantID), byteBound_(byteBound), cancelled_(cancelled) {}

    void setFactor(int factor) { factor_ = std::max(1, factor); }
    // Whether the bound or a cancel ended the read: nothing more is decoded.
    bool ended() const { return full_ || isCancelled(); }
    bool isCancelled() const { return cancelled_ && cancelled_->load(std::memory_order_relaxed); }

    // The clip with the frames that fit; none when it cannot be read or no
    // frame of it fits.
    std::optional<SpriteAnimation> read(const Manifest::State& clip) {
        const auto width = static_cast<int>(clip.frameSize.at(0));
        const auto height = static_cast<int>(clip.frameSize.at(1));
        const FrameSource source = pack_.frameSource(clip, variantID_);
        std::vector<std::pair<std::filesystem::path, SheetCut>> sheets;
        if (const auto* strip = std::get_if<FrameSource::Strip>(&source.value)) {
            sheets.emplace_back(strip->file, SheetCut{SheetCut::Kind::strip, width, height, static_cast<int>(clip.frames)});
        } else {
            for (const auto& file : std::get<FrameSource::Sequence>(source.value).files) {
                sheets.emplace_back(file, SheetCut{SheetCut::Kind::whole, width, height, 1});
            }
        }
        std::vector<Image> raw;
        for (const auto& [file, cut] : sheets) {
            const std::vector<Image>* frames = sheet(file, cut);
            if (!frames) break;
            raw.insert(raw.end(), frames->begin(), frames->end());
        }
        SpriteAnimation animation;
        animation.fps = clip.fps;
        animation.loop = clip.loop;
        animation.baseline = static_cast<int>(std::lround(static_cast<double>(clip.baseline.value_or(0)) / factor_));
        std::vector<Image> played;
        if (clip.order) {
            for (const auto index : *clip.order) {
                if (index < 0 || static_cast<std::size_t>(index) >= raw.size()) break;
                played.push_back(raw[static_cast<std::size_t>(index)]);
            }
        } else {
            played = std::move(raw);
        }
        if (played.empty()) return std::nullopt;
        animation.frames = ClipFrames(std::move(played));
        return animation;
    }

private:
    // The sheet's frames, decoded on first asking; none once the bound is
    // reached. A sheet that fails to decode throws, and throws again when
    // asked again without another decode: the sit clip fills three slots.
    const std::vector<Image>* sheet(const std::filesystem::path& file, const SheetCut& cut) {
        auto key = std::make_pair(file, cut);
        if (const auto found = sheets_.find(key); found != sheets_.end()) return &found->second;
        if (const auto failed = failures_.find(key); failed != failures_.end()) std::rethrow_exception(failed->second);
        if (ended()) return nullptr;
        const auto side = [&](int length) { return static_cast<std::size_t>((length + factor_ - 1) / factor_); };
        const std::size_t bytes = cut.frameCount() * side(cut.frameWidth) * side(cut.frameHeight) * 4;
        if (spent_ + bytes > byteBound_) {
            full_ = true;
            return nullptr;
        }
        spent_ += bytes;
        try {
            return &sheets_.emplace(key, decodeSheetReduced(file, cut, factor_)).first->second;
        } catch (...) {
            spent_ -= bytes;
            failures_.emplace(std::move(key), std::current_exception());
            throw;
        }
    }

    const Pack& pack_;
    std::string_view variantID_;
    std::size_t byteBound_;
    const std::atomic<bool>* cancelled_;
    int factor_ = 1;
    std::size_t spent_ = 0;
    bool full_ = false;
    std::map<std::pair<std::filesystem::path, SheetCut>, std::vector<Image>> sheets_;
    std::map<std::pair<std::filesystem::path, SheetCut>, std::exception_ptr> failures_;
};

// The manifest clips of a state: the resolved state's clip and alternates.
std::vector<Manifest::State> manifestPoses(const Pack& pack, PetState state) {
    try {
        return pack.manifestState(state).poses();
    } catch (const std::exception&) {
        // A state the pack cannot resolve has no poses: its preview stays empty.
        return {};
    }
}

// A remainder that stays in [0, divisor) also for a clock before the epoch.
double wrapped(double value, double divisor) {
    const double rest = std::fmod(value, divisor);
    return rest < 0 ? rest + divisor : rest;
}

}  // namespace

std::vector<SpriteAnimation> previewPoses(const Pack& pack, std::string_view variantID, int pixelHeight,
                                          std::size_t byteBound, const std::atomic<bool>* cancelled) {
    const auto& variants = pack.manifest().variants;
    if (std::none_of(variants.begin(), variants.end(), [&](const auto& v) { return v.id == variantID; })) return {};
    const auto sit = manifestPoses(pack, PetState::sit);
    const auto groom = manifestPoses(pack, PetState::groom);
    const auto yawn = manifestPoses(pack, PetState::yawn);
    struct Slot {
        const std::vector<Manifest::State>& clips;
        std::size_t index;
    };
    const Slot slots[] = {{sit, 0}, {groom, 0}, {sit, 0}, {yawn, 0}, {sit, 1}, {groom, 1}};
    PoseReader reader(pack, variantID, byteBound, cancelled);
    bool scaled = false;
    std::vector<SpriteAnimation> poses;
    for (const Slot& slot : slots) {
        if (reader.ended()) break;
        if (slot.index >= slot.clips.size()) continue;
        const Manifest::State& clip = slot.clips[slot.index];
        if (!scaled && pixelHeight > 0 && clip.frameSize.size() == 2) {
            reader.setFactor(static_cast<int>(std::min<std::int64_t>(clip.frameSize[1] / pixelHeight, 1 << 20)));
        }
        scaled = true;
        try {
            if (auto animation = reader.read(clip)) poses.push_back(std::move(*animation));
        } catch (const std::exception&) {
            // An unreadable clip leaves its slot empty.
        }
    }
    if (reader.isCancelled()) return {};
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
