#pragma once

#include <functional>

namespace pelto::platform {

// Runs the work and logs whatever it throws, so that a failing receiver never
// unwinds through Xlib or Qt's event loop and the events after it still come.
void callGuarded(const std::function<void()>& work) noexcept;

}  // namespace pelto::platform
