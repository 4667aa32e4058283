#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include "app/platform/sound/wav_header.hpp"
#include "app/platform/sound_output.hpp"

namespace pelto::platform {
namespace {

// The effect, and with it the sound server's stream, lives only while the
// sound plays: an idle stream keeps the sound server waking us for as long as
// it stays open. Each play reads the (small) file again.
class QtSoundClip : public SoundClip {
public:
    explicit QtSoundClip(const std::filesystem::path& file)
        : source_(QUrl::fromLocalFile(QString::fromStdString(file.string()))) {}
    bool failed() const override { return failed_; }
    bool isPlaying() const override { return effect_ != nullptr; }
    void play(double volume) override {
        if (failed_ || effect_) return;
        effect_ = new QSoundEffect();
        QObject::connect(effect_, &QSoundEffect::statusChanged, effect_, [this] {
            if (effect_->status() != QSoundEffect::Error) return;
            failed_ = true;
            release();
        });
        QObject::connect(effect_, &QSoundEffect::playingChanged, effect_, [this] {
            if (!effect_->isPlaying() && effect_->status() == QSoundEffect::Ready) release();
        });
        effect_->setSource(source_);
        effect_->setVolume(static_cast<float>(volume));
        // A clip still loading starts as soon as it is ready.
        effect_->play();
    }
    ~QtSoundClip() override { delete effect_; }

private:
    // Called from the effect's own signals, so it goes once they return.
    void release() {
        effect_->disconnect();
        effect_->deleteLater();
        effect_ = nullptr;
    }

    QUrl source_;
    QSoundEffect* effect_ = nullptr;
    bool failed_ = false;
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
