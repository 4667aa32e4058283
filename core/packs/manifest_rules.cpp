/*
 * Turns a decoded manifest into either silent acceptance or one PackError. Small predicates judge
 * a single value, clip or list, while the check functions walk the manifest and choose the error
 * to throw. Order matters: a clip passes validClip before its width is read, and the states are
 * checked before the transitions, whose clips are measured against the idle clip's width. Nothing
 * is stored between calls.
 */
#include "core/packs/manifest_rules.hpp"

#include <set>

#include "core/packs/pack_error.hpp"
#include "core/packs/pet_state.hpp"
#include "core/packs/rgb.hpp"

namespace pelto {

namespace {

// Low enough that Pack's later casts of frame sizes to int lose nothing.
constexpr std::int64_t kMaxFrameSide = 8192;
// Also caps the length of a clip's play order.
constexpr std::int64_t kMaxFrames = 10000;

// Written so that NaN fails every range test.
bool within(double value, double low, double high) { return value >= low && value <= high; }
bool inUnitRange(double value) { return within(value, 0, 1); }
// Unlike within, this leaves out the lower end: zero fails.
bool positiveUpTo(double value, double high) { return value > 0 && value <= high; }

// An absent setting passes, so only values the manifest really gives can be refused.
bool inUnitRange(const std::optional<double>& value) { return !value || inUnitRange(*value); }
bool optionalWithin(const std::optional<double>& value, double low, double high) {
    return !value || within(*value, low, high);
}

// The length test stands first because the list comes straight from the manifest and may be too
// short to index.
bool validFrameSize(const std::vector<std::int64_t>& size) {
    return size.size() == 2 && size[0] >= 1 && size[0] <= kMaxFrameSide && size[1] >= 1 && size[1] <= kMaxFrameSide;
}

bool validFrameCount(std::int64_t frames) { return frames >= 1 && frames <= kMaxFrames; }

// Rule 7: the rules every clip keeps, whatever it belongs to.
bool validClip(const Manifest::State& clip) {
    if (!validFrameSize(clip.frameSize) || !validFrameCount(clip.frames)) return false;
    if (!within(clip.fps, kMinFps, kMaxFps)) return false;
    // Equal answers mean both or neither are given. Exactly one must be, since Pack::frameSource
    // takes the file when there is one and otherwise counts on the sequence.
    if (clip.file.has_value() == clip.sequence.has_value()) return false;
    // Entries are indices into the clip's frames and may repeat, so an order can be longer than
    // the clip: with 3 frames, 0 1 2 1 passes, while an entry of 3 is refused.
    if (clip.order) {
        if (clip.order->empty() || clip.order->size() > static_cast<std::size_t>(kMaxFrames)) return false;
        for (const auto index : *clip.order) {
            if (index < 0 || index >= clip.frames) return false;
        }
    }
    if (clip.loopFrom) {
        // The loop start is a position in what is played, not a source frame. With 3 frames and a
        // 4-entry order it may be 3; without the order it may be 2 at most.
        const auto played = clip.order ? static_cast<std::int64_t>(clip.order->size()) : clip.frames;
        if (!clip.loop || *clip.loopFrom < 0 || *clip.loopFrom >= played) return false;
    }
    // A pixel row inside the frame: height 64 allows 0 to 63.
    if (clip.baseline && (*clip.baseline < 0 || *clip.baseline >= clip.frameSize[1])) return false;
    return true;
}

bool validRender(const Manifest::Render& render) {
    if (!within(render.defaultScale, kMinDefaultScale, kMaxDefaultScale)) return false;
    return render.anchor.size() == 2 && inUnitRange(render.anchor[0]) && inUnitRange(render.anchor[1]);
}

bool validVariants(const std::vector<Manifest::Variant>& variants) {
    if (variants.empty() || variants.size() > kMaxVariants) return false;
    std::set<std::string> ids;
    // The set drops repeats, so a smaller set means two variants share an id. Lookup by id takes
    // the first match, which would leave the second unreachable.
    for (const auto& variant : variants) ids.insert(variant.id);
    if (ids.size() != variants.size()) return false;
    for (const auto& variant : variants) {
        // Pack::furPalette builds the reference palette from the first two colours.
        if (variant.furColors.size() < 2) return false;
    }
    return true;
}

// Parses only to test; the values are dropped and parsed again when a palette is needed. The error
// carries the offending text.
void checkColors(const std::vector<Manifest::Variant>& variants) {
    for (const auto& variant : variants) {
        for (const auto& text : variant.furColors) {
            if (!RGB::fromHex(text)) throw PackError::invalidColor(text);
        }
        if (!variant.fixedColors) continue;
        for (const auto& text : *variant.fixedColors) {
            if (!RGB::fromHex(text)) throw PackError::invalidColor(text);
        }
    }
}

// Gives 0 when there is no idle width to compare with. checkStates asks before the idle clip
// itself has passed validClip, hence the test for an empty size.
std::int64_t idleWidth(const Manifest& manifest) {
    const auto idle = manifest.states.find("idle");
    if (idle == manifest.states.end() || idle->second.frameSize.empty()) return 0;
    return idle->second.frameSize.front();
}

void checkStates(const Manifest& manifest) {
    const std::int64_t idle = idleWidth(manifest);
    for (const auto& [key, state] : manifest.states) {
        if (state.alternates && state.alternates->size() > kMaxAlternates) throw PackError::invalidState(key);
        const auto poses = state.poses();
        for (std::size_t i = 0; i < poses.size(); ++i) {
            // Pose 0 may list alternates; a later pose that lists its own is refused, so they stay
            // one level deep.
            const bool nested = i > 0 && poses[i].alternates.has_value();
            if (!validClip(poses[i]) || nested) throw PackError::invalidState(key);
            const std::int64_t width = poses[i].frameSize.front();
            // A state may be wider than idle, but only by an even number of pixels, so the excess
            // halves into whole pixels. With idle at 64, 96 passes (16 for each half), while 65
            // and 62 fail.
            if (width < idle || (width - idle) % 2 != 0) throw PackError::mixedFrameSizes();
        }
    }
}

bool validStateNames(const std::vector<std::string>& names) {
    if (names.empty()) return false;
    for (const auto& name : names) {
        if (!parsePetState(name)) return false;
    }
    return true;
}

void checkTransitions(const Manifest& manifest) {
    if (manifest.transitions) {
        for (const auto& transition : *manifest.transitions) {
            if (!validStateNames(transition.from) || !validStateNames(transition.to)) {
                throw PackError::invalidTransition();
            }
        }
    }
    if (manifest.turn && !validStateNames(manifest.turn->states)) throw PackError::invalidTransition();

    const auto clips = manifest.allClips();
    // This loop finishes before the widths are compared, so a broken clip anywhere is reported
    // ahead of a width mismatch, and front() below never meets an empty size.
    for (const auto* clip : clips) {
        if (!validClip(*clip) || clip->alternates.has_value()) throw PackError::invalidTransition();
    }
    const std::int64_t idle = idleWidth(manifest);
    for (const auto* clip : clips) {
        // Stricter than for states: the width must equal idle's exactly.
        if (clip->frameSize.front() != idle) throw PackError::mixedFrameSizes();
    }
}

}  // namespace

bool validSocial(const Manifest::Personality::Social& social) {
    if (!inUnitRange(social.initiative) || !inUnitRange(social.playful) || !inUnitRange(social.clingy)) return false;
    if (social.whenPounced) {
        const auto& pounced = *social.whenPounced;
        if (pounced != "shrug" && pounced != "chase" && pounced != "roll") return false;
    }
    return true;
}

bool validPersonality(const Manifest::Personality& personality) {
    // Speed and activity have a lower limit above zero, while sleepAfter may be as small as wanted
    // but not zero.
    if (!optionalWithin(personality.speed, kMinPace, kMaxPace) ||
        !optionalWithin(personality.activity, kMinPace, kMaxPace) ||
        !(!personality.sleepAfter || positiveUpTo(*personality.sleepAfter, kMaxSleepAfter))) {
        return false;
    }
    if (!inUnitRange(personality.chaseChance) || !inUnitRange(personality.stalkChance) ||
        !inUnitRange(personality.bellyChance)) {
        return false;
    }
    if (personality.social && !validSocial(*personality.social)) return false;
    if (personality.weights) {
        const auto& activities = Manifest::Personality::activities();
        for (const auto& [key, weight] : *personality.weights) {
            // An unknown activity name fails the whole personality instead of being ignored. A
            // weight of 0 is allowed.
            if (!activities.contains(key) || !within(weight, 0, kMaxWeight)) return false;
        }
    }
    return true;
}

void validateManifest(const Manifest& manifest) {
    // Tested first, so that a manifest of another version is refused for its version and not for
    // some rule it happens to break.
    if (manifest.version != 1) throw PackError::unsupportedVersion(manifest.version);
    if (!validRender(manifest.render)) throw PackError::invalidRender();
    if (!validVariants(manifest.variants)) throw PackError::invalidVariants();
    checkColors(manifest.variants);
    if (manifest.personality && !validPersonality(*manifest.personality)) throw PackError::invalidPersonality();
    for (const auto state : kRequiredStates) {
        if (!manifest.states.contains(std::string(toString(state)))) throw PackError::missingState(state);
    }
    checkStates(manifest);
    checkTransitions(manifest);
}

// validateManifest does not call this; Pack::reactEffect does so before it reads the size and
// offset. Offsets may be negative, and their count is tested before they are indexed.
void validateEffect(const Manifest::Effect& effect) {
    if (!validFrameSize(effect.frameSize) || !validFrameCount(effect.frames) || effect.offset.size() != 2 ||
        !within(effect.offset[0], -kMaxEffectOffset, kMaxEffectOffset) ||
        !within(effect.offset[1], -kMaxEffectOffset, kMaxEffectOffset)) {
        throw PackError::invalidEffect();
    }
}

}  // namespace pelto
