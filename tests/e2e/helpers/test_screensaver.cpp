// pelto-test-screensaver: plays the freedesktop screen saver on the session bus
// for the end-to-end tests. Starts inactive, or active with --active; each line
// "active" or "inactive" on standard input changes the state and emits
// ActiveChanged. With --stall it keeps GetActive calls unanswered until the
// line "answer". Prints "ready" once it owns its name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Answers GetActive from a single flag that commands on standard input change, all within one Qt
// event loop. The bus hands calls to the virtual object, which replies at once or keeps them in a
// list; the socket notifier in main cuts the input into lines and calls the object to flip the
// flag or release the list. End of input ends the program.
const QString kName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

class ScreenSaver : public QDBusVirtualObject {
public:
    bool active = false;
    bool stalls = false;
    std::vector<QDBusMessage> held;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false leaves the call unhandled. A GetActive call that names no interface is
        // declined too.
        if (message.interface() != kName || message.member() != QStringLiteral("GetActive")) return false;
        if (stalls) {
            // No reply goes out now; the stored message keeps the caller and serial that
            // createReply needs later.
            message.setDelayedReply(true);
            held.push_back(message);
        } else {
            connection.send(message.createReply(QVariant(active)));
        }
        return true;
    }

    // Replies carry the state at the time of answering: a call held while inactive and released
    // after "active" gets true. Stalling stays on, so later calls are held again.
    void answerHeld() {
        for (const QDBusMessage& message : held) QDBusConnection::sessionBus().send(message.createReply(QVariant(active)));
        held.clear();
    }

    void set(bool value) {
        // Changed before the signal goes out, so a listener that asks back gets the new value.
        active = value;
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kName, QStringLiteral("ActiveChanged"));
        signal << value;
        QDBusConnection::sessionBus().send(signal);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ScreenSaver saver;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--active") == 0) saver.active = true;
        if (std::strcmp(argv[i], "--stall") == 0) saver.stalls = true;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object goes first, so whoever sees the name appear finds it in place.
    if (!bus.registerVirtualObject(kPath, &saver) || !bus.registerService(kName)) {
        std::fputs("pelto-test-screensaver: cannot take the name\n", stderr);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[256];
        // Reads the descriptor directly, since buffered input could hold back lines the notifier
        // would not report again.
        const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(chunk, static_cast<std::size_t>(n));
        // One read may bring several lines or part of one: "active\nina" handles "active" and
        // keeps "ina" for the next read.
        for (auto newline = pending.find('\n'); newline != std::string::npos; newline = pending.find('\n')) {
            const std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            if (line == "active" || line == "inactive") {
                saver.set(line == "active");
                std::puts(line.c_str());
                std::fflush(stdout);
            } else if (line == "answer") {
                saver.answerHeld();
                std::puts("answered");
                std::fflush(stdout);
            }
        }
    });
    return app.exec();
}
