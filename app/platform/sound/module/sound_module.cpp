// Qt Multimedia's sound effects, built as a plugin of the program's own: the
// multimedia libraries and the sound server's client cost memory from the
// moment they load, and a session without sounds never needs them.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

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

// The plugin's root object, the one sound output of the process. Files reach
// it checked (system_sound_output.cpp).
class QtSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PELTO_SOUND_OUTPUT_IID)
    Q_INTERFACES(pelto::platform::SoundOutput)

public:
    bool hasOutputDevice() override { return !QMediaDevices::audioOutputs().isEmpty(); }
    std::unique_ptr<SoundClip> load(const std::filesystem::path& file) override {
        return std::make_unique<QtSoundClip>(file);
    }
};

}  // namespace
}  // namespace pelto::platform

#include "sound_module.moc"
