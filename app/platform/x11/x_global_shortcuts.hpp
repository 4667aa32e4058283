#pragma once

#include <X11/Xlib.h>

#include <array>
#include <map>
#include <string>

#include "app/platform/global_shortcuts.hpp"
#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform {
class PlatformEvents;
}

namespace pelto::platform::x11 {

// Shortcuts grabbed on the root window. NumLock and CapsLock are modifiers to X,
// so each combination is grabbed four times, once per lock state; a grab that
// another program already holds makes the whole binding fail. A changed
// keyboard mapping moves the grabs to wherever the keys now are. A release is
// posted as shortcutReleased.
class XGlobalShortcuts : public GlobalShortcuts {
public:
    XGlobalShortcuts(XConnection& connection, PlatformEvents& events);
    ~XGlobalShortcuts() override;

    bool bind(std::string_view name, const KeyCombination& keys) override;
    void unbind(std::string_view name) override;
    bool isBound(std::string_view name) const override;

private:
    struct Binding {
        KeyCombination keys;
        KeyCode code = 0;
        unsigned mask = 0;
        unsigned numLock = 0;  // the modifier NumLock was when grabbed
        bool pressed = false;
    };

    void onEvent(XEvent& event);
    unsigned maskFor(KeySym modifierKey) const;
    void ungrab(const Binding& binding);
    // Finds the keys' keycode and modifiers on the current keyboard and grabs them.
    bool grab(Binding& binding);
    void keyboardChanged();

    XConnection& connection_;
    PlatformEvents& events_;
    int listenerId_ = 0;
    std::map<std::string, Binding, std::less<>> bindings_;
};

// The four lock states a grab must cover, for a NumLock modifier mask.
std::array<unsigned, 4> lockVariants(unsigned numLockMask);

}  // namespace pelto::platform::x11
