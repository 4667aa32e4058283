/*
 * Gives the store a callback that keeps at most one write waiting, each new one replacing the
 * last.
 */
#include "app/shell/settings_writes.hpp"

#include <memory>
#include <utility>

#include <QPointer>

#include "app/base/timers.hpp"

namespace pelto::shell {

void deferSettingsWrites(SettingsStore& settings, QObject& owner) {
    auto waiting = std::make_shared<TimerHandle>();
    settings.deferWrites([owner = QPointer<QObject>(&owner), waiting](double delay, std::function<void()> write) {
        // Comes before the owner check, so an immediate write also drops the waiting one.
        waiting->invalidate();
        if (!owner) {
            write();
            return;
        }
        *waiting = scheduleOnce(*owner, delay, std::move(write));
    });
}

}  // namespace pelto::shell
