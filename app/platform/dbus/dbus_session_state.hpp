#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "app/platform/session_state.hpp"

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace pelto::platform {

class PlatformEvents;

// Lock state from logind (the session's LockedHint, or the session no longer
// being the active one) and from the freedesktop screen saver; sleep from a
// probe of the displays. Nothing here waits on a bus: the first answers are
// asked for asynchronously, and until they come the session counts as unlocked
// and awake. Each source that cannot be reached counts as unlocked. Changes
// raise sessionChanged from Qt's event loop.
class DBusSessionState : public QObject, public SessionState {
    Q_OBJECT
public:
    struct Buses {
        // Empty: the usual session or system bus of this process.
        QString sessionAddress;
        QString systemAddress;
    };

    DBusSessionState(Buses buses, PlatformEvents& events, std::function<bool()> displayAsleep);
    ~DBusSessionState() override;

    bool isLocked() override;
    bool isAsleep() override;

private slots:
    void screenSaverActiveChanged(bool active);
    void sessionLocked();
    void sessionUnlocked();
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void askScreenSaver();
    void askSession();
    void sessionFound(const QString& path);
    void askSessionProperty(const QString& name);
    // Sends the call without waiting; the answer's value, when one comes, goes
    // to the handler on the event loop.
    void ask(const QString& busName, const QDBusMessage& message, std::function<void(const QVariant&)> answered);
    void update(bool& flag, bool value);

    PlatformEvents& events_;
    QString sessionBusName_;
    QString systemBusName_;
    QString sessionPath_;
    std::function<bool()> displayAsleep_;
    bool screenSaverActive_ = false;
    bool sessionLockedHint_ = false;
    bool sessionInactive_ = false;
    // A signal newer than an answer still on its way: the answer is stale.
    bool screenSaverHeard_ = false;
    bool lockedHintHeard_ = false;
    bool activeHeard_ = false;
};

}  // namespace pelto::platform
