#include <QFileInfo>
#include <QString>

#include "app/base/log.hpp"
#include "app/base/program_module.hpp"
#include "app/base/program_plugin.hpp"
#include "app/platform/sound/wav_header.hpp"
#include "app/platform/sound_output.hpp"

namespace pelto::platform {
namespace {

constexpr const char* kModuleFile = "libpelto-sound.so";

// Checks each file itself and hands it to the sound plugin, which it opens
// with the first sound. Without the plugin every sound is silent, said once.
class SystemSoundOutput : public SoundOutput {
public:
    bool hasOutputDevice() override {
        SoundOutput* output = system();
        return output != nullptr && output->hasOutputDevice();
    }

    std::unique_ptr<SoundClip> load(const std::filesystem::path& file) override {
        // A file that cannot be read fails at once instead of after a decoder
        // round in the background.
        const QFileInfo info(QString::fromStdString(file.string()));
        if (!info.isFile() || !info.isReadable()) return nullptr;
        // Qt trusts a WAV header's sizes; a pack's file must earn that first.
        if (!isSoundFileWithinBounds(file)) return nullptr;
        SoundOutput* output = system();
        return output != nullptr ? output->load(file) : nullptr;
    }

private:
    SoundOutput* system() {
        if (opened_) return output_;
        opened_ = true;
        try {
            output_ = loadPlugin<SoundOutput>(programModulePath(kModuleFile));
        } catch (const std::exception& error) {
            appLogger().error(std::string("Sounds are off: ") + error.what());
        }
        return output_;
    }

    bool opened_ = false;
    // The plugin's own, shared by every stage and living until exit.
    SoundOutput* output_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundOutput> makeSystemSoundOutput() { return std::make_unique<SystemSoundOutput>(); }

}  // namespace pelto::platform
