#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelto::platform {

// Why Pelto cannot run on the X display that `display` (DISPLAY's value, null
// when unset) names, in words a user can act on; none when the display opens.
// Asked before any toolkit starts, so that a missing or unreachable display
// ends the program with this message instead of a toolkit abort.
std::optional<std::string> displayProblem(const char* display);

// The message for a display that is unset (empty) or could not be opened.
std::string displayProblemText(std::string_view display);

}  // namespace pelto::platform
