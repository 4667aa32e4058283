/*
 * Answers questions about a loaded pack: which clip stands for a state, and which files hold its
 * frames for a variant. A state goes through resolved to its manifest clip, whose path has the
 * variant id filled in and then passes location, which keeps it inside the pack folder. The
 * manifest must already be validated, as its entries are read without further checks.
 */
#include "core/packs/pack.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/packs/natural_order.hpp"
#include "core/packs/pack_error.hpp"

namespace pelto {

namespace fs = std::filesystem;

namespace {

bool isFrameImageName(const fs::path& name) {
    std::string extension = name.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

std::string replacingVariant(std::string_view text, std::string_view variantID) {
    constexpr std::string_view token = "{variant}";
    std::string result;
    // The search goes on behind each token, so an id that itself contains the token is not
    // expanded again.
    for (auto at = text.find(token); at != std::string_view::npos; at = text.find(token)) {
        result.append(text.substr(0, at)).append(variantID);
        text.remove_prefix(at + token.size());
    }
    return result.append(text);
}

Pack::Pack(std::shared_ptr<const Manifest> manifest, fs::path folder, bool preview)
    : manifest_(std::move(manifest)), folder_(std::move(folder)), resolvedFolder_(folder_), isPreview_(preview) {
    // Throws std::out_of_range if the manifest has no idle state.
    const auto& idle = manifest_->states.at("idle");
    frameWidth_ = static_cast<int>(idle.frameSize.at(0));
    frameHeight_ = static_cast<int>(idle.frameSize.at(1));
}

fs::path Pack::location(std::string_view relative) const {
    const auto joined = joinInside(folder_, relative);
    if (!joined) throw PackError::missingFile(reportedLocation(folder_, relative));
    if (!resolvedFolder_.holds(*joined)) throw PackError::missingFile(*joined);
    return *joined;
}

Point Pack::anchor() const { return {manifest_->render.anchor.at(0), manifest_->render.anchor.at(1)}; }

bool Pack::supportsRecolor() const {
    return manifest_->recolor && manifest_->recolor->mode == Manifest::Recolor::Mode::palette;
}

std::optional<fs::path> Pack::photoPath() const {
    const fs::path photo = folder_ / "photo.jpg";
    std::error_code error;
    if (!fs::exists(photo, error) || !resolvedFolder_.holds(photo)) return std::nullopt;
    return photo;
}

// Follows the fallbacks until the manifest has the state. If the chain ends first, the last state
// tried is returned although the manifest lacks it, and manifestState then throws
// std::out_of_range.
PetState Pack::resolved(PetState state) const {
    for (;;) {
        if (manifest_->states.contains(std::string(toString(state)))) return state;
        const auto next = fallback(state);
        if (!next) return state;
        state = *next;
    }
}

const Manifest::State& Pack::manifestState(PetState state) const {
    return manifest_->states.at(std::string(toString(resolved(state))));
}

FrameSource Pack::frameSource(PetState state, std::string_view variantID) const {
    return frameSource(manifestState(state), variantID);
}

FrameSource Pack::frameSource(const Manifest::State& clip, std::string_view variantID) const {
    if (clip.file) return {FrameSource::Strip{location(replacingVariant(*clip.file, variantID))}};

    const fs::path folder = location(replacingVariant(clip.sequence.value_or(""), variantID));
    std::vector<fs::path> names;
    std::error_code error;
    // The error-code forms keep listing failures from throwing filesystem_error; a failure at the
    // start or midway ends the loop and is reported below.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (isFrameImageName(name)) names.push_back(name);
    }
    if (error) throw PackError::missingFile(folder);
    // Directory listing has no set order, so sorting decides which image is frame 0: "2.png" goes
    // before "10.png".
    std::sort(names.begin(), names.end(),
              [](const fs::path& a, const fs::path& b) { return naturalLess(a.native(), b.native()); });
    // Surplus images are allowed: with 8 frames and 10 images, the first 8 in order are used.
    if (static_cast<std::int64_t>(names.size()) < clip.frames) throw PackError::missingFile(folder);

    FrameSource::Sequence sequence;
    for (std::int64_t i = 0; i < clip.frames; ++i) {
        const fs::path file = folder / names[static_cast<std::size_t>(i)];
        // An entry may be a symlink, so each file is tested besides the folder.
        if (!resolvedFolder_.holds(file)) throw PackError::missingFile(file);
        sequence.files.push_back(file);
    }
    return {std::move(sequence)};
}

}  // namespace pelto
