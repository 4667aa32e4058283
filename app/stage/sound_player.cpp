#include "app/stage/sound_player.hpp"

namespace pelto::stage {

void SoundPlayer::play(const std::optional<std::filesystem::path>& file) {
    if (!isEnabled || !file) return;
    // Without an audio output a clip would never finish, and every later
    // reaction would find it still playing.
    if (!output_.hasOutputDevice()) return;
    auto entry = sounds_.find(*file);
    if (entry == sounds_.end()) entry = sounds_.emplace(*file, output_.load(*file)).first;
    auto& clip = entry->second;
    if (clip && clip->failed()) clip.reset();
    if (!clip || clip->isPlaying()) return;
    clip->play(volume);
}

}  // namespace pelto::stage
