/*
 * Builds playable clips from a pack's images. Each public call makes its own store, and all but
 * the react effect go through a ClipBuilder, which asks the pack for a clip's files, cuts them
 * into sheets, and lays out frame references and masks in play order. Clips built by one builder
 * share its decoded sheets, pixel budget and count of played frames. Recolouring is settled once,
 * when the store is created, so it applies to a whole call.
 */
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "core/packs/frame_sheet.hpp"
#include "core/packs/frame_store.hpp"
#include "core/packs/image_reader.hpp"
#include "core/packs/manifest_rules.hpp"
#include "core/packs/pack.hpp"
#include "core/packs/pack_error.hpp"

namespace pelto {

namespace fs = std::filesystem;

namespace {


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

// Names that do not parse are skipped here, since validation has already refused manifests
// containing them. Repeated names collapse.
std::set<PetState> statesNamed(const std::vector<std::string>& names) {
    std::set<PetState> states;
    for (const auto& name : names) {
        if (const auto state = parsePetState(name)) states.insert(*state);
    }
    return states;
}

// The work of one build call: each file read once, each sheet (a file cut one
// way) added to the call's store once, so clips that share a strip share its
// frames and masks, all within the call's pixel budget.
class ClipBuilder {
public:
    ClipBuilder(const Pack& pack, std::string_view variantID, std::optional<Recolor> recolor)
        : pack_(pack), variantID_(variantID), store_(std::make_shared<FrameStore>(std::move(recolor))) {}

    SpriteAnimation build(const Manifest::State& clip) {
        const int width = static_cast<int>(clip.frameSize.at(0));
        const int height = static_cast<int>(clip.frameSize.at(1));
        const FrameSource source = pack_.frameSource(clip, variantID_);
        // raw holds the clip's frames in source order, and rawMasks runs parallel to it; the play
        // order is applied only afterwards.
        std::vector<FrameRef> raw;
        std::vector<const AlphaMask*> rawMasks;
        fs::path origin;
        const auto addSheetFrames = [&](const fs::path& file, const SheetCut& cut) {
            // Remembers the clip's first file, so that the limit on played frames has a file to
            // name.
            if (origin.empty()) origin = file;
            const Sheet& sheet = sheetFor(file, cut);
            for (std::uint32_t i = 0; i < sheet.masks.size(); ++i) {
                raw.push_back({sheet.index, i});
                // The pointer stays good while later files are added, because a std::map never
                // moves its elements.
                rawMasks.push_back(&sheet.masks[i]);
            }
        };
        if (const auto* strip = std::get_if<FrameSource::Strip>(&source.value)) {
            addSheetFrames(strip->file, {SheetCut::Kind::strip, width, height, static_cast<int>(clip.frames)});
        } else {
            for (const auto& file : std::get<FrameSource::Sequence>(source.value).files) {
                // Each sequence image is a sheet of its own holding one frame, so a clip of 8
                // images refers to 8 sheets.
                addSheetFrames(file, {SheetCut::Kind::whole, width, height, 1});
            }
        }

        // Adds up over all clips of this builder. A clip with an order counts its entries: 3
        // frames played as 0 1 2 1 count as 4.
        played_ += clip.order ? clip.order->size() : raw.size();
        if (played_ > kMaxPlayedFrames) throw PackError::unreadableImage(origin);

        SpriteAnimation animation;
        animation.fps = clip.fps;
        animation.loop = clip.loop;
        animation.loopStart = static_cast<int>(clip.loopFrom.value_or(0));
        animation.baseline = static_cast<int>(clip.baseline.value_or(0));
        std::vector<FrameRef> refs;
        const auto addFrame = [&](std::size_t index) {
            // The order was validated against the manifest's frame count, while raw holds what the
            // sheets really gave. A negative index would turn into a huge one in the cast and fail
            // here too.
            if (index >= raw.size()) throw PackError::invalidState("order");
            refs.push_back(raw[index]);
            animation.masks.push_back(*rawMasks[index]);
        };
        if (clip.order) {
            for (const auto index : *clip.order) addFrame(static_cast<std::size_t>(index));
        } else {
            for (std::size_t i = 0; i < raw.size(); ++i) addFrame(i);
        }
        // The clip receives a share of the store, so the frames can outlive the builder.
        animation.frames = ClipFrames(store_, std::move(refs), width, height);
        return animation;
    }

private:
    struct Sheet {
        std::uint32_t index = 0;
        std::vector<AlphaMask> masks;
    };

    // The cut is part of the key: one file cut to two frame sizes gives two sheets, yet encoded
    // reads it only once.
    const Sheet& sheetFor(const fs::path& file, const SheetCut& cut) {
        auto key = std::make_pair(file, cut);
        if (const auto found = sheets_.find(key); found != sheets_.end()) return found->second;
        FrameStore::Added added = store_->addSheet(encoded(file), cut);
        return sheets_.emplace(std::move(key), Sheet{added.sheet, std::move(added.masks)}).first->second;
    }

