#pragma once

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/geometry.hpp"
#include "core/packs/animation_set.hpp"
#include "core/packs/bitmap.hpp"
#include "core/packs/frame_source.hpp"
#include "core/packs/fur_palette.hpp"
#include "core/packs/manifest.hpp"
#include "core/packs/pet_state.hpp"
#include "core/packs/rgb.hpp"
#include "core/packs/safe_path.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto {

// A loaded, validated character pack: a value identified by its manifest id.
//
// Errors: Pack::load throws std::filesystem::filesystem_error when
// "manifest.json" cannot be read, DecodingError when it is no valid manifest,
// and PackError for every rule the pack breaks. Nothing else is thrown.
class Pack {
public:
    // The states whose images a preview pack carries and loading checks.
    static constexpr std::array<PetState, 4> previewStates{PetState::walk, PetState::sit, PetState::groom,
                                                           PetState::yawn};

    // Reads, decodes and validates the pack in `folder`, probing the pixel size of
    // every image it needs (for a preview, only those of the preview states).
    static Pack load(const std::filesystem::path& folder, bool preview);

    const Manifest& manifest() const { return *manifest_; }
    // The pack folder exactly as given to load.
    const std::filesystem::path& folder() const { return folder_; }
    bool isPreview() const { return isPreview_; }
    // The pixel size of the idle state's frames.
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }

    const std::string& id() const { return manifest_->id; }
    // The render anchor in unit coordinates of the frame.
    Point anchor() const;
    bool supportsRecolor() const;
    // "photo.jpg" in the pack folder when it exists at the time of asking.
    std::optional<std::filesystem::path> photoPath() const;

    // The state shown for the asked one, along the fallback chain.
    PetState resolved(PetState state) const;
    // The manifest clip of the resolved state.
    const Manifest::State& manifestState(PetState state) const;

    // Where a clip's frames lie for a variant. Throws PackError::missingFile for
    // a path that leaves the pack folder and for a sequence folder that cannot
    // be listed or holds fewer images than the clip has frames.
    FrameSource frameSource(const Manifest::State& clip, std::string_view variantID) const;
    FrameSource frameSource(PetState state, std::string_view variantID) const;

    // The location that a path written in the manifest names inside the pack.
    // Throws PackError::missingFile (with the path as written, appended to the
    // folder) when it would lead out of the folder, lexically or by a symlink.
    std::filesystem::path location(std::string_view relative) const;

    // Building clips. Each call decodes its files afresh (each file once per
    // call) and keeps nothing; the first failure ends it and nothing partial is
    // returned. Errors are PackError values: unknownVariant before any file is
    // read, frame source failures unchanged, unreadableImage for a file that
    // cannot be decoded, stripTooSmall for a strip that cannot hold its frames,
    // and wrongFrameSize for a sequence image that no longer has the clip's size.

    // Every state's clips for a variant, recoloured to `fur` when the pack
    // recolours by palette.
    AnimationSet animations(std::string_view variantID, const std::optional<FurPalette>& fur) const;
    // The resolved state's main clip alone, recoloured as animations() does.
    SpriteAnimation animation(PetState state, std::string_view variantID, const std::optional<FurPalette>& fur) const;
    // The resolved state's main clip and alternates, never recoloured.
    std::vector<SpriteAnimation> poses(PetState state, std::string_view variantID) const;
    // The react effect, never recoloured; none when the manifest has none. A
    // preview pack's effect was not checked at load, so it is checked here
    // (invalidEffect).
    std::optional<SpriteEffect> reactEffect() const;
    // The react sound's location; none without one, or when its name would lead
    // out of the pack folder. Whether the file exists is not tested.
    std::optional<std::filesystem::path> reactSoundPath() const;

    // The variant's reference palette: its first two fur colours.
    FurPalette furPalette(const Manifest::Variant& variant) const;
    // The variant whose reference primary is nearest to the colour; the earlier
    // one on equal distance.
    const Manifest::Variant& nearestVariant(RGB color) const;

private:
    Pack(std::shared_ptr<const Manifest> manifest, std::filesystem::path folder, bool preview);

    std::shared_ptr<const Manifest> manifest_;
    std::filesystem::path folder_;
    // The folder resolved at load: each location the pack names then costs
    // one resolution of its own.
    ResolvedFolder resolvedFolder_;
    bool isPreview_ = false;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

// Reports a folder entry that failed to load, with the error Pack::load threw.
using InvalidPackHandler = std::function<void(const std::filesystem::path& entry, const std::exception& error)>;

// A manifest frame path with every "{variant}" replaced by the variant id.
std::string replacingVariant(std::string_view text, std::string_view variantID);

// Loads every pack in the given folders: folders in order, entries by name,
// the first pack of an id wins. Missing folders count as empty and entries
// without "manifest.json" are skipped silently; a folder that cannot be listed
// and each entry that fails to load are reported once and left out. Never throws.
// A folder's entries load side by side on worker threads; `onInvalid` is called
// on the calling thread only, after them, in the order above.
std::vector<Pack> loadPacks(const std::vector<std::filesystem::path>& folders, bool preview,
                            const InvalidPackHandler& onInvalid);

}  // namespace pelto
