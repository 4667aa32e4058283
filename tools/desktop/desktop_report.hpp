#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/platform/desktop.hpp"
#include "app/platform/session_state.hpp"

namespace pelto::desktop_tool {

// One reading of everything the stage senses.
struct DesktopReport {
    struct Screen {
        platform::ScreenInfo info;
        std::optional<Rect> dock;
        bool fullscreen = false;
    };
    std::vector<Screen> screens;
    std::vector<platform::DesktopWindow> windows;
    double idle = 0;
    double keyIdle = 0;
    bool locked = false;
    bool asleep = false;

    static DesktopReport read(platform::Desktop& desktop, platform::SessionState& session);

    // The dock of the first screen, where the pets start.
    std::optional<Rect> dock() const;
    bool anyFullscreen() const;

    nlohmann::json toJson() const;
    std::string toText() const;
};

}  // namespace pelto::desktop_tool
