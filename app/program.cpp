#include "app/program.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>

#include "app/base/build_config.hpp"
#include "app/base/clock.hpp"
#include "app/base/log.hpp"
#include "app/base/settings_store.hpp"
#include "app/platform/dbus/dbus_app_service.hpp"
#include "app/platform/display_check.hpp"
#include "app/rendering/prop_art.hpp"
#include "app/shell/app_delegate.hpp"
#include "app/shell/help_text.hpp"
#include "app/shell/quick_views.hpp"
#include "app/shell/single_instance.hpp"
#include "app/stage/stage_system.hpp"
#include "core/packs/frame_store.hpp"

int pelto::runProgram(int argc, char** argv) {
    using namespace pelto;
    // Answered before any toolkit starts, so they work without a display.
    switch (shell::earlyAnswer(std::vector<std::string_view>(argv, argv + argc))) {
        case shell::EarlyAnswer::version:
            std::printf("pelto %.*s\n", static_cast<int>(build_config::version.size()), build_config::version.data());
            return 0;
        case shell::EarlyAnswer::help: {
            const std::string help = shell::helpText();
            std::fwrite(help.data(), 1, help.size(), stdout);
            return 0;
        }
        case shell::EarlyAnswer::none: break;
    }
    // The toolkit would abort without a display; a sentence serves better.
    if (const auto problem = platform::displayProblem(std::getenv("DISPLAY"))) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    const shell::SingleInstance instance(shell::SingleInstance::defaultLockFile(std::getenv("DISPLAY")));
    if (instance.outcome() == shell::SingleInstance::Outcome::alreadyRunning) {
        // Without a tray, a hidden Pelto has no other way back: the running
        // one shows its pets and opens its menu at the pointer.
        const QCoreApplication messenger(argc, argv);
        const auto unanswered = platform::askRunningToPresent(std::chrono::seconds(2));
        std::printf("%.*s\n", static_cast<int>(shell::kAlreadyRunning.size()), shell::kAlreadyRunning.data());
        if (unanswered) std::fprintf(stderr, "%s\n", unanswered->c_str());
        return 0;
    }
    if (instance.outcome() == shell::SingleInstance::Outcome::unavailable) {
        // Better two Pelto than none: run without the lock.
        appLogger().error("Single-instance lock unavailable: " + instance.error());
    }
    // Frames decode when first shown; one that no longer does is logged.
    setFrameFailureReporter([](const std::string& line) { appLogger().error(line); });

    // The overlay repaints a few small rectangles many times a second. Through
    // shared memory each of those waits for the server's word that it has read
    // the picture, a round trip that wakes the process again; over the socket
    // such small pictures cost less. Whoever sets the variable decides.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    // Closing Settings or About never ends a program that lives in the tray.
    application.setQuitOnLastWindowClosed(false);
    application.setApplicationName(QStringLiteral("Pelto"));
    application.setDesktopFileName(QString::fromUtf8(build_config::applicationID.data(),
                                                     static_cast<int>(build_config::applicationID.size())));
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/org.pelto.Pelto.svg")));

    SettingsStore settings(settingsFile(),
                           SettingsStore::overlayFromArguments(std::vector<std::string>(argv, argv + argc)));
    auto system = stage::StageSystem::open();
    if (!system) return 1;
    // Printed so that a run can be replayed with "-debugSeed N".
    const std::uint64_t seed = stage::runSeed(settings.text("debugSeed"));
    std::printf("seed: %llu\n", static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    stage::StageServices services{*system->platform,
                                  *system->overlay,
                                  *system->sound,
                                  systemClock(),
                                  settings,
                                  seed,
                                  settings.text("debugStartX"),
                                  [](const std::string& style) {
                                      return PropArt::image(PropArt::Item::box, style).has_value();
                                  }};

    int status = 0;
    const auto quick = shell::moduleQuickViews();
    {
        // The delegate, and the stage within its model, go before the desktop.
        shell::AppDelegate delegate(shell::AppModel::discoverPacks(), shell::AppEnvironment::standard(settings), services,
                                    *quick);
        status = application.exec();
    }
    return status;
}
