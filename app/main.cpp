#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <QApplication>
#include <QIcon>

#include "app/base/build_config.hpp"
#include "app/base/clock.hpp"
#include "app/base/resources.hpp"
#include "app/base/settings_store.hpp"
#include "app/platform/log.hpp"
#include "app/platform/platform.hpp"
#include "app/shell/app_delegate.hpp"
#include "app/shell/single_instance.hpp"
#include "app/stage/stage_start.hpp"

namespace {

std::uint64_t randomSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pelto;
    // Answered before any toolkit starts, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pelto %.*s\n", static_cast<int>(build_config::version.size()), build_config::version.data());
        return 0;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        appLogger().error("Tidak ada layar X: DISPLAY tidak diatur");
        return 1;
    }
    const shell::SingleInstance instance(shell::SingleInstance::defaultLockFile(display));
    if (instance.outcome() == shell::SingleInstance::Outcome::alreadyRunning) {
        std::printf("%.*s\n", static_cast<int>(shell::kAlreadyRunning.size()), shell::kAlreadyRunning.data());
        return 0;
    }
    if (instance.outcome() == shell::SingleInstance::Outcome::unavailable) {
        // Better two Pelto than none: run without the lock.
        appLogger().error("Kunci instance tidak tersedia: " + instance.error());
    }

    QApplication application(argc, argv);
    // Closing Settings or About never ends a program that lives in the tray.
    application.setQuitOnLastWindowClosed(false);
    application.setApplicationName(QStringLiteral("Pelto"));
    application.setDesktopFileName(QString::fromUtf8(build_config::applicationID.data(),
                                                     static_cast<int>(build_config::applicationID.size())));
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/org.pelto.Pelto.svg")));

    SettingsStore settings(settingsFile(),
                           SettingsStore::overlayFromArguments(std::vector<std::string>(argv, argv + argc)));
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
    const auto propsFolder = Resources().props();
    stage::StageServices services{*platform,
                                  *overlay,
                                  *sound,
                                  systemClock(),
                                  randomSeed(),
                                  settings.text("debugStartX"),
                                  [propsFolder](const std::string& style) {
                                      return stage::styleHasBoxPicture(propsFolder, style);
                                  }};

    int status = 0;
    {
        shell::AppDelegate delegate(AppModel::discoverPacks(), AppEnvironment::standard(settings), services);
        status = application.exec();
    }
    return status;
}
