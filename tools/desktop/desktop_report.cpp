/*
 * Takes one snapshot of the screens, windows, idle times and session flags, and renders it as JSON
 * or as plain text. read() does all the asking; the other methods work from the stored values, so
 * both forms of one report agree. The first screen counts as the primary one, and its dock stands
 * for the whole desktop's dock.
 */
#include "tools/desktop/desktop_report.hpp"

#include <cinttypes>
#include <cstdio>

namespace pelto::desktop_tool {
namespace {

nlohmann::json rectJson(const Rect& r) {
    return {{"x", r.minX()}, {"y", r.minY()}, {"width", r.width()}, {"height", r.height()}};
}

// %g drops trailing zeros, so a full HD screen reads "0,0 1920x1080". Four numbers of at most 13
// characters each fit the buffer with room to spare.
std::string rectText(const Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%g,%g %gx%g", r.minX(), r.minY(), r.width(), r.height());
    return buffer;
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

// The values are asked for one after another, so they lie close together in time but are not one
// atomic reading. Neither reference is kept.
DesktopReport DesktopReport::read(platform::Desktop& desktop, platform::SessionState& session) {
    DesktopReport report;
    for (const platform::ScreenInfo& info : desktop.screens()) {
        // Dock and full-screen state are looked up by display number, and the values follow the
        // field order of Screen.
        report.screens.push_back({info, desktop.dock(info.displayNumber), desktop.isFullscreen(info.displayNumber)});
    }
    report.windows = desktop.windows();
    report.idle = desktop.userIdleSeconds();
    report.keyIdle = desktop.keyIdleSeconds();
    report.locked = session.isLocked();
    report.asleep = session.isAsleep();
    return report;
}

// Empty both when there is no screen and when the first screen has no dock; docks on other screens
// do not count.
std::optional<Rect> DesktopReport::dock() const {
    if (screens.empty()) return std::nullopt;
    return screens.front().dock;
}

bool DesktopReport::anyFullscreen() const {
    for (const Screen& screen : screens) {
        if (screen.fullscreen) return true;
    }
    return false;
}

nlohmann::json DesktopReport::toJson() const {
    nlohmann::json out;
    // Set to an array up front, so a desktop without screens gives [] and not null. The windows
    // below get the same treatment.
    out["screens"] = nlohmann::json::array();
    for (const Screen& screen : screens) {
        out["screens"].push_back({{"name", screen.info.name},
                                  {"displayNumber", screen.info.displayNumber},
                                  {"frame", rectJson(screen.info.frame)},
                                  {"visibleFrame", rectJson(screen.info.visibleFrame)},
                                  {"dock", screen.dock ? rectJson(*screen.dock) : nlohmann::json(nullptr)},
                                  {"fullscreen", screen.fullscreen}});
    }
    const auto firstDock = dock();
    out["dock"] = firstDock ? rectJson(*firstDock) : nlohmann::json(nullptr);
    out["windows"] = nlohmann::json::array();
    for (const platform::DesktopWindow& window : windows) {
        // The owner's pid and the alpha may be unknown; their keys stay in the object with null as
        // the value.
        out["windows"].push_back({{"id", window.id},
                                  {"title", window.title},
                                  {"pid", window.record.ownerPid ? nlohmann::json(*window.record.ownerPid) : nullptr},
                                  {"alpha", window.record.alpha ? nlohmann::json(*window.record.alpha) : nullptr},
                                  {"frame", rectJson(window.frame)}});
    }
    out["idle"] = idle;
    out["keyIdle"] = keyIdle;
    out["fullscreen"] = anyFullscreen();
    out["locked"] = locked;
    out["asleep"] = asleep;
    return out;
}

std::string DesktopReport::toText() const {
    std::string out = "screens (global space, y up; the first is primary):\n";
    if (screens.empty()) out += "  none\n";
    for (const Screen& screen : screens) {
        char line[160];
        std::snprintf(line, sizeof line, "  %s  number %" PRIu32 "%s\n", screen.info.name.c_str(),
                      screen.info.displayNumber, screen.fullscreen ? "  (full-screen window)" : "");
        out += line;
        out += "    frame " + rectText(screen.info.frame) + ", visible " + rectText(screen.info.visibleFrame) + "\n";
        out += "    dock " + (screen.dock ? rectText(*screen.dock) : std::string("none")) + "\n";
    }
    out += "windows, front to back:\n";
    if (windows.empty()) out += "  none\n";
    for (const platform::DesktopWindow& window : windows) {
        char line[160];
        // to_string writes six decimals, so an alpha of 0.85 becomes "0.850000" and is cut to
        // "0.85". The temporary strings behind c_str() live until the call ends.
        std::snprintf(line, sizeof line, "  0x%lx  pid %s  alpha %s  ", window.id,
                      window.record.ownerPid ? std::to_string(*window.record.ownerPid).c_str() : "-",
                      window.record.alpha ? std::to_string(*window.record.alpha).substr(0, 4).c_str() : "-");
        // The title is appended outside the fixed buffer, so its length does not matter.
        out += line + rectText(window.frame) + "  \"" + window.title + "\"\n";
    }
    char tail[200];
    std::snprintf(tail, sizeof tail, "idle %.1f s, key idle %.1f s\nfullscreen %s\nlocked %s, asleep %s\n", idle,
                  keyIdle, yesNo(anyFullscreen()), yesNo(locked), yesNo(asleep));
    return out + tail;
}

}  // namespace pelto::desktop_tool
