#include "app/platform/dbus/dbus_app_service.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

namespace pelto::platform {
namespace {

const QString kService = QStringLiteral("org.pelto.Pelto");
const QString kPath = QStringLiteral("/org/pelto/Pelto");
const QString kInterface = QStringLiteral("org.pelto.Pelto");

}  // namespace

AppBusService::AppBusService(std::function<void()> present, QObject* parent)
    : QObject(parent), present_(std::move(present)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error_ = bus.lastError().message();
        return;
    }
    if (!bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots)) {
        error_ = QStringLiteral("the object path %1 is taken").arg(kPath);
        return;
    }
    // Never queued behind another owner: a second Pelto on this bus (another
    // display) keeps its own way back through its own tray or pets.
    if (!bus.registerService(kService)) {
        error_ = bus.lastError().message();
        bus.unregisterObject(kPath);
        return;
    }
    registered_ = true;
}

AppBusService::~AppBusService() {
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(kService);
    bus.unregisterObject(kPath);
}

void AppBusService::Present() {
    if (present_) present_();
}

std::optional<std::string> askRunningToPresent(std::chrono::milliseconds timeout) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return "The running Pelto cannot be reached: no session bus (" + bus.lastError().message().toStdString() + ")";
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Present"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(timeout.count()));
    if (reply.type() != QDBusMessage::ErrorMessage) return std::nullopt;
    if (reply.errorName() == QDBusError::errorString(QDBusError::NoReply) ||
        reply.errorName() == QDBusError::errorString(QDBusError::Timeout)) {
        const double seconds = static_cast<double>(timeout.count()) / 1000.0;
        return "The running Pelto did not answer within " + QString::number(seconds).toStdString() + " s";
    }
    return "The running Pelto cannot be reached: " + reply.errorMessage().toStdString();
}

}  // namespace pelto::platform
