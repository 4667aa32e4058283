#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/platform/sound_output.hpp"

namespace pelto::stage {

// Plays a pack's react sound quietly. Each file is loaded once, a file that
// failed to load is never tried again, and a sound never stacks on itself.
class SoundPlayer {
public:
    static constexpr double volume = 0.3;

    explicit SoundPlayer(platform::SoundOutput& output) : output_(output) {}

    void play(const std::optional<std::filesystem::path>& file);

    // Switching off only keeps new sounds from starting.
    bool isEnabled = true;

private:
    platform::SoundOutput& output_;
    // Every file asked for so far; null where loading failed.
    std::map<std::filesystem::path, std::unique_ptr<platform::SoundClip>> sounds_;
};

}  // namespace pelto::stage
