#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "core/packs/image_reader.hpp"
#include "core/packs/manifest_rules.hpp"
#include "core/packs/pack.hpp"
#include "core/packs/pack_error.hpp"

namespace pelto {

namespace fs = std::filesystem;

namespace {

using Recolor = std::function<RGB(RGB)>;

// Frames and masks are shared between the places they stand, so a built set
// costs a few dozen bytes per played frame beyond its pixels. This bounds that
// part too; a rich pack plays a few thousand frames.
constexpr std::size_t kMaxPlayedFrames = 100000;

const Manifest::Variant& findVariant(const Manifest& manifest, std::string_view variantID) {
    for (const auto& variant : manifest.variants) {
        if (variant.id == variantID) return variant;
    }
    throw PackError::unknownVariant(std::string(variantID));
}

std::set<PetState> statesNamed(const std::vector<std::string>& names) {
    std::set<PetState> states;
    for (const auto& name : names) {
        if (const auto state = parsePetState(name)) states.insert(*state);
    }
    return states;
}

// The work of one build call: images decoded once per file and their masks made
// once per image, with the call's pixel budget.
class ClipBuilder {
public:
    ClipBuilder(const Pack& pack, std::string_view variantID, std::optional<Recolor> recolor)
        : pack_(pack), variantID_(variantID), recolor_(std::move(recolor)) {}

    SpriteAnimation build(const Manifest::State& clip) {
        const int width = static_cast<int>(clip.frameSize.at(0));
        const int height = static_cast<int>(clip.frameSize.at(1));
        const FrameSource source = pack_.frameSource(clip, variantID_);
        std::vector<Image> raw;
        fs::path origin;
        if (const auto* strip = std::get_if<FrameSource::Strip>(&source.value)) {
            origin = strip->file;
            raw = slices(strip->file, width, height, static_cast<int>(clip.frames));
        } else {
            for (const auto& file : std::get<FrameSource::Sequence>(source.value).files) {
                if (origin.empty()) origin = file;
                Image frame = load(file);
                // The file may have changed since the pack was validated.
                if (frame->width() != width || frame->height() != height) throw PackError::wrongFrameSize(file);
                raw.push_back(std::move(frame));
            }
        }

        played_ += clip.order ? clip.order->size() : raw.size();
        if (played_ > kMaxPlayedFrames) throw PackError::unreadableImage(origin);

        SpriteAnimation animation;
        animation.fps = clip.fps;
        animation.loop = clip.loop;
        animation.loopStart = static_cast<int>(clip.loopFrom.value_or(0));
        animation.baseline = static_cast<int>(clip.baseline.value_or(0));
        const auto addFrame = [&](std::size_t index) {
            if (index >= raw.size()) throw PackError::invalidState("order");
            animation.frames.push_back(raw[index]);
            animation.masks.push_back(mask(raw[index]));
        };
        if (clip.order) {
            for (const auto index : *clip.order) addFrame(static_cast<std::size_t>(index));
        } else {
            for (std::size_t i = 0; i < raw.size(); ++i) addFrame(i);
        }
        return animation;
    }

private:
    // A strip cut once per call for each frame size and count, so clips that
    // share a strip share its frames.
    std::vector<Image> slices(const fs::path& file, int width, int height, int count) {
        const auto key = std::make_tuple(file, width, height, count);
        if (const auto found = slices_.find(key); found != slices_.end()) return found->second;
        auto frames = sliceStrip(*load(file), width, height, count);
        if (!frames) throw PackError::stripTooSmall(file);
        return slices_.emplace(key, std::move(*frames)).first->second;
    }

    Image load(const fs::path& file) {
        if (const auto found = images_.find(file); found != images_.end()) return found->second;
        budget_.spend(imageSize(file), file);
        Bitmap bitmap = decodeImage(file);
        if (recolor_) bitmap.mapOpaqueColors(*recolor_);
        Image image = std::make_shared<const Bitmap>(std::move(bitmap));
        images_.emplace(file, image);
        return image;
    }

    static PixelSize imageSize(const fs::path& file) {
        try {
            return imagePixelSize(file);
        } catch (const PackError&) {
            // Decoding reports a file it cannot read the same way, present or not.
            throw PackError::unreadableImage(file);
        }
    }

    const AlphaMask& mask(const Image& image) {
        auto found = masks_.find(image.get());
        if (found == masks_.end()) found = masks_.emplace(image.get(), AlphaMask(*image)).first;
        return found->second;
    }

