#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/base/settings_store.hpp"
#include "app/holding_box/shelf_controller.hpp"
#include "app/holding_box/shelf_view.hpp"
#include "app/platform/fakes/fake_overlay_window.hpp"
#include "app/platform/fakes/fake_platform.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::holding_box::testing {

// One holding box on a fake 1280 x 800 screen whose dock takes the bottom 40
// points, at home on that floor near the right edge, with virtual time and a
// fresh settings file. Its reports are counted.
class ShelfTest : public ::testing::Test {
protected:
    ShelfTest();

    // Time passes in small steps: the clock and every timer together.
    void advance(double seconds);
    // The user starts dragging something that offers these types, and moves
    // with the button down to the point.
    void startDrag(std::vector<std::string> types, Point at);
    // Moves on with the button down, after enough time for the box to look again.
    void dragTo(Point at);
    void release(Point at);
    const std::optional<std::string>& caption() const { return box->view().caption(); }

    ManualScheduler scheduler;
    ManualClock clock;
    platform::fakes::FakePlatform platform;
    platform::fakes::FakeOverlayWindowSystem windows;
    pelto::testing::TempDir dir;
    SettingsStore settings{dir / "settings.json"};
    ShelfController::Placement home{Point{1100, 40}, Rect{0, 0, 1280, 800}, 100, ""};
    std::unique_ptr<ShelfController> box;
    std::vector<double> deposits;
    int changes = 0;
};

inline const Shelf::Item fileA = Shelf::Item::file("/home/me/a.pdf");
inline const Shelf::Item linkB = Shelf::Item::link("https://example.org/b");
inline const Shelf::Item textC = Shelf::Item::text("c");

}  // namespace pelto::holding_box::testing
