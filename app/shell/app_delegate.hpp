#pragma once

#include <memory>
#include <optional>

#include <QObject>

#include "app/platform/last_words.hpp"
#include "app/shell/app_model.hpp"

namespace pelto::platform {
class AppBusService;
}

namespace pelto::shell {

class QuitSignals;
class TrayIcon;
class TrayMenu;
class QuickViews;
class WindowOwner;

// The top of the running program: it owns the model, the utility windows, the
// tray icon and its menu, and answers every request to quit (the menu, Ctrl+Q,
// SIGTERM, SIGINT) the same way: a last usage flush and the settings written,
// then leaving the event loop, 0.3 s later while analytics is on so that the
// flush reaches the collector. An end from deep inside (the X server gone)
// still flushes both.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // The tray and its menu exist from here on; the model's launch runs once
    // the event loop is running. The quick views outlive the delegate.
    AppDelegate(std::vector<Pack> packs, AppEnvironment environment, std::optional<stage::StageServices> desktop,
                QuickViews& quick, QObject* parent = nullptr);
    ~AppDelegate() override;

    AppModel& model() { return *model_; }
    TrayMenu& menu() { return *menu_; }
    WindowOwner& windows() { return *windows_; }

    void requestQuit();
    bool isQuitting() const { return quitting_; }

private:
    void launch();
    void watchPetsForMenu();
    void leaveOnceAnswered();
    void saveBeforeTheEnd();
    void answerSecondStart();

    AppModel* model_ = nullptr;
    std::unique_ptr<WindowOwner> windows_;
    std::unique_ptr<TrayMenu> menu_;
    TrayIcon* icon_ = nullptr;
    QuitSignals* quitSignals_ = nullptr;
    platform::AppBusService* bus_ = nullptr;
    bool quitting_ = false;
    // When a second start last opened the menu, on the clock's media seconds.
    std::optional<double> lastPresent_;
    std::unique_ptr<platform::LastWords> lastWords_;
};

}  // namespace pelto::shell
