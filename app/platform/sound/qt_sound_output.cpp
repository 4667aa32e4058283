#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "app/platform/sound/wav_header.hpp"
#include "app/platform/sound_output.hpp"

namespace pelto::platform {
namespace {

class QtSoundClip : public SoundClip {
public:
    explicit QtSoundClip(const std::filesystem::path& file) {
        effect_.setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    }
    bool failed() const override { return effect_.status() == QSoundEffect::Error; }
    bool isPlaying() const override { return effect_.isPlaying(); }
    void play(double volume) override {
        effect_.setVolume(static_cast<float>(volume));
        // A clip still loading starts as soon as it is ready.
        effect_.play();
    }

private:
    QSoundEffect effect_;
};

class QtSoundOutput : public SoundOutput {
public:
    bool hasOutputDevice() override { return !QMediaDevices::audioOutputs().isEmpty(); }
    std::unique_ptr<SoundClip> load(const std::filesystem::path& file) override {
        // A file that cannot be read fails at once instead of after a decoder
        // round in the background.
        const QFileInfo info(QString::fromStdString(file.string()));
        if (!info.isFile() || !info.isReadable()) return nullptr;
        // Qt trusts a WAV header's sizes; a pack's file must earn that first.
        if (!isSoundFileWithinBounds(file)) return nullptr;
        return std::make_unique<QtSoundClip>(file);
    }
};

}  // namespace

std::unique_ptr<SoundOutput> makeSystemSoundOutput() { return std::make_unique<QtSoundOutput>(); }

}  // namespace pelto::platform
