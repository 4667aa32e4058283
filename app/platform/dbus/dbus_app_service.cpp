#include "app/platform/dbus/dbus_app_service.hpp"

#include <dlfcn.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

namespace pelto::platform {
namespace {

const QString kService = QStringLiteral("org.pelto.Pelto");
const QString kPath = QStringLiteral("/org/pelto/Pelto");
const QString kInterface = QStringLiteral("org.pelto.Pelto");

// How much of the messages read from the bus and not yet freed the connection
// may hold: above the bus's own cap on what it queues for one connection, so
// the limit is never reached.
constexpr long kReceivedBytesLimit = 1L << 30;

// libdbus stops reading once the messages it holds pass a limit (63 MiB by
// default) and starts again as one is freed. QtDBus frees a call where it is
// delivered, on the main thread, and turning the read watch back on from there
// is lost (Qt's socket notifiers can only be switched from their own thread):
// after one large message nothing more is read, Present included. We never
// let the limit be reached. The function comes from the libdbus Qt loaded.
void keepReading(const QDBusConnection& bus) {
    using SetLimit = void (*)(void* connection, long size);
    const auto setLimit = reinterpret_cast<SetLimit>(::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    if (setLimit != nullptr && bus.internalPointer() != nullptr) setLimit(bus.internalPointer(), kReceivedBytesLimit);
}

// Who holds our name instead of us, as the bus knows them.
QString heldBy(QDBusConnectionInterface& names) {
    const QDBusReply<QString> owner = names.serviceOwner(kService);
    if (!owner.isValid()) return QStringLiteral("%1 is held by another program").arg(kService);
    QString holder = owner.value();
    const QDBusReply<uint> pid = names.servicePid(kService);
    if (pid.isValid()) holder += QStringLiteral(", process %1").arg(pid.value());
    return QStringLiteral("%1 is held by %2").arg(kService, holder);
}

}  // namespace

AppBusService::AppBusService(std::function<void()> present, QObject* parent)
    : QObject(parent), present_(std::move(present)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error_ = bus.lastError().message();
        return;
    }
    keepReading(bus);
    if (!bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots)) {
        error_ = QStringLiteral("the object path %1 is taken").arg(kPath);
        return;
    }
    // Never queued behind another owner: a second Pelto on this bus (another
    // display) keeps its own way back through its own tray or pets.
    QDBusConnectionInterface* names = bus.interface();
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> taken =
        names->registerService(kService, QDBusConnectionInterface::DontQueueService,
                               QDBusConnectionInterface::DontAllowReplacement);
    if (!taken.isValid() || taken.value() != QDBusConnectionInterface::ServiceRegistered) {
        error_ = taken.isValid() ? heldBy(*names) : taken.error().message();
        bus.unregisterObject(kPath);
        return;
    }
    registered_ = true;
}

AppBusService::~AppBusService() {
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Let go of the name without waiting for the bus's word: a quit must not
    // hang on a bus that is slow or stuck. The bus frees it at exit anyway.
    bus.interface()->asyncCall(QStringLiteral("ReleaseName"), kService);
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
