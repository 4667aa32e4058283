/*
 * Keeps two desktop settings up to date from the settings portal. The constructor subscribes to
 * changes and then asks for the current values; replies and change signals both end in take(),
 * which stores what it knows and emits changed() only when a value differs. Without a connection
 * nothing is asked and both values stay unknown.
 */
#include "app/platform/dbus/appearance_portal.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace pelto::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kInterfaceSettings = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimations = QStringLiteral("enable-animations");

// Older portals wrap Read's answer in a second variant.
QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

// A name only looks up a connection opened earlier under it; the constructor does that before the
// first call here.
QDBusConnection bus(const QString& name) {
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

}  // namespace

AppearancePortal::AppearancePortal(const QString& busAddress, QObject* parent) : QObject(parent) {
    if (!busAddress.isEmpty()) {
        // The object's own address keeps the name unique among living portals, so one closing its
        // connection does not cut off another.
        busName_ = QStringLiteral("pelto-appearance-%1").arg(reinterpret_cast<quintptr>(this));
        QDBusConnection::connectToBus(busAddress, busName_);
    }
    QDBusConnection connection = bus(busName_);
    if (!connection.isConnected()) return;
    // Subscribed before asking, so a change made while the questions are under way is not missed.
    connection.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                       SLOT(settingChanged(QDBusMessage)));
    ask(kAppearance, kColorScheme);
    ask(kInterfaceSettings, kAnimations);
}

AppearancePortal::~AppearancePortal() {
    // Only a connection opened here is closed; the session bus is shared by the whole process.
    if (!busName_.isEmpty()) QDBusConnection::disconnectFromBus(busName_);
}

void AppearancePortal::ask(const QString& group, const QString& key) {
    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    message << group << key;
    // The watcher is a child and the handler is bound to this object, so an answer that comes
    // after destruction is dropped.
    auto* watcher = new QDBusPendingCallWatcher(bus(busName_).asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, group, key] {
        watcher->deleteLater();
        const QDBusPendingReply<QVariant> reply = *watcher;
        if (reply.isError()) return;  // no portal, or it does not know the key: stays unknown
        take(group, key, unwrapped(reply.value()));
    });
}

void AppearancePortal::settingChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // Any other shape is ignored before the arguments are indexed.
    if (arguments.size() != 3) return;
    take(arguments[0].toString(), arguments[1].toString(), unwrapped(arguments[2]));
}

void AppearancePortal::take(const QString& group, const QString& key, const QVariant& value) {
    if (group == kAppearance && key == kColorScheme) {
        bool ok = false;
        const unsigned scheme = value.toUInt(&ok);
        // A value that does not convert to a number sets the scheme back to unknown, and that
        // counts as a change if one was known.
        const auto next = ok ? std::optional<unsigned>(scheme) : std::nullopt;
        if (next == colorScheme_) return;
        colorScheme_ = next;
    } else if (group == kInterfaceSettings && key == kAnimations) {
        // Unlike the scheme, a value of the wrong type leaves the last known one in place.
        if (value.typeId() != QMetaType::Bool) return;
        // An unknown value equals neither true nor false, so the first answer is reported even
        // when it is false.
        if (animationsEnabled_ == value.toBool()) return;
        animationsEnabled_ = value.toBool();
    } else {
        // The portal announces other settings through the same signal; they must not reach
        // changed().
        return;
    }
    emit changed();
}

}  // namespace pelto::platform
