#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/desktop.hpp"
#include "app/platform/drag_pasteboard.hpp"
#include "app/platform/global_shortcuts.hpp"
#include "app/platform/mouse_monitor.hpp"
#include "app/platform/session_state.hpp"

// Stand-ins for the platform services, for tests of the code above them: each
// answers with what the test put in and lets the test raise the events.
namespace pelto::platform::fakes {

class FakeDesktop : public Desktop {
public:
    std::vector<ScreenInfo> screenList;
    std::vector<DesktopWindow> windowList;
    std::map<std::uint32_t, Rect> docks;
    double idle = 0;
    double keyIdle = 0;
    std::map<std::uint32_t, bool> fullscreen;
    Point pointer;

    std::vector<ScreenInfo> screens() override { return screenList; }
    std::vector<DesktopWindow> windows() override { return windowList; }
    std::optional<Rect> dock(std::uint32_t displayNumber) override {
        auto found = docks.find(displayNumber);
        return found == docks.end() ? std::nullopt : std::optional<Rect>(found->second);
    }
    double userIdleSeconds() override { return idle; }
    double keyIdleSeconds() override { return keyIdle; }
    bool isFullscreen(std::uint32_t displayNumber) override {
        auto found = fullscreen.find(displayNumber);
        return found != fullscreen.end() && found->second;
    }
    Point pointerPosition() override { return pointer; }
    void changeScreens(std::vector<ScreenInfo> screens) {
        screenList = std::move(screens);
        if (onScreensChanged) onScreensChanged();
    }
};

class FakeSessionState : public SessionState {
public:
    bool locked = false;
    bool asleep = false;
    bool isLocked() override { return locked; }
    bool isAsleep() override { return asleep; }
    void set(bool newLocked, bool newAsleep) {
        locked = newLocked;
        asleep = newAsleep;
        if (onChange) onChange();
    }
};

class FakeGlobalShortcuts : public GlobalShortcuts {
public:
    // Names whose keys "another program" holds.
    std::vector<std::string> taken;
    std::map<std::string, std::pair<KeyCombination, std::function<void()>>, std::less<>> bound;

    bool bind(std::string_view name, const KeyCombination& keys, std::function<void()> onRelease) override {
        unbind(name);
        for (const auto& t : taken) {
            if (t == name) return false;
        }
        bound.emplace(std::string(name), std::make_pair(keys, std::move(onRelease)));
        return true;
    }
    void unbind(std::string_view name) override {
        if (auto found = bound.find(name); found != bound.end()) bound.erase(found);
    }
    bool isBound(std::string_view name) const override { return bound.find(name) != bound.end(); }
    // The user releases the shortcut.
    void release(std::string_view name) {
        if (auto found = bound.find(name); found != bound.end() && found->second.second) found->second.second();
    }
};

class FakeMouseMonitor : public MouseMonitor {
public:
    std::function<void(const MouseEvent&)> handler;
    void install(std::function<void(const MouseEvent&)> h) override { handler = std::move(h); }
    void remove() override { handler = nullptr; }
    void send(const MouseEvent& event) {
        if (handler) handler(event);
    }
};

class FakeDragPasteboard : public DragPasteboard {
public:
    long count = 0;
    std::vector<std::string> offered;
    long changeCount() override { return count; }
    std::vector<std::string> types() override { return offered; }
    // A new drag takes the selection with these types.
    void startDrag(std::vector<std::string> types) {
        ++count;
        offered = std::move(types);
        if (onDragStart) onDragStart(count, offered);
    }
};

}  // namespace pelto::platform::fakes