    const Pack& pack_;
    std::string_view variantID_;
    std::optional<Recolor> recolor_;
    PixelBudget budget_;
    std::map<fs::path, Image> images_;
    std::map<std::tuple<fs::path, int, int, int>, std::vector<Image>> slices_;
    std::size_t played_ = 0;
    std::map<const Bitmap*, AlphaMask> masks_;
};

}  // namespace

std::optional<std::vector<Image>> sliceStrip(const Bitmap& strip, int frameWidth, int frameHeight, int count) {
    if (count <= 0 || frameWidth <= 0 || frameHeight <= 0) return std::nullopt;
    if (static_cast<long long>(count) * frameWidth > strip.width() || frameHeight > strip.height()) return std::nullopt;
    std::vector<Image> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto frame = strip.cropped(i * frameWidth, 0, frameWidth, frameHeight);
        if (!frame) return std::nullopt;
        frames.push_back(std::make_shared<const Bitmap>(std::move(*frame)));
    }
    return frames;
}

FurPalette Pack::furPalette(const Manifest::Variant& variant) const {
    const auto color = [&](std::size_t i) {
        return i < variant.furColors.size() ? RGB::fromHex(variant.furColors[i]).value_or(RGB{}) : RGB{};
    };
    return {color(0), color(1)};
}

const Manifest::Variant& Pack::nearestVariant(RGB color) const {
    const auto& variants = manifest_->variants;
    const Manifest::Variant* nearest = &variants.front();
    double best = furPalette(*nearest).primary.distance(color);
    for (const auto& variant : variants) {
        const double distance = furPalette(variant).primary.distance(color);
        if (distance < best) {
            best = distance;
            nearest = &variant;
        }
    }
    return *nearest;
}

namespace {

std::optional<Recolor> recolorFunction(const Pack& pack, std::string_view variantID,
                                       const std::optional<FurPalette>& fur) {
    const auto& variant = findVariant(pack.manifest(), variantID);
    if (!fur || !pack.supportsRecolor()) return std::nullopt;
    std::unordered_set<RGB, RGBHash> fixed;
    for (const auto& text : variant.fixedColors.value_or(std::vector<std::string>{})) {
        if (const auto color = RGB::fromHex(text)) fixed.insert(*color);
    }
    return [reference = pack.furPalette(variant), fixed = std::move(fixed), target = *fur](RGB color) {
        return fixed.contains(color) ? color : reference.remap(color, target);
    };
}

}  // namespace

AnimationSet Pack::animations(std::string_view variantID, const std::optional<FurPalette>& fur) const {
    ClipBuilder builder(*this, variantID, recolorFunction(*this, variantID, fur));
    AnimationSet set;
    for (const auto state : allCases<PetState>()) {
        const auto shown = static_cast<std::size_t>(resolved(state));
        if (!set.byState[shown]) {
            auto list = std::make_shared<AnimationSet::ClipList>();
            for (const auto& pose : spec(state).poses()) list->push_back(builder.build(pose));
            set.byState[shown] = std::move(list);
        }
        set.byState[static_cast<std::size_t>(state)] = set.byState[shown];
    }
    if (manifest_->transitions) {
        for (const auto& transition : *manifest_->transitions) {
            set.transitions.push_back(
                {statesNamed(transition.from), statesNamed(transition.to), builder.build(transition.clip)});
        }
    }
    if (manifest_->turn) set.turning = AnimationSet::Turning{statesNamed(manifest_->turn->states), builder.build(manifest_->turn->clip)};
    return set;
}

SpriteAnimation Pack::animation(PetState state, std::string_view variantID, const std::optional<FurPalette>& fur) const {
    ClipBuilder builder(*this, variantID, recolorFunction(*this, variantID, fur));
    return builder.build(spec(state));
}

std::vector<SpriteAnimation> Pack::poses(PetState state, std::string_view variantID) const {
    findVariant(*manifest_, variantID);
    ClipBuilder builder(*this, variantID, std::nullopt);
    std::vector<SpriteAnimation> clips;
    for (const auto& pose : spec(state).poses()) clips.push_back(builder.build(pose));
    return clips;
}

std::optional<SpriteEffect> Pack::reactEffect() const {
    if (!manifest_->reactEffect) return std::nullopt;
    const auto& effect = *manifest_->reactEffect;
    validateEffect(effect);
    const fs::path file = location(effect.file);
    const Bitmap strip = decodeImage(file);
    auto frames = sliceStrip(strip, static_cast<int>(effect.frameSize[0]), static_cast<int>(effect.frameSize[1]),
                             static_cast<int>(effect.frames));
    if (!frames) throw PackError::stripTooSmall(file);
    return SpriteEffect{std::move(*frames), {effect.offset[0], effect.offset[1]}};
}

std::optional<fs::path> Pack::reactSoundURL() const {
    if (!manifest_->sounds || !manifest_->sounds->react) return std::nullopt;
    try {
        return location(*manifest_->sounds->react);
    } catch (const PackError&) {
        return std::nullopt;
    }
}

}  // namespace pelto
