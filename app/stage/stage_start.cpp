/*
 * Turns the pack folders and the saved settings into the values a stage starts from. The pack list
 * comes first, since the character is looked up in it and its order decides the fallback. Tuning
 * and screen depend on the settings alone or on the screens passed in, and no state is kept
 * between calls.
 */
#include "app/stage/stage_start.hpp"

#include <algorithm>
#include <climits>

#include "app/platform/log.hpp"
#include "core/packs/rgb.hpp"

namespace pelto::stage {

std::vector<Pack> installedPacks(const std::vector<std::filesystem::path>& folders) {
    std::vector<Pack> packs = loadPacks(folders, false, [](const std::filesystem::path& entry, const std::exception& error) {
        appLogger().error("Pack " + entry.filename().string() + " dilewati: " + error.what());
    });
    // Makes the front pack, which savedCharacter falls back to, depend on ids and not on folder
    // order.
    std::sort(packs.begin(), packs.end(), [](const Pack& a, const Pack& b) { return a.id() < b.id(); });
    return packs;
}

std::optional<PetCharacter> savedCharacter(const std::vector<Pack>& packs, const SettingsStore& settings) {
    if (packs.empty()) return std::nullopt;
    const auto packID = settings.text("packID");
    const auto variantID = settings.text("variantID");
    for (const Pack& pack : packs) {
        if (!packID || pack.id() != *packID || !variantID) continue;
        const auto& variants = pack.manifest().variants;
        const bool known = std::any_of(variants.begin(), variants.end(),
                                       [&](const Manifest::Variant& v) { return v.id == *variantID; });
        // The pack is here but its variant is gone: the search ends, and the first pack is used,
        // not another variant of this one.
        if (!known) break;
        std::optional<FurPalette> fur;
        const auto primary = settings.text("furPrimary");
        const auto secondary = settings.text("furSecondary");
        if (primary && secondary) {
            const auto a = RGB::fromHex(*primary);
            const auto b = RGB::fromHex(*secondary);
            // A missing or unreadable colour drops the palette but keeps the saved character.
            if (a && b) fur = FurPalette{*a, *b};
        }
        return PetCharacter{pack, *variantID, fur};
    }
    const Pack& first = packs.front();
    return PetCharacter{first, first.manifest().variants.front().id, std::nullopt};
}

PetTuning savedTuning(const SettingsStore& settings) {
    PetTuning tuning;
    const auto step = settings.integer("sizeStep").value_or(0);
    // Clamped in 64 bits before the cast, so a saved 5000000000 becomes 2147483647 instead of
    // wrapping.
    tuning.sizeStep = static_cast<int>(std::clamp<std::int64_t>(step, INT32_MIN, INT32_MAX));
    tuning.speed = std::clamp(settings.number("speed").value_or(1.0), 0.5, 2.0);
    tuning.activity = std::clamp(settings.number("activity").value_or(1.0), 0.5, 2.0);
    return tuning;
}

std::optional<platform::ScreenInfo> savedScreen(const std::vector<platform::ScreenInfo>& screens,
                                                const SettingsStore& settings) {
    if (screens.empty()) return std::nullopt;
    if (const auto saved = settings.integer("screenID")) {
        for (const auto& screen : screens) {
            if (static_cast<std::int64_t>(screen.displayNumber) == *saved) return screen;
        }
    }
    return screens.front();
}

}  // namespace pelto::stage
