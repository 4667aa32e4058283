#pragma once

#include <filesystem>
#include <memory>

#include <QtPlugin>

#include "app/base/build_config.hpp"

namespace pelto::platform {

// One sound file, loaded once and played as often as asked.
class SoundClip {
public:
    virtual ~SoundClip() = default;
    // Loading failed: the file is missing, unreadable or not a sound.
    virtual bool failed() const = 0;
    virtual bool isPlaying() const = 0;
    // volume from 0 to 1.
    virtual void play(double volume) = 0;
};

// The sound system as the stage needs it; the sound plugin offers one.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Whether any audio output exists; without one nothing should be loaded.
    virtual bool hasOutputDevice() = 0;
    // Starts loading the file; a clip that fails later reports failed().
    virtual std::unique_ptr<SoundClip> load(const std::filesystem::path& file) = 0;
};

// Qt Multimedia's sound effects; one per stage.
std::unique_ptr<SoundOutput> makeSystemSoundOutput();

}  // namespace pelto::platform

Q_DECLARE_INTERFACE(pelto::platform::SoundOutput, PELTO_SOUND_OUTPUT_IID)
