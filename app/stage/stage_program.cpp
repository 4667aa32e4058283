/*
 * Runs the pets as a program of their own, from the command line to the exit status. It first
 * loads the settings, packs and character, then opens the platform, overlay and sound, and last
 * builds the controller over them and enters the event loop. A missing display, character or
 * screen is logged and ends the run with 1 before the loop starts. SIGTERM and SIGINT reach the
 * loop through a socket pair, since a signal handler may do very little itself.
 */
#include "app/stage/stage_program.hpp"

#include <QApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <climits>
#include <random>

#include "app/base/clock.hpp"
#include "app/base/resources.hpp"
#include "app/base/settings_store.hpp"
#include "app/platform/log.hpp"
#include "app/platform/platform.hpp"
#include "app/stage/pet_controller.hpp"
#include "app/stage/stage_start.hpp"

namespace pelto::stage {
namespace {

// The handler writes to the first end and the notifier reads from the second. They are global
// because a signal handler gets no context of its own.
int signalSockets[2] = {-1, -1};

void onQuitSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so that everything is torn down in
// order and the status is 0.
class QuitOnSignals {
public:
    QuitOnSignals() {
        // The handlers go in only after the sockets and the notifier exist. If the pair cannot be
        // made, the signals keep the action they had.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) return;
        notifier_ = std::make_unique<QSocketNotifier>(signalSockets[1], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
            char byte = 0;
            // Takes the byte out; left there, the socket would stay readable and the notifier
            // would fire again and again.
            [[maybe_unused]] const auto read = ::read(signalSockets[1], &byte, 1);
            QCoreApplication::quit();
        });
        struct sigaction action {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        // Lets interrupted system calls resume where the system supports it, instead of failing
        // with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

std::uint64_t randomSeed() {
    std::random_device device;
    // Two 32-bit draws fill the 64 bits: 1 and 2 give 0x100000002. The cast must come before the
    // shift, as shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

int runStageProgram(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    // Checked before QApplication is built, because Qt ends the process itself when it cannot open
    // a display. An empty value counts as unset.
    if (!display || !*display) {
        appLogger().error("Tidak ada layar X: DISPLAY tidak diatur");
        return 1;
    }
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    // Needs the application object first, for the notifier's events. A signal that arrives during
    // the rest of the start leaves its byte in the socket until exec() reads it.
    QuitOnSignals quitOnSignals;

    const SettingsStore settings(settingsFile(),
                                 SettingsStore::overlayFromArguments(std::vector<std::string>(argv, argv + argc)));
    const Resources resources;
    std::vector<std::filesystem::path> folders;
    if (const auto bundled = resources.packs()) folders.push_back(*bundled);
    folders.push_back(userPacksFolder());
    const std::vector<Pack> packs = installedPacks(folders);
    const std::optional<PetCharacter> character = savedCharacter(packs, settings);
    if (!character) {
        appLogger().error("Karakter gagal dimuat: tidak ada pack terpasang");
        return 1;
    }

    std::unique_ptr<platform::Platform> platform;
    try {
        platform = platform::openPlatform();
    } catch (const platform::NoDisplayError& error) {
        appLogger().error(error.what());
        return 1;
    }
    const auto overlay = platform::openOverlayWindowSystem();
    if (!overlay) {
        appLogger().error("Tidak ada layar X untuk jendela hewan");
        return 1;
    }
    const auto sound = platform::makeSystemSoundOutput();
    const auto screen = savedScreen(platform->desktop().screens(), settings);
    if (!screen) {
        appLogger().error("Tidak ada layar untuk hewan");
        return 1;
    }

    const auto propsFolder = resources.props();
    StageServices services{*platform,       *overlay, *sound, systemClock(), randomSeed(), settings.text("debugStartX"),
                           [propsFolder](const std::string& style) { return styleHasBoxPicture(propsFolder, style); }};
    std::unique_ptr<PetController> controller;
    try {
        controller = std::make_unique<PetController>(std::vector<PetCharacter>{*character}, savedTuning(settings),
                                                     *screen, services);
    } catch (const std::exception& error) {
        appLogger().error(std::string("Karakter gagal dimuat: ") + error.what());
        return 1;
    }
    controller->sound().isEnabled = settings.boolean("soundEnabled").value_or(true);
    if (const auto state = settings.text("debugState")) controller->applyDebugState(*state);
    if (const auto pose = settings.integer("debugPose")) {
        // Clamped while still 64 bits wide, so that narrowing cannot wrap: -3 becomes 0 and a
        // value above INT_MAX becomes INT_MAX.
        controller->lockPose(static_cast<int>(std::clamp<std::int64_t>(*pose, 0, INT_MAX)));
    }
    // Comes after the sound switch and the diagnostic locks, so they already hold when the pets
    // first show.
    controller->refresh();
    application.exec();
    // The controller goes while the platform, overlay and sound it refers to are still alive.
    controller.reset();
    return 0;
}

}  // namespace pelto::stage
