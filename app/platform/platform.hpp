#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "app/platform/desktop.hpp"
#include "app/platform/drag_pasteboard.hpp"
#include "app/platform/global_shortcuts.hpp"
#include "app/platform/mouse_monitor.hpp"
#include "app/platform/platform_events.hpp"
#include "app/platform/session_state.hpp"

namespace pelto::platform {

// The platform services of one desktop session, and the signals they raise.
// Everything lives on the main thread and dies with this object.
class Platform {
public:
    virtual ~Platform() = default;

    virtual PlatformEvents& events() = 0;
    virtual Desktop& desktop() = 0;
    virtual SessionState& session() = 0;
    virtual GlobalShortcuts& shortcuts() = 0;
    virtual MouseMonitor& mouse() = 0;
    virtual DragPasteboard& drag() = 0;

    // A display put to sleep by power saving raises no event and can only be
    // noticed by looking again. Those looks run while watching is wanted, i.e.
    // while the pets are on screen; otherwise the layer wakes only when an
    // event arrives. Off at first.
    virtual void setWatching(bool wanted) = 0;
    virtual bool isWatching() const = 0;
};

// No X display could be opened: Pelto cannot run in this session.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlatformOptions {
    // Empty: $DISPLAY.
    std::string displayName;
    // Empty: this process's usual session bus and system bus.
    std::string sessionBusAddress;
    std::string systemBusAddress;
};

// Opens the X display and the buses and starts the event pump; needs a
// QCoreApplication. Throws NoDisplayError when no X display is reachable.
std::unique_ptr<Platform> openPlatform(const PlatformOptions& options = {});

}  // namespace pelto::platform
