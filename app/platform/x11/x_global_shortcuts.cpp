// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include "app/platform/platform_events.hpp"

#include "app/platform/x11/x_global_shortcuts.hpp"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cctype>

namespace pelto::platform::x11 {

std::array<unsigned, 4> lockVariants(unsigned numLockMask) {
    return {0u, static_cast<unsigned>(LockMask), numLockMask, numLockMask | static_cast<unsigned>(LockMask)};
}

XGlobalShortcuts::XGlobalShortcuts(XConnection& connection, PlatformEvents& events)
    : connection_(connection), events_(events) {
    // Without this a held key repeats as release/press pairs, and the shortcut
    // would fire many times while held.
    XkbSetDetectableAutoRepeat(connection_.display(), True, nullptr);
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
}

XGlobalShortcuts::~XGlobalShortcuts() {
    for (const auto& [name, binding] : bindings_) ungrab(binding);
    XFlush(connection_.display());
    connection_.removeListener(listenerId_);
}

unsigned XGlobalShortcuts::maskFor(KeySym modifierKey) const {
    Display* display = connection_.display();
    const KeyCode code = XKeysymToKeycode(display, modifierKey);
    if (code == 0) return 0;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return 0;
    unsigned mask = 0;
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == code) {
                mask = 1u << modifier;
                break;
            }
        }
    }
    XFreeModifiermap(map);
    return mask;
}

void XGlobalShortcuts::ungrab(const Binding& binding) {
    for (unsigned variant : lockVariants(binding.numLock)) {
        XUngrabKey(connection_.display(), binding.code, binding.mask | variant, connection_.root());
    }
}

bool XGlobalShortcuts::grab(Binding& binding) {
    Display* display = connection_.display();
    const std::string& key = binding.keys.key;
    KeySym keysym = XStringToKeysym(key.c_str());
    if (keysym == NoSymbol && key.size() == 1) {
        const char lower[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(key[0]))), 0};
        keysym = XStringToKeysym(lower);
    }
    binding.code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (binding.code == 0) return false;
    const unsigned modifiers = binding.keys.modifiers;
    binding.mask = 0;
    if (modifiers & KeyCombination::control) binding.mask |= ControlMask;
    if (modifiers & KeyCombination::shift) binding.mask |= ShiftMask;
    if (modifiers & KeyCombination::alt) binding.mask |= maskFor(XK_Alt_L);
    if (modifiers & KeyCombination::super) binding.mask |= maskFor(XK_Super_L);
    binding.numLock = maskFor(XK_Num_Lock);

    ErrorTrap trap(display);
    for (unsigned variant : lockVariants(binding.numLock)) {
        XGrabKey(display, binding.code, binding.mask | variant, connection_.root(), True, GrabModeAsync,
                 GrabModeAsync);
    }
    if (trap.sync() != 0) {
        // Another program holds at least one variant: release the ones we got,
        // so the keys behave the same whatever the lock state.
        ungrab(binding);
        return false;
    }
    return true;
}

bool XGlobalShortcuts::bind(std::string_view name, const KeyCombination& keys) {
    unbind(name);
    Binding binding;
    binding.keys = keys;
    if (!grab(binding)) return false;
    bindings_.emplace(std::string(name), std::move(binding));
    return true;
}

void XGlobalShortcuts::keyboardChanged() {
    // The same keys may now sit on other keycodes or modifiers: grab them anew.
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        ungrab(it->second);
        const KeyCode before = it->second.code;
        if (grab(it->second)) {
            // A mapping change while the keys are down (another client loading
            // its keymap) must not swallow their release.
            if (it->second.code != before) it->second.pressed = false;
            ++it;
        } else {
            it = bindings_.erase(it);
        }
    }
}

void XGlobalShortcuts::unbind(std::string_view name) {
    auto found = bindings_.find(name);
    if (found == bindings_.end()) return;
    ungrab(found->second);
    XFlush(connection_.display());
    bindings_.erase(found);
}

bool XGlobalShortcuts::isBound(std::string_view name) const { return bindings_.find(name) != bindings_.end(); }

void XGlobalShortcuts::onEvent(XEvent& event) {
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request != MappingPointer) keyboardChanged();
        return;
    }
    if (event.type != KeyPress && event.type != KeyRelease) return;
    const XKeyEvent& key = event.xkey;
    for (auto& [name, binding] : bindings_) {
        if (key.keycode != binding.code) continue;
        const unsigned locks = LockMask | binding.numLock;
        if (event.type == KeyPress) {
            // While the key is held it repeats as further presses, even after the
            // modifiers are let go (some programs release them first); only a
            // fresh press decides.
            if (!binding.pressed) binding.pressed = (key.state & ~locks) == binding.mask;
        } else if (binding.pressed) {
            binding.pressed = false;
            connection_.post([events = &events_, released = QString::fromStdString(name)] {
                emit events->shortcutReleased(released);
            });
            return;
        }
    }
}

}  // namespace pelto::platform::x11
