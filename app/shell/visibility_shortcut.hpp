#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QObject>

#include "app/base/settings_store.hpp"
#include "app/platform/global_shortcuts.hpp"
#include "app/platform/key_combination.hpp"
#include "app/platform/platform_events.hpp"
#include "pelto_app_export.hpp"

namespace pelto::shell {

// The shortcut that hides and shows the pets. Its keys are kept under the
// setting "toggleVisibility" as their readable description: absent means the
// default Ctrl+Alt+Super+H (which is never written), empty means none.
class PELTO_APP_EXPORT VisibilityShortcut : public QObject {
    Q_OBJECT

public:
    VisibilityShortcut(SettingsStore& settings, platform::GlobalShortcuts& shortcuts, platform::PlatformEvents& events,
                       QObject* parent = nullptr);

    std::optional<platform::KeyCombination> keys() const;

    // Grabs the keys for the handler, run on their release. False when another
    // program holds them; that is logged once, and the shortcut stays unbound.
    bool activate(std::function<void()> onRelease);

    // What the menu shows beside "Hide Pet": the keys while the grab holds,
    // nothing otherwise.
    std::string menuHint() const;

    // New keys from the recorder, bound at once once activated, none to clear.
    // False when another program holds them: the old keys are grabbed again and
    // nothing is stored.
    bool record(const std::optional<platform::KeyCombination>& keys);

signals:
    void changed();

private:
    bool bind(const std::optional<platform::KeyCombination>& keys);
    void store(const std::optional<platform::KeyCombination>& keys);

    SettingsStore& settings_;
    platform::GlobalShortcuts& shortcuts_;
    std::function<void()> onRelease_;
    bool reportedRefusal_ = false;
};

}  // namespace pelto::shell
