#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/platform.hpp"

// Stand-ins for the platform services, for tests of the code above them: each
// answers with what the test put in, and the test raises the events, which
// reach receivers through the same PlatformEvents signals as the real ones.
namespace pelto::platform::fakes {

class FakeDesktop : public Desktop {
public:
    explicit FakeDesktop(PlatformEvents& events) : events_(events) {}

    std::vector<ScreenInfo> screenList;
    std::vector<DesktopWindow> windowList;
    std::map<std::uint32_t, Rect> docks;
    double idle = 0;
    double keyIdle = 0;
    std::map<std::uint32_t, bool> fullscreen;
    Point pointer;
    bool followingWindows = true;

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
    void followWindows(bool follow) override { followingWindows = follow; }

    void changeScreens(std::vector<ScreenInfo> screens) {
        screenList = std::move(screens);
        emit events_.screensChanged();
    }
    // A window closes.
    void closeWindow(std::size_t index) {
        windowList.erase(windowList.begin() + static_cast<std::ptrdiff_t>(index));
        emit events_.windowGone();
    }

private:
    PlatformEvents& events_;
};

class FakeSessionState : public SessionState {
public:
    explicit FakeSessionState(PlatformEvents& events) : events_(events) {}

    bool locked = false;
    bool asleep = false;
    bool isLocked() override { return locked; }
    bool isAsleep() override { return asleep; }
    void set(bool newLocked, bool newAsleep) {
        locked = newLocked;
        asleep = newAsleep;
        emit events_.sessionChanged();
    }

private:
    PlatformEvents& events_;
};

class FakeGlobalShortcuts : public GlobalShortcuts {
public:
    explicit FakeGlobalShortcuts(PlatformEvents& events) : events_(events) {}

    // Names whose keys "another program" holds.
    std::vector<std::string> taken;
    std::map<std::string, KeyCombination, std::less<>> bound;

    bool bind(std::string_view name, const KeyCombination& keys) override {
        unbind(name);
        for (const auto& t : taken) {
            if (t == name) return false;
        }
        bound.emplace(std::string(name), keys);
        return true;
    }
    void unbind(std::string_view name) override {
        if (auto found = bound.find(name); found != bound.end()) bound.erase(found);
    }
    bool isBound(std::string_view name) const override { return bound.find(name) != bound.end(); }
    // The user releases the shortcut; nothing happens unless it is bound.
    void release(std::string_view name) {
        if (isBound(name)) emit events_.shortcutReleased(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    }

private:
    PlatformEvents& events_;
};

class FakeMouseMonitor : public MouseMonitor {
public:
    explicit FakeMouseMonitor(PlatformEvents& events) : events_(events) {}

    bool running = false;
    void start() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    // The user lets go of the left button, or moves with it held; heard only
    // while the monitor runs.
    void release(Point at) {
        if (running) emit events_.mouseReleased(at);
    }
    void drag(Point at) {
        if (running) emit events_.dragMotion(at);
    }

private:
    PlatformEvents& events_;
};

class FakeDragPasteboard : public DragPasteboard {
public:
    explicit FakeDragPasteboard(PlatformEvents& events) : events_(events) {}

    long count = 0;
    std::vector<std::string> offered;
    long changeCount() override { return count; }
    std::vector<std::string> types() override { return offered; }
    // A new drag takes the selection with these types.
    void startDrag(std::vector<std::string> types) {
        ++count;
        offered = std::move(types);
        emit events_.dragStarted(count, offered);
    }

private:
    PlatformEvents& events_;
};

// All of them behind the one Platform face the application is given.
class FakePlatform : public Platform {
public:
    PlatformEvents eventHub;
    FakeDesktop fakeDesktop{eventHub};
    FakeSessionState fakeSession{eventHub};
    FakeGlobalShortcuts fakeShortcuts{eventHub};
    FakeMouseMonitor fakeMouse{eventHub};
    FakeDragPasteboard fakeDrag{eventHub};
    bool watching = false;

    PlatformEvents& events() override { return eventHub; }
    Desktop& desktop() override { return fakeDesktop; }
    SessionState& session() override { return fakeSession; }
    GlobalShortcuts& shortcuts() override { return fakeShortcuts; }
    MouseMonitor& mouse() override { return fakeMouse; }
    DragPasteboard& drag() override { return fakeDrag; }
    void setWatching(bool wanted) override { watching = wanted; }
    bool isWatching() const override { return watching; }
};

}  // namespace pelto::platform::fakes
