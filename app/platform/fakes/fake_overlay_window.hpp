/*
 * Lets a test set what the overlay window system answers and read back what was asked of it,
 * through public fields.
 */
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "app/platform/overlay_window.hpp"

namespace pelto::platform::fakes {

// Records what the stage asked of its overlay window.
class FakeOverlayWindowSystem : public OverlayWindowSystem {
public:
    CoordinateSpace space{Rect{0, 0, 1280, 800}};
    bool compositor = true;
    std::vector<WindowId> prepared;
    std::vector<WindowId> placed;
    std::vector<WindowId> keptOnTop;
    // Stays none until the first write, which tells "never set" from an empty region.
    std::optional<std::vector<PixelRect>> input;
    // None can mean no write yet or a write of none; boundingWrites and the window's entry in
    // boundingOf tell the two apart.
    std::optional<std::vector<PixelRect>> bounding;
    std::map<WindowId, std::optional<std::vector<PixelRect>>> boundingOf;
    int inputWrites = 0;
    int boundingWrites = 0;

    CoordinateSpace coordinates() override { return space; }
    void prepare(WindowId window) override { prepared.push_back(window); }
    void placeOnAllDesktops(WindowId window) override { placed.push_back(window); }
    void keepOnTop(WindowId window, bool keep) override {
        // Erasing first keeps a window from being listed twice and moves a repeated request to the
        // end.
        std::erase(keptOnTop, window);
        if (keep) keptOnTop.push_back(window);
    }
    bool hasCompositor() override { return compositor; }
    void setInputRegion(WindowId, const std::vector<PixelRect>& region) override {
        input = region;
        ++inputWrites;
    }
    void setBoundingRegion(WindowId window, const std::optional<std::vector<PixelRect>>& region) override {
        bounding = region;
        boundingOf[window] = region;
        ++boundingWrites;
    }
    // A compositing manager starts or stops.
    void switchCompositor(bool on) {
        // Set before the signal, so a receiver that asks hasCompositor() gets the new answer.
        compositor = on;
        emit compositorChanged();
    }
};

}  // namespace pelto::platform::fakes