    const EncodedImage& encoded(const fs::path& file) {
        if (const auto found = images_.find(file); found != images_.end()) return found->second;
        // A missing file reads as unreadable, the way decoding reports it.
        EncodedImage image = readEncodedImage(file);
        // Spent only on a file's first use, and before the image is kept; a strip shared by five
        // clips is charged once.
        budget_.spend(image.pixelSize(), file);
        return images_.emplace(file, std::move(image)).first->second;
    }

    const Pack& pack_;
    // Only a view, so the caller's string must outlive the builder.
    std::string_view variantID_;
    std::shared_ptr<FrameStore> store_;
    PixelBudget budget_;
    std::map<fs::path, EncodedImage> images_;
    std::map<std::pair<fs::path, SheetCut>, Sheet> sheets_;
    std::size_t played_ = 0;
};

}  // namespace

FurPalette Pack::furPalette(const Manifest::Variant& variant) const {
    const auto color = [&](std::size_t i) {
        // A missing or unparsable colour becomes a default RGB instead of an error; a validated
        // manifest has two good ones.
        return i < variant.furColors.size() ? RGB::fromHex(variant.furColors[i]).value_or(RGB{}) : RGB{};
    };
    return {color(0), color(1)};
}

const Manifest::Variant& Pack::nearestVariant(RGB color) const {
    const auto& variants = manifest_->variants;
    // Needs at least one variant, which validation guarantees.
    const Manifest::Variant* nearest = &variants.front();
    double best = furPalette(*nearest).primary.distance(color);
    for (const auto& variant : variants) {
        const double distance = furPalette(variant).primary.distance(color);
        // Strictly less, so on a tie the earlier variant stays: distances 5, 3, 3 pick the second.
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
    // Looked up even when nothing will be recoloured, so an unknown id is reported before any file
    // is read.
    const auto& variant = findVariant(pack.manifest(), variantID);
    if (!fur || !pack.supportsRecolor()) return std::nullopt;
    std::unordered_set<RGB, RGBHash> fixed;
    for (const auto& text : variant.fixedColors.value_or(std::vector<std::string>{})) {
        if (const auto color = RGB::fromHex(text)) fixed.insert(*color);
    }
    // Everything is captured by value, so the function does not depend on the pack or the caller's
    // palette afterwards. A fixed colour is returned unchanged; any other is mapped from the
    // variant's reference palette to the target.
    return [reference = pack.furPalette(variant), fixed = std::move(fixed), target = *fur](RGB color) {
        return fixed.contains(color) ? color : reference.remap(color, target);
    };
}

}  // namespace

AnimationSet Pack::animations(std::string_view variantID, const std::optional<FurPalette>& fur) const {
    // One builder serves states, transitions and turn, so a strip used by several of them is
    // decoded once.
    ClipBuilder builder(*this, variantID, recolorFunction(*this, variantID, fur));
    AnimationSet set;
    for (const auto state : allCases<PetState>()) {
        // The slot of the resolved state doubles as the record of what is built. If two states
        // fall back to sit, the first builds sit's list and the second finds it there.
        const auto shown = static_cast<std::size_t>(resolved(state));
        if (!set.byState[shown]) {
            auto list = std::make_shared<AnimationSet::ClipList>();
            for (const auto& pose : manifestState(state).poses()) list->push_back(builder.build(pose));
            set.byState[shown] = std::move(list);
        }
        // Copies the pointer, not the clips, so states that resolve alike share one list.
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
    return builder.build(manifestState(state));
}

std::vector<SpriteAnimation> Pack::poses(PetState state, std::string_view variantID) const {
    // Called only for its throw on an unknown id; the other builders get this from
    // recolorFunction.
    findVariant(*manifest_, variantID);
    ClipBuilder builder(*this, variantID, std::nullopt);
    std::vector<SpriteAnimation> clips;
    for (const auto& pose : manifestState(state).poses()) clips.push_back(builder.build(pose));
    return clips;
}

std::optional<SpriteEffect> Pack::reactEffect() const {
    if (!manifest_->reactEffect) return std::nullopt;
    const auto& effect = *manifest_->reactEffect;
    // Must precede the reads of size and offset below, which index without a check.
    validateEffect(effect);
    const int width = static_cast<int>(effect.frameSize[0]);
    const int height = static_cast<int>(effect.frameSize[1]);
    // Without a recolour function the store leaves the effect's colours as drawn.
    auto store = std::make_shared<FrameStore>(std::nullopt);
    const auto added =
        store->addSheet(readEncodedImage(location(effect.file)),
                        {SheetCut::Kind::strip, width, height, static_cast<int>(effect.frames)});
    std::vector<FrameRef> refs;
    // An effect has no play order, so its frames run as they lie in the strip.
    for (std::uint32_t i = 0; i < added.masks.size(); ++i) refs.push_back({added.sheet, i});
    return SpriteEffect{ClipFrames(std::move(store), std::move(refs), width, height), {effect.offset[0], effect.offset[1]}};
}

std::optional<fs::path> Pack::reactSoundPath() const {
    if (!manifest_->sounds || !manifest_->sounds->react) return std::nullopt;
    try {
        return location(*manifest_->sounds->react);
    } catch (const PackError&) {
        // Loading refuses such a pack first; a path that leaves the pack is no sound.
        return std::nullopt;
    }
}

}  // namespace pelto
