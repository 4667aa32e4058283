#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/packs/manifest.hpp"
#include "core/packs/pack.hpp"

namespace pelto::testing {

// A small pack with `variants` variants named "v1", "v2", ... and the states a
// card previews, each of its own frame count so a test can tell clips apart:
// sit 2 frames (and an alternate of 3), groom 4, yawn 5, all at 8 fps.
Pack writeChoicePack(const std::filesystem::path& folder, const std::string& id, Species species = Species::cat,
                     int variants = 1, std::optional<std::string> tagline = std::nullopt, bool preview = false);

}  // namespace pelto::testing
