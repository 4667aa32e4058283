#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "app/platform/session_state.hpp"

namespace pelto::platform {

// Lock state from logind (the session's LockedHint, or the session no longer
// being the active one) and from the freedesktop screen saver; sleep from a
// probe of the display's power state. Each source that cannot be reached
// counts as unlocked. Signals arrive through Qt's event loop.
class DBusSessionState : public QObject, public SessionState {
    Q_OBJECT
public:
    struct Buses {
        // Empty: the usual session or system bus of this process.
        QString sessionAddress;
        QString systemAddress;
    };

    DBusSessionState(Buses buses, std::function<bool()> displayAsleep);
    ~DBusSessionState() override;

    bool isLocked() override;
    bool isAsleep() override;

private slots:
    void screenSaverActiveChanged(bool active);
    void sessionLocked();
    void sessionUnlocked();
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void readScreenSaver();
    void readSession();
    void changed();

    QString sessionBusName_;
    QString systemBusName_;
    QString sessionPath_;
    std::function<bool()> displayAsleep_;
    bool screenSaverActive_ = false;
    bool sessionLockedHint_ = false;
    bool sessionInactive_ = false;
};

}  // namespace pelto::platform
