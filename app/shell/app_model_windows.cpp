/*
 * Passes window and quit requests to whoever was set to handle them, and works out the usable
 * screen area around the pointer.
 */
#include <algorithm>
#include <cmath>

#include "app/shell/app_model.hpp"

namespace pelto {

// Also true without an opener: launch() takes false as a missing window and starts a default cat
// instead.
bool AppModel::openWindow(shell::UtilityWindowID id, shell::OpenRequest request) {
    return !windows_ || windows_->open(id, request);
}

void AppModel::closeWindow(shell::UtilityWindowID id) {
    if (windows_) windows_->close(id);
}

std::optional<QRect> AppModel::freeAreaUnderPointer() const {
    // The toolkit's free area ignores panels on a desktop of several monitors;
    // the platform's screens are less their docks' struts.
    if (!desktop_) return std::nullopt;
    platform::Desktop& desktop = desktop_->platform.desktop();
    const std::vector<platform::ScreenInfo> screens = desktop.screens();
    if (screens.empty()) return std::nullopt;
    const Point pointer = desktop.pointerPosition();
    const auto under = std::find_if(screens.begin(), screens.end(),
                                    [&](const platform::ScreenInfo& s) { return s.frame.contains(pointer); });
    // The pointer may lie on no screen; the first then stands in, which exists because an empty
    // list has already returned.
    const platform::ScreenInfo& screen = under == screens.end() ? screens.front() : *under;
    const Rect root = desktop_->overlay.coordinates().toRoot(screen.visibleFrame);
    // Each value is rounded on its own to the nearest integer, so 1079.5 becomes 1080.
    return QRect(static_cast<int>(std::lround(root.minX())), static_cast<int>(std::lround(root.minY())),
                 static_cast<int>(std::lround(root.width())), static_cast<int>(std::lround(root.height())));
}

void AppModel::requestQuit() {
    if (quitRequest_) quitRequest_();
}

}  // namespace pelto
