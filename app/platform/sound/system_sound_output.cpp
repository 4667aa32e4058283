#include <QFileInfo>
#include <QString>

#include "app/base/log.hpp"
#include "app/base/program_module.hpp"
#include "app/platform/sound/wav_header.hpp"
#include "app/platform/sound_output.hpp"

namespace pelto::platform {
namespace {

constexpr const char* kModuleFile = "libpelto-sound.so";

// Checks each file itself and hands it to the sound module, which it opens
// with the first sound. Without the module every sound is silent, said once.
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
        if (opened_) return output_.get();
        opened_ = true;
        try {
            module_ = std::make_unique<ProgramModule>(kModuleFile);
            const auto create = module_->function<SoundOutput* (*)()>("pelto_sound_output_create");
            output_.reset(create());
        } catch (const std::exception& error) {
            appLogger().error(std::string("Sounds are off: ") + error.what());
        }
        return output_.get();
    }

    bool opened_ = false;
    std::unique_ptr<ProgramModule> module_;
    // Made by the module, so it goes before the module's handle.
    std::unique_ptr<SoundOutput> output_;
};

}  // namespace

std::unique_ptr<SoundOutput> makeSystemSoundOutput() { return std::make_unique<SystemSoundOutput>(); }

}  // namespace pelto::platform
