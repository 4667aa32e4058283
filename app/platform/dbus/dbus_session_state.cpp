#include "app/platform/dbus/dbus_session_state.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>
#include <QVariant>

#include <unistd.h>

namespace pelto::platform {
namespace {

constexpr int kCallTimeoutMs = 500;
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Where a bus lives, without libdbus's autolaunch: starting a bus daemon as a
// side effect of asking whether the screen is locked is not ours to do.
QString resolveAddress(const QString& given, const char* variable, const QString& fallbackSocket) {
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

std::optional<QVariant> callForValue(QDBusConnection& bus, const QDBusMessage& message) {
    if (!bus.isConnected()) return std::nullopt;
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    QVariant value = reply.arguments().first();
    if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

int nextConnectionNumber() {
    static int number = 0;
    return ++number;
}

}  // namespace

DBusSessionState::DBusSessionState(Buses buses, std::function<bool()> displayAsleep)
    : displayAsleep_(std::move(displayAsleep)) {
    const int number = nextConnectionNumber();
    sessionBusName_ = QStringLiteral("pelto-session-bus-%1").arg(number);
    systemBusName_ = QStringLiteral("pelto-system-bus-%1").arg(number);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QDBusConnection session = connectBus(
        resolveAddress(buses.sessionAddress, "DBUS_SESSION_BUS_ADDRESS", runtime.isEmpty() ? QString() : runtime + "/bus"),
        sessionBusName_);
    QDBusConnection system = connectBus(
        resolveAddress(buses.systemAddress, "DBUS_SYSTEM_BUS_ADDRESS", QStringLiteral("/var/run/dbus/system_bus_socket")),
        systemBusName_);

    if (session.isConnected()) {
        session.connect(kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("ActiveChanged"), this,
                        SLOT(screenSaverActiveChanged(bool)));
    }
    readScreenSaver();
    readSession();
}

DBusSessionState::~DBusSessionState() {
    QDBusConnection::disconnectFromBus(sessionBusName_);
    QDBusConnection::disconnectFromBus(systemBusName_);
}

void DBusSessionState::readScreenSaver() {
    QDBusConnection session(sessionBusName_);
    const auto value = callForValue(
        session, QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                QStringLiteral("GetActive")));
    screenSaverActive_ = value && value->toBool();
}

void DBusSessionState::readSession() {
    QDBusConnection system(systemBusName_);
    if (!system.isConnected()) return;
    QDBusMessage find;
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    if (!sessionId.isEmpty()) {
        find = QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                                              QStringLiteral("org.freedesktop.login1.Manager"),
                                              QStringLiteral("GetSession"));
        find << sessionId;
    } else {
        find = QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                                              QStringLiteral("org.freedesktop.login1.Manager"),
                                              QStringLiteral("GetSessionByPID"));
        find << static_cast<uint>(getpid());
    }
    const auto path = callForValue(system, find);
    if (!path || !path->canConvert<QDBusObjectPath>()) return;
    sessionPath_ = path->value<QDBusObjectPath>().path();

    system.connect(kLogin, sessionPath_, kSessionInterface, QStringLiteral("Lock"), this, SLOT(sessionLocked()));
    system.connect(kLogin, sessionPath_, kSessionInterface, QStringLiteral("Unlock"), this, SLOT(sessionUnlocked()));
    system.connect(kLogin, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
                   SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));

    auto property = [&](const char* name) {
        QDBusMessage get = QDBusMessage::createMethodCall(kLogin, sessionPath_, kProperties, QStringLiteral("Get"));
        get << kSessionInterface << QString::fromLatin1(name);
        return callForValue(system, get);
    };
    if (auto locked = property("LockedHint")) sessionLockedHint_ = locked->toBool();
    if (auto active = property("Active")) sessionInactive_ = !active->toBool();
}

bool DBusSessionState::isLocked() { return screenSaverActive_ || sessionLockedHint_ || sessionInactive_; }

bool DBusSessionState::isAsleep() { return displayAsleep_ && displayAsleep_(); }

void DBusSessionState::changed() {
    if (onChange) {
        auto handler = onChange;
        handler();
    }
}

void DBusSessionState::screenSaverActiveChanged(bool active) {
    screenSaverActive_ = active;
    changed();
}

void DBusSessionState::sessionLocked() {
    sessionLockedHint_ = true;
    changed();
}

void DBusSessionState::sessionUnlocked() {
    sessionLockedHint_ = false;
    changed();
}

void DBusSessionState::sessionPropertiesChanged(const QString& interface, const QVariantMap& changedProperties,
                                                const QStringList&) {
    if (interface != kSessionInterface) return;
    if (changedProperties.contains(QStringLiteral("LockedHint"))) {
        sessionLockedHint_ = changedProperties.value(QStringLiteral("LockedHint")).toBool();
    }
    if (changedProperties.contains(QStringLiteral("Active"))) {
        sessionInactive_ = !changedProperties.value(QStringLiteral("Active")).toBool();
    }
    changed();
}

}  // namespace pelto::platform
