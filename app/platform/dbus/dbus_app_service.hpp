#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace pelto::platform {

// The running Pelto on the session bus, as org.pelto.Pelto, so that starting
// Pelto again brings the running one forward instead of doing nothing visible.
class AppBusService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pelto.Pelto")

public:
    // Takes the name; `present` runs on the main thread whenever another start
    // asks. Without a session bus, or with the name taken, nobody can ask:
    // isRegistered() says so and error() says why.
    explicit AppBusService(std::function<void()> present, QObject* parent = nullptr);
    ~AppBusService() override;

    bool isRegistered() const { return registered_; }
    const QString& error() const { return error_; }

public slots:
    // What a second start calls.
    Q_SCRIPTABLE void Present();

private:
    std::function<void()> present_;
    bool registered_ = false;
    QString error_;
};

// Asks the Pelto that holds org.pelto.Pelto to come forward, waiting at most
// `timeout` for its answer. None when it answered; otherwise why not, in words
// for the user. Needs a QCoreApplication.
std::optional<std::string> askRunningToPresent(std::chrono::milliseconds timeout);

}  // namespace pelto::platform
