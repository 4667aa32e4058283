/*
 * Keeps three flags, for the screen saver, the session's locked hint and the session being
 * inactive, and reports locked while at least one is set. The constructor opens its bus
 * connections under names of its own, subscribes to the screen saver's signal and sends the first
 * questions. The logind side is a chain: the session's path has to arrive before its signals can
 * be subscribed to and its properties asked for. Answers and signals both end in update(), which
 * raises sessionChanged only when the combined result flips. Once a signal has spoken for a flag,
 * answers no longer write it.
 */
#include "app/platform/dbus/dbus_session_state.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QVariant>

#include <unistd.h>

#include "app/base/guarded_call.hpp"
#include "app/platform/platform_events.hpp"

namespace pelto::platform {
namespace {

// Nothing waits for these; a service that never answers only leaves its part
// of the state at "unlocked" a little longer.
constexpr int kCallTimeoutMs = 5000;
// The screen saver's service name doubles as its interface name in the calls below.
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Where a bus lives, without libdbus's autolaunch: starting a bus daemon as a
// side effect of asking whether the screen is locked is not ours to do.
QString resolveAddress(const QString& given, const char* variable, const QString& fallbackSocket) {
    // An explicit address wins over the environment, and that over the well-known socket. An empty
    // result makes connectBus() hand back an unconnected bus, so that ask() does nothing.
    if (!given.isEmpty()) return given;
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    if (!fallbackSocket.isEmpty() && QFileInfo::exists(fallbackSocket)) return "unix:path=" + fallbackSocket;
    return {};
}

QDBusConnection connectBus(const QString& address, const QString& name) {
    if (address.isEmpty()) return QDBusConnection(name);  // not connected
    return QDBusConnection::connectToBus(address, name);
}

// connectToBus() returns the existing connection when a name is already in use, so two objects
// with equal names would share one, and destroying the first would cut off the second. The counter
// is not synchronised.
int nextConnectionNumber() {
    static int number = 0;
    return ++number;
}

}  // namespace

DBusSessionState::DBusSessionState(Buses buses, PlatformEvents& events, std::function<bool()> displayAsleep)
    : events_(events), displayAsleep_(std::move(displayAsleep)) {
    const int number = nextConnectionNumber();
    sessionBusName_ = QStringLiteral("pelto-session-bus-%1").arg(number);
    systemBusName_ = QStringLiteral("pelto-system-bus-%1").arg(number);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR at /run/user/1000 the fallback becomes unix:path=/run/user/1000/bus.
    // Unset, it stays empty instead of turning into "/bus".
    QDBusConnection session = connectBus(
        resolveAddress(buses.sessionAddress, "DBUS_SESSION_BUS_ADDRESS", runtime.isEmpty() ? QString() : runtime + "/bus"),
        sessionBusName_);
    // The returned handle can be dropped: Qt keeps the connection under its name, and later code
    // looks it up by that name.
    connectBus(resolveAddress(buses.systemAddress, "DBUS_SYSTEM_BUS_ADDRESS",
                              QStringLiteral("/var/run/dbus/system_bus_socket")),
               systemBusName_);

    // Subscribing comes before askScreenSaver(), so a change that happens while the question is
    // under way still arrives as a signal.
    if (session.isConnected()) {
        session.connect(kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("ActiveChanged"), this,
                        SLOT(screenSaverActiveChanged(bool)));
    }
    askScreenSaver();
    askSession();
}

DBusSessionState::~DBusSessionState() {
    // Qt holds named connections for the whole process, so they would outlive this object if they
    // were not closed here.
    QDBusConnection::disconnectFromBus(sessionBusName_);
    QDBusConnection::disconnectFromBus(systemBusName_);
}

void DBusSessionState::ask(const QString& busName, const QDBusMessage& message,
                           std::function<void(const QVariant&)> answered) {
    QDBusConnection bus(busName);
    if (!bus.isConnected()) return;
    // The watcher is ours: gone with this object, its answer is never handled.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [answered = std::move(answered)](QDBusPendingCallWatcher* call) {
                // The watcher is the sender of the signal being handled, so it is deleted later,
                // from the event loop, and can still be read below.
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                // Errors, timeouts included, and replies without a value never reach the handler,
                // which leaves the flag as it was.
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
                QVariant value = reply.arguments().first();
                // Properties.Get wraps its result in a D-Bus variant, while GetActive and
                // GetSession return theirs bare. Unwrapping here lets the handlers treat both
                // alike.
                if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
                answered(value);
            });
}

