// The stage's window-list query with 30 windows open. Needs an X server with a
// window manager; run it inside the test stack:
//   scripts/x-stack run --bin build/bin -- build-release/bin/pelto-bench --benchmark_filter=WindowList
#include <benchmark/benchmark.h>

#include "app/platform/platform_events.hpp"

// After Qt: Xlib's macros (None, Bool) break its headers.
#include <X11/Xatom.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/platform/x11/x_connection.hpp"
#include "app/platform/x11/x_desktop.hpp"

namespace {

using pelto::platform::x11::XConnection;
using pelto::platform::x11::XDesktop;

constexpr std::size_t kWindows = 30;

// Thirty mapped windows of another connection, as other programs would have.
class OpenWindows {
public:
    explicit OpenWindows(XConnection& owner) : owner_(owner) {
        Display* d = owner_.display();
        const long pid = getpid();
        for (std::size_t i = 0; i < kWindows; ++i) {
            const int x = 20 + static_cast<int>(i % 10) * 110, y = 40 + static_cast<int>(i / 10) * 200;
            const ::Window w = XCreateSimpleWindow(d, owner_.root(), x, y, 300, 160, 0, 0, 0xc0c8d0);
            XChangeProperty(d, w, owner_.atoms()._NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&pid), 1);
            XMapWindow(d, w);
            windows_.push_back(w);
        }
        XSync(d, False);
    }
    ~OpenWindows() {
        for (::Window w : windows_) XDestroyWindow(owner_.display(), w);
        XSync(owner_.display(), False);
    }

private:
    XConnection& owner_;
    std::vector<::Window> windows_;
};

bool waitForWindows(XConnection& connection, XDesktop& desktop) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (desktop.windows().size() >= kWindows) {
            // Let the window manager finish decorating before measuring.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            connection.processPendingEvents();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Our reading connection beside another one that owns the thirty windows;
// skips the benchmark when there is no display or the windows never show.
struct Scene {
    std::unique_ptr<XConnection> owner = XConnection::open();
    std::unique_ptr<XConnection> connection = XConnection::open();
    std::unique_ptr<OpenWindows> windows;

    bool ready(benchmark::State& state) {
        if (!owner || !connection) {
            state.SkipWithError("no X display");
            return false;
        }
        windows = std::make_unique<OpenWindows>(*owner);
        pelto::platform::PlatformEvents events;
        XDesktop desktop(*connection, events);
        if (!waitForWindows(*connection, desktop)) {
            state.SkipWithError("the windows did not appear (is a window manager running?)");
            return false;
        }
        return true;
    }
};

// The query the stage makes at each re-sense: nothing changed since the last one.
void BM_WindowListQueryWith30Windows(benchmark::State& state) {
    Scene scene;
    if (!scene.ready(state)) return;
    pelto::platform::PlatformEvents events;
    XDesktop desktop(*scene.connection, events);
    desktop.windows();
    for (auto _ : state) benchmark::DoNotOptimize(desktop.windows());
}
BENCHMARK(BM_WindowListQueryWith30Windows)->Unit(benchmark::kMicrosecond);

// A first reading, as at start-up: every window read from the server once.
void BM_WindowListFirstReadingOf30Windows(benchmark::State& state) {
    Scene scene;
    if (!scene.ready(state)) return;
    pelto::platform::PlatformEvents events;
    for (auto _ : state) {
        XDesktop desktop(*scene.connection, events);
        benchmark::DoNotOptimize(desktop.windows());
    }
}
BENCHMARK(BM_WindowListFirstReadingOf30Windows)->Unit(benchmark::kMillisecond);

}  // namespace
