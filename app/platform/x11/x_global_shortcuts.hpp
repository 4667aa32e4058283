#pragma once

#include <X11/Xlib.h>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "app/platform/global_shortcuts.hpp"
#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform::x11 {

// Shortcuts grabbed on the root window. NumLock and CapsLock are modifiers to X,
// so each combination is grabbed four times, once per lock state; a grab that
// another program already holds makes the whole binding fail. A changed
// keyboard mapping moves the grabs to wherever the keys now are.
class XGlobalShortcuts : public GlobalShortcuts {
public:
    explicit XGlobalShortcuts(XConnection& connection);
    ~XGlobalShortcuts() override;

    bool bind(std::string_view name, const KeyCombination& keys, std::function<void()> onRelease) override;
    void unbind(std::string_view name) override;
    bool isBound(std::string_view name) const override;

private:
    struct Binding {
        KeyCombination keys;
        KeyCode code = 0;
        unsigned mask = 0;
        unsigned numLock = 0;  // the modifier NumLock was when grabbed
        std::function<void()> onRelease;
        bool pressed = false;
    };

    void onEvent(XEvent& event);
    unsigned maskFor(KeySym modifierKey) const;
    void ungrab(const Binding& binding);
    // Finds the keys' keycode and modifiers on the current keyboard and grabs them.
    bool grab(Binding& binding);
    void keyboardChanged();

    XConnection& connection_;
    int listenerId_ = 0;
    std::map<std::string, Binding, std::less<>> bindings_;
};

// The four lock states a grab must cover, for a NumLock modifier mask.
std::array<unsigned, 4> lockVariants(unsigned numLockMask);

}  // namespace pelto::platform::x11