void DBusSessionState::askScreenSaver() {
    ask(sessionBusName_,
        QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                       QStringLiteral("GetActive")),
        [this](const QVariant& value) {
            if (!screenSaverHeard_) update(screenSaverActive_, value.toBool());
        });
}

void DBusSessionState::askSession() {
    QDBusMessage find;
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    if (!sessionId.isEmpty()) {
        find = QDBusMessage::createMethodCall(kLogin, kLoginPath, kManagerInterface, QStringLiteral("GetSession"));
        find << sessionId;
    } else {
        find = QDBusMessage::createMethodCall(kLogin, kLoginPath, kManagerInterface, QStringLiteral("GetSessionByPID"));
        // GetSessionByPID takes an unsigned 32-bit argument, and the type of the value sets the
        // signature of the call, hence the cast.
        find << static_cast<uint>(getpid());
    }
    ask(systemBusName_, find, [this](const QVariant& path) {
        if (path.canConvert<QDBusObjectPath>()) sessionFound(path.value<QDBusObjectPath>().path());
    });
}

void DBusSessionState::sessionFound(const QString& path) {
    // The path is stored first because askSessionProperty() reads it. The subscriptions then
    // precede the questions, for the same reason as with the screen saver.
    sessionPath_ = path;
    QDBusConnection system(systemBusName_);
    system.connect(kLogin, sessionPath_, kSessionInterface, QStringLiteral("Lock"), this, SLOT(sessionLocked()));
    system.connect(kLogin, sessionPath_, kSessionInterface, QStringLiteral("Unlock"), this, SLOT(sessionUnlocked()));
    system.connect(kLogin, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
                   SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    askSessionProperty(QStringLiteral("LockedHint"));
    askSessionProperty(QStringLiteral("Active"));
}

void DBusSessionState::askSessionProperty(const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(kLogin, sessionPath_, kProperties, QStringLiteral("Get"));
    get << kSessionInterface << name;
    // Any name other than LockedHint is handled as Active, whose meaning is inverted: Active false
    // sets sessionInactive_.
    const bool locked = name == QStringLiteral("LockedHint");
    ask(systemBusName_, get, [this, locked](const QVariant& value) {
        if (locked && !lockedHintHeard_) update(sessionLockedHint_, value.toBool());
        if (!locked && !activeHeard_) update(sessionInactive_, !value.toBool());
    });
}

bool DBusSessionState::isLocked() { return screenSaverActive_ || sessionLockedHint_ || sessionInactive_; }

// An empty probe counts as awake.
bool DBusSessionState::isAsleep() { return displayAsleep_ && displayAsleep_(); }

// `flag` has to be one of the three that isLocked() reads, or no change is seen. If the screen
// saver is already active when LockedHint turns true, the state was and stays locked, so nothing
// is emitted. The flag is written before the signal, so a receiver that calls isLocked() gets the
// new state.
void DBusSessionState::update(bool& flag, bool value) {
    const bool wasLocked = isLocked();
    flag = value;
    if (isLocked() != wasLocked) callGuarded([this] { emit events_.sessionChanged(); });
}

void DBusSessionState::screenSaverActiveChanged(bool active) {
    screenSaverHeard_ = true;
    update(screenSaverActive_, active);
}

// The Lock and Unlock signals write the same flag as the LockedHint property, so whichever is
// heard last decides, and a repeat of the same value raises nothing.
void DBusSessionState::sessionLocked() {
    lockedHintHeard_ = true;
    update(sessionLockedHint_, true);
}

void DBusSessionState::sessionUnlocked() {
    lockedHintHeard_ = true;
    update(sessionLockedHint_, false);
}

void DBusSessionState::sessionPropertiesChanged(const QString& interface, const QVariantMap& changedProperties,
                                                const QStringList&) {
    // The subscription is to the Properties interface, which reports for every interface of the
    // object; the first argument tells which one changed.
    if (interface != kSessionInterface) return;
    if (changedProperties.contains(QStringLiteral("LockedHint"))) {
        lockedHintHeard_ = true;
        update(sessionLockedHint_, changedProperties.value(QStringLiteral("LockedHint")).toBool());
    }
    // Absent keys must be skipped: a missing Active would read as false and wrongly mark the
    // session inactive.
    if (changedProperties.contains(QStringLiteral("Active"))) {
        activeHeard_ = true;
        update(sessionInactive_, !changedProperties.value(QStringLiteral("Active")).toBool());
    }
}

}  // namespace pelto::platform
