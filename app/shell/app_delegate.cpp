#include "app/shell/app_delegate.hpp"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/base/log.hpp"
#include "app/base/timers.hpp"
#include "app/platform/dbus/dbus_app_service.hpp"
#include "app/shell/pet_menu_fallback.hpp"
#include "app/shell/quit_signals.hpp"
#include "app/shell/settings_writes.hpp"
#include "app/shell/tray_icon.hpp"
#include "app/shell/tray_menu.hpp"
#include "app/shell/tray_menu_binding.hpp"
#include "app/shell/window_owner.hpp"

namespace pelto::shell {
namespace {

// With analytics on, quitting leaves the loop this long after the usage flush,
constexpr double kUsageGrace = 0.3;
// and waits at most this much longer for a report still on its way.
constexpr double kLongestWaitForAnswers = 2.0;
// A second start opens the menu at most this often; calls in between are
// answered and change nothing.
constexpr double kPresentInterval = 0.5;

}  // namespace

AppDelegate::AppDelegate(std::vector<Pack> packs, AppEnvironment environment,
                         std::optional<stage::StageServices> desktop, QuickViews& quick, QObject* parent)
    : QObject(parent) {
    model_ = new AppModel(std::move(packs), std::move(environment), this);
    deferSettingsWrites(model_->settings(), *this);
    if (desktop) model_->launcher().attachDesktop(std::move(*desktop));
    windows_ = std::make_unique<WindowOwner>(*model_, quick);
    model_->setWindowOpener(windows_.get());

    menu_ = std::make_unique<TrayMenu>([this] { return menuSnapshot(*model_); },
                                       [this](const TrayMenuAction& action) {
                                           runMenuAction(*model_, action, [this] { requestQuit(); });
                                       });
    // The menu is built as it opens; an open one follows the model in its status rows.
    for (const auto signal : {&PetSession::hasPetChanged, &PetSession::companionChanged, &PetSession::characterChanged}) {
        connect(&model_->session(), signal, menu_.get(), &TrayMenu::refreshStatus);
    }
    for (const auto signal : {&MenuStatus::isAsleepChanged, &MenuStatus::isHiddenChanged, &MenuStatus::isPausedChanged,
                              &MenuStatus::shelfChanged, &MenuStatus::duetSceneChanged, &MenuStatus::tallyChanged}) {
        connect(&model_->status(), signal, menu_.get(), &TrayMenu::refreshStatus);
    }
    for (const auto signal : {&SettingsState::catsInteractChanged, &SettingsState::petNameChanged,
                              &SettingsState::companionNameChanged}) {
        connect(&model_->preferences(), signal, menu_.get(), &TrayMenu::refreshStatus);
    }
    icon_ = new TrayIcon(*menu_, this);
    model_->launcher().setStatusItemClick([this] { icon_->popUpMenu(); });
    model_->launcher().setQuitRequest([this] { requestQuit(); });
    bus_ = new platform::AppBusService([this] { answerSecondStart(); }, this);
    if (!bus_->isRegistered() && QDBusConnection::sessionBus().isConnected()) {
        appLogger().error("Pelto cannot take its name on the session bus, so starting it again will not bring it back: " +
                          bus_->error());
    }
    quitSignals_ = new QuitSignals([this] { requestQuit(); }, this);
    lastWords_ = std::make_unique<platform::LastWords>([this] { saveBeforeTheEnd(); });

    connect(&model_->session(), &PetSession::hasPetChanged, this, &AppDelegate::watchPetsForMenu);
    // Without a tray and without pets nothing else could reach "Quit Pelto".
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] {
        if (!QSystemTrayIcon::isSystemTrayAvailable() && !model_->session().hasPet()) requestQuit();
    });
    QTimer::singleShot(0, this, &AppDelegate::launch);
}

AppDelegate::~AppDelegate() {
    lastWords_.reset();
    SettingsStore& settings = model_->settings();
    // The windows go before the model their views read, and the model (and
    // the stage within it) before the menu it may open.
    model_->setWindowOpener(nullptr);
    windows_.reset();
    delete model_;
    model_ = nullptr;
    delete icon_;
    // What the model saved on its way out, and anything still waiting, is
    // written now; the store outlives the delegate and writes at once again.
    settings.deferWrites({});
}

void AppDelegate::launch() { model_->launcher().launch(); }

void AppDelegate::watchPetsForMenu() {
    auto* stage = model_->session().stage();
    if (!stage) return;
    new PetMenuFallback(*stage, *menu_, stage);
}

void AppDelegate::answerSecondStart() {
    // Each opening rebuilds the menu: a flood of calls must not make a queue
    // of them.
    const double now = model_->clock().mediaSeconds();
    if (lastPresent_ && now - *lastPresent_ < kPresentInterval) return;
    lastPresent_ = now;
    // Someone started Pelto again, maybe because the pets are hidden and no
    // tray shows the way back: bring them out and offer the menu.
    if (auto* stage = model_->session().stage(); stage && stage->status().isHiddenByUser) stage->setHiddenByUser(false);
    // A menu that is open already stays where it is, rather than popped up
    // over itself for each call.
    if (menu_->isVisible()) return;
    menu_->popup(QCursor::pos());
}

void AppDelegate::requestQuit() {
    if (quitting_) return;
    quitting_ = true;
    model_->usage().flush();
    model_->settings().flush();
    if (model_->analytics().isActive()) {
        scheduleOnce(*this, kUsageGrace, [this] { leaveOnceAnswered(); });
    } else {
        QCoreApplication::exit(0);
    }
}

void AppDelegate::saveBeforeTheEnd() {
    // The report is handed over, though the process may end before it is sent.
    if (!quitting_) model_->usage().flush();
    model_->settings().flush();
}

void AppDelegate::leaveOnceAnswered() {
    // A busy machine can take longer than the grace to deliver the last usage
    // report; it is worth a little more time, though never an endless wait.
    Analytics& analytics = model_->analytics();
    if (!analytics.hasUnanswered()) {
        QCoreApplication::exit(0);
        return;
    }
    connect(&analytics, &Analytics::allAnswered, this, [] { QCoreApplication::exit(0); });
    scheduleOnce(*this, kLongestWaitForAnswers, [] { QCoreApplication::exit(0); });
}

}  // namespace pelto::shell
