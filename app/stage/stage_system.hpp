#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/platform/overlay_window.hpp"
#include "app/platform/platform.hpp"
#include "app/platform/sound_output.hpp"

namespace pelto::stage {

// The services of the running desktop that a stage lives on.
struct StageSystem {
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<platform::OverlayWindowSystem> overlay;
    std::unique_ptr<platform::SoundOutput> sound;

    // None, with the reason logged, when the X display cannot be had.
    static std::optional<StageSystem> open();
};

// A seed for the pets' generators, drawn from the system.
std::uint64_t randomSeed();

}  // namespace pelto::stage
