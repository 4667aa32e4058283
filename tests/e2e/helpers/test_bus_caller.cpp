// pelto-test-bus-caller: talks to the running Pelto on the session bus the way
// a careless or hostile peer might, for the end-to-end tests.
//   --huge MIB      one call to Present carrying MIB MiB of bytes; prints
//                   "answered" or "error <name>" once the call comes back
//   --present N     N calls to Present sent at once; prints "answered <count>"
//                   once every call has come back or failed
//   --hold-name     takes org.pelto.Pelto and keeps it; prints "ready"
// Every wait ends after the --timeout in seconds (default 60).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const QString kService = QStringLiteral("org.pelto.Pelto");
const QString kPath = QStringLiteral("/org/pelto/Pelto");
const QString kInterface = QStringLiteral("org.pelto.Pelto");

QDBusMessage presentCall() {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Present"));
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    int timeoutMs = 60000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--timeout") == 0) timeoutMs = std::atoi(argv[i + 1]) * 1000;
    }
    const std::string mode = argc > 1 ? argv[1] : "";

    if (mode == "--huge" && argc > 2) {
        QDBusMessage call = presentCall();
        call << QByteArray(std::atoi(argv[2]) * 1024 * 1024, 'x');
        const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
        say(reply.type() == QDBusMessage::ErrorMessage ? "error " + reply.errorName().toStdString() : "answered");
        return 0;
    }
    if (mode == "--present" && argc > 2) {
        const int calls = std::atoi(argv[2]);
        int done = 0;
        int answered = 0;
        for (int i = 0; i < calls; ++i) {
            auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(presentCall(), timeoutMs), &application);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher* finished) {
                if (!finished->isError()) ++answered;
                finished->deleteLater();
                if (++done == calls) {
                    say("answered " + std::to_string(answered));
                    QCoreApplication::exit(0);
                }
            });
        }
        return calls > 0 ? QCoreApplication::exec() : 0;
    }
    if (mode == "--hold-name") {
        if (!bus.registerService(kService)) {
            std::fprintf(stderr, "the name is taken\n");
            return 1;
        }
        say("ready");
        return QCoreApplication::exec();
    }
    std::fprintf(stderr, "usage: %s --huge MIB | --present N | --hold-name [--timeout S]\n", argv[0]);
    return 2;
}
