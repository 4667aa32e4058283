#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace pelto::shell {

// Turns SIGTERM and SIGINT (a logout, a Ctrl+C) into one quit request on the
// main thread, so a signal takes the same way out as "Quit Pelto". The handler
// only writes a byte to a pipe; a second signal, while the first is still being
// answered, ends the process at once. One per process.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(std::function<void()> onQuitRequest, QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    void drain();

    std::function<void()> onQuitRequest_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pelto::shell
