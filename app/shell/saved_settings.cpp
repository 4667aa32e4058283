/*
 * Builds the model's starting values from the settings and the list of packs. Each plain value
 * falls back to a default on its own, while the characters depend on each other: a companion is
 * looked up only after the main character has been restored. A main pack that is listed as a
 * preview becomes a pending restore instead of a character.
 */
#include "app/shell/saved_settings.hpp"

#include <algorithm>
#include <limits>

#include "app/shell/settings_keys.hpp"

namespace pelto::shell {

namespace {

constexpr double kSlowest = 0.5;
constexpr double kFastest = 2.0;

// The size step is clamped into the pack's range only when a character is
// chosen; here it only has to fit the type.
int sizeStepFrom(const SettingsStore& settings) {
    const std::int64_t stored = settings.integer(keys::sizeStep).value_or(0);
    // Clamped while still 64 bits wide: a stored 3000000000 becomes 2147483647 instead of changing
    // its value in the cast.
    return static_cast<int>(std::clamp<std::int64_t>(stored, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Only finite numbers are read, so an infinite or missing value is the default
// rather than a pace the engine cannot use.
double paceFrom(const SettingsStore& settings, std::string_view key) {
    // A stored 3.0 becomes 2.0, 0.1 becomes 0.5, and a missing value becomes 1.0.
    return std::clamp(settings.number(key).value_or(1.0), kSlowest, kFastest);
}

DailyTally tallyFrom(const SettingsStore& settings) {
    const auto stored = settings.value(keys::dailyTally);
    if (stored && stored->is_object()) {
        try {
            return stored->get<DailyTally>();
        } catch (const nlohmann::json::exception&) {
            // A tally of the wrong shape counts as absent, as any mistyped setting does.
        }
    }
    return DailyTally("", {});
}

// The result points into `packs`, so it is valid only while that vector is left unchanged. Null
// means no id or no pack of the wanted kind.
const Pack* findPack(const std::vector<Pack>& packs, const std::optional<std::string>& id, bool preview) {
    if (!id) return nullptr;
    const auto found = std::find_if(packs.begin(), packs.end(),
                                    [&](const Pack& pack) { return pack.id() == *id && pack.isPreview() == preview; });
    return found == packs.end() ? nullptr : &*found;
}

bool hasVariant(const Pack& pack, const std::string& variant) {
    const auto& variants = pack.manifest().variants;
    return std::any_of(variants.begin(), variants.end(), [&](const auto& v) { return v.id == variant; });
}

// Both colours must be present and parse as hex; one alone gives no palette, so a character never
// gets half of one.
std::optional<FurPalette> paletteFrom(const SettingsStore& settings) {
    const auto primary = settings.text(keys::furPrimary), secondary = settings.text(keys::furSecondary);
    if (!primary || !secondary) return std::nullopt;
    const auto first = RGB::fromHex(*primary), second = RGB::fromHex(*secondary);
    if (!first || !second) return std::nullopt;
    return FurPalette{*first, *second};
}

}  // namespace

SavedSettings SavedSettings::read(const SettingsStore& settings, const std::vector<Pack>& packs) {
    SavedSettings saved;
    saved.tuning = {sizeStepFrom(settings), paceFrom(settings, keys::speed), paceFrom(settings, keys::activity)};
    saved.sendsTelemetry = settings.boolean(keys::telemetryEnabled).value_or(true);
    saved.playsSounds = settings.boolean(keys::soundEnabled).value_or(true);
    saved.remindsBreaks = settings.boolean(keys::breakReminderEnabled).value_or(true);
    saved.catsInteract = settings.boolean(keys::catsInteract).value_or(true);
    saved.petName = QString::fromStdString(settings.text(keys::petName).value_or(""));
    saved.companionName = QString::fromStdString(settings.text(keys::companionName).value_or(""));
    saved.tally = tallyFrom(settings);

    const auto packID = settings.text(keys::packID);
    const auto variantID = settings.text(keys::variantID);
    // The variant is not checked against the preview's manifest here, unlike for an installed pack
    // below.
    if (const Pack* preview = findPack(packs, packID, true); preview && variantID) {
        saved.restoring = PendingRestore{preview->id(), *variantID, paletteFrom(settings)};
    }
    const Pack* main = findPack(packs, packID, false);
    // Returning here also leaves the companion empty, even if its own keys are valid.
    if (!main || !variantID || !hasVariant(*main, *variantID)) return saved;
    saved.character = stage::PetCharacter{*main, *variantID, paletteFrom(settings)};

    const auto friendID = settings.text(keys::companionPackID);
    const auto friendVariant = settings.text(keys::companionVariantID);
    const Pack* friendPack = findPack(packs, friendID, false);
    // The companion must come from another pack than the main character; a saved pair sharing one
    // pack restores only the main one.
    if (friendPack && friendPack->id() != main->id() && friendVariant && hasVariant(*friendPack, *friendVariant)) {
        saved.companion = stage::PetCharacter{*friendPack, *friendVariant, std::nullopt};
    }
    return saved;
}

}  // namespace pelto::shell
