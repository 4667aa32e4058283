#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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
    [[nodiscard]] static std::optional<StageSystem> open();
};

// The seed of a run: the launch option "debugSeed" as written, a whole number
// from 0 to 2^64 - 1 that replays an earlier run, or else one drawn from the
// system (with a log line when the option was no such number).
std::uint64_t runSeed(const std::optional<std::string>& debugSeed);

}  // namespace pelto::stage
