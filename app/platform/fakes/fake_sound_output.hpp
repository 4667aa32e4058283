#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/platform/sound_output.hpp"

namespace pelto::platform::fakes {

// Sounds that play for as long as the test says. Files in `unreadable` fail to
// load; `failing` ones load and then report an error, as a corrupt file does.
class FakeSoundOutput : public SoundOutput {
public:
    struct Clip : SoundClip {
        FakeSoundOutput* owner;
        std::filesystem::path file;
        bool playing = false;
        Clip(FakeSoundOutput* owner, std::filesystem::path file) : owner(owner), file(std::move(file)) {}
        bool failed() const override { return owner->failing.count(file) > 0; }
        bool isPlaying() const override { return playing; }
        void play(double volume) override {
            playing = true;
            owner->played.push_back({file, volume});
        }
    };
    struct Played {
        std::filesystem::path file;
        double volume = 0;
    };

    bool devices = true;
    std::set<std::filesystem::path> unreadable;
    std::set<std::filesystem::path> failing;
    std::vector<std::filesystem::path> loads;
    std::vector<Played> played;
    std::vector<Clip*> clips;

    bool hasOutputDevice() override { return devices; }
    std::unique_ptr<SoundClip> load(const std::filesystem::path& file) override {
        loads.push_back(file);
        if (unreadable.count(file) > 0) return nullptr;
        auto clip = std::make_unique<Clip>(this, file);
        clips.push_back(clip.get());
        return clip;
    }
    // Every sound of that file has played to its end.
    void finish(const std::filesystem::path& file) {
        for (Clip* clip : clips) {
            if (clip->file == file) clip->playing = false;
        }
    }
};

}  // namespace pelto::platform::fakes
