#pragma once

#include <optional>
#include <string_view>

namespace pelto::shell {

// The windows the tray menu, launch and the diagnostic options open.
enum class UtilityWindowID { settings, picker, onboarding, about };

// The window a launch option names: "settings", "picker", "onboarding" or
// "about", exactly; none for anything else.
inline std::optional<UtilityWindowID> utilityWindowNamed(std::string_view name) {
    if (name == "settings") return UtilityWindowID::settings;
    if (name == "picker") return UtilityWindowID::picker;
    if (name == "onboarding") return UtilityWindowID::onboarding;
    if (name == "about") return UtilityWindowID::about;
    return std::nullopt;
}

// Who asks for a window: the user, through the menu or a window's button, or
// the launch option that names it.
enum class OpenRequest { user, launchOption };

// How the model opens and closes its windows without building any: the
// program's window owner answers, and the model's tests need no widgets.
class WindowOpener {
public:
    virtual ~WindowOpener() = default;
    // Shows the window, raising one already open. False when its view cannot
    // be built, so nothing shows.
    virtual bool open(UtilityWindowID id, OpenRequest request) = 0;
    // Closes the window if it is open.
    virtual void close(UtilityWindowID id) = 0;
};

}  // namespace pelto::shell
