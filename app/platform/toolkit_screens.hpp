#pragma once

#include <functional>
#include <string_view>

class QObject;

namespace pelto::platform {

// The device pixel ratio the toolkit gives the monitor of that name (from
// QT_SCREEN_SCALE_FACTORS, Xft.dpi and the like); without a screen of that
// name, the primary screen's; 1 without a GUI application.
double toolkitPixelRatio(std::string_view monitorName);

// Calls `changed` whenever the toolkit's screens or their ratios may have
// changed, for as long as `context` lives. Nothing without a GUI application.
void watchToolkitScreens(QObject* context, std::function<void()> changed);

}  // namespace pelto::platform
