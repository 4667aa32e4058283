#pragma once

#include <string>
#include <string_view>

#include "app/platform/key_combination.hpp"

namespace pelto::platform {

// Named keyboard shortcuts that work whichever application has the focus. The
// release of a bound combination raises PlatformEvents::shortcutReleased with
// its name.
class GlobalShortcuts {
public:
    virtual ~GlobalShortcuts() = default;
    // Binds (or rebinds) the name. False when the keys cannot be had, above all
    // when another program already holds them: the name is then unbound.
    [[nodiscard]] virtual bool bind(std::string_view name, const KeyCombination& keys) = 0;
    virtual void unbind(std::string_view name) = 0;
    virtual bool isBound(std::string_view name) const = 0;
};

}  // namespace pelto::platform
