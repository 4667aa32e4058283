/*
 * Words the reason an X display cannot be used; a null or empty name counts as unset and is
 * answered without probing, and any other name is tried first.
 */
#include "app/platform/display_check.hpp"

#include "app/platform/x11/x_display_probe.hpp"

namespace pelto::platform {

std::string displayProblemText(std::string_view display) {
    if (display.empty()) return "Pelto needs an X11 display: DISPLAY is not set";
    return "Pelto needs an X11 display: cannot open " + std::string(display);
}

std::optional<std::string> displayProblem(const char* display) {
    if (!display || !*display) return displayProblemText("");
    if (x11::canOpenDisplay(display)) return std::nullopt;
    return displayProblemText(display);
}

}  // namespace pelto::platform
