/*
 * Starts a separate D-Bus daemon, puts a fake settings portal on it and points the real
 * AppearancePortal at that address, so the desktop's own settings play no part. The order matters:
 * the bus has to be up before the fake connects, and the fake's values are set before the client
 * reads them. Later changes reach the client through the SettingChanged signal.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>

#include "app/platform/dbus/appearance_portal.hpp"

namespace pelto::platform {
namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// A private session bus of its own, stopped with the test.
class PrivateBus {
public:
    PrivateBus() {
        // Without forking, the daemon stays the direct child that the destructor kills. It prints
        // its address as a line on standard output; if it fails to start or prints nothing in
        // time, address_ stays empty and the test stops there.
        daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
        if (daemon_.waitForStarted(10000) && daemon_.waitForReadyRead(10000)) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        daemon_.kill();
        // Waits for the killed process to end, so that QProcess is not destroyed while it still
        // runs.
        daemon_.waitForFinished(10000);
    }
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// The desktop's settings portal as the test sets it; answers Read the way older
// portals do, with the value wrapped twice.
class FakePortal : public QDBusVirtualObject {
public:
    // Qt keeps connections under their name, and the destructor disconnects by the same one, so
    // two fakes at once would share a connection.
    explicit FakePortal(const QString& address)
        : connection_(QDBusConnection::connectToBus(address, QStringLiteral("fake-portal"))) {
        connection_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
        connection_.registerVirtualObject(kPath, this);
    }
    ~FakePortal() override { QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal")); }

    // Keyed by group and key joined with a slash. Writing here directly sends no signal; change()
    // does both.
    QVariantMap values;

    void change(const QString& group, const QString& key, const QVariant& value) {
        values[group + "/" + key] = value;
        auto signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        // Wrapped once, so the argument travels as a D-Bus variant and not as a bare number.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        connection_.send(signal);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false leaves the message unhandled, so Qt answers it instead.
        if (message.interface() != kInterface || message.member() != QStringLiteral("Read")) return false;
        const auto arguments = message.arguments();
        // value() gives an empty variant for a missing argument, so a short call ends in the
        // NotFound reply below.
        const QString name = arguments.value(0).toString() + "/" + arguments.value(1).toString();
        if (!values.contains(name)) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), name));
            return true;
        }
        // For a scheme of 1 the reply is a variant holding a variant holding the unsigned 1, and
        // the client has to open both.
        const QVariant inner = QVariant::fromValue(QDBusVariant(values.value(name)));
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(inner))));
        return true;
    }

private:
    QDBusConnection connection_;
};

TEST(AppearancePortal, ReadsTheSchemeAndMotionAndFollowsChanges) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    FakePortal fake(bus.address());
    fake.values["org.freedesktop.appearance/color-scheme"] = QVariant::fromValue(1u);
    fake.values["org.gnome.desktop.interface/enable-animations"] = false;

    AppearancePortal portal(bus.address());
    QSignalSpy changed(&portal, &AppearancePortal::changed);
    // Waits until both values are present; an animation setting of false counts as present. The
    // signal may come once or once per value, hence the loop. wait() also turns the event loop of
    // the thread the fake lives in, and after 30 seconds without a signal the checks below fail.
    while (!(portal.colorScheme() && portal.animationsEnabled()) && changed.wait(30000)) {
    }
    EXPECT_EQ(portal.colorScheme(), 1u);
    EXPECT_EQ(portal.animationsEnabled(), false);

    // The number is unsigned, as is the 1 above, so it keeps the same D-Bus type in the reply and
    // in the signal.
    fake.change("org.freedesktop.appearance", "color-scheme", QVariant::fromValue(2u));
    while (portal.colorScheme() != 2u && changed.wait(30000)) {
    }
    EXPECT_EQ(portal.colorScheme(), 2u);
}

}  // namespace
}  // namespace pelto::platform
