#pragma once

#include <functional>
#include <string_view>

namespace pelto {

// Runs the work and logs whatever it throws, so that a failing receiver never
// unwinds through Xlib or Qt's event loop and the events after it still come.
// `what` names the work in the log line.
void callGuarded(const std::function<void()>& work, std::string_view what = "a platform event handler") noexcept;

}  // namespace pelto
