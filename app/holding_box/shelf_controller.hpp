#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/mouse_event.hpp"
#include "core/base/geometry.hpp"
#include "core/shelf/shelf.hpp"

namespace pelto::holding_box {

// The global mouse monitor's hold on the box: its handlers stay connected for
// as long as the token lives.
class MonitorToken {
public:
    explicit MonitorToken(std::vector<QMetaObject::Connection> connections);
    ~MonitorToken();
    MonitorToken(MonitorToken&& other) noexcept;
    MonitorToken& operator=(MonitorToken&& other) noexcept;
    MonitorToken(const MonitorToken&) = delete;
    MonitorToken& operator=(const MonitorToken&) = delete;

private:
    void disconnectAll();
    std::vector<QMetaObject::Connection> connections_;
};

// The holding box at the end of the first pet's floor. The stage owns it,
// tells it where home is, hears of deposits and feeds it the global mouse
// events; the application model hears of its changes and reads its state.
class ShelfController : public QObject {
    Q_OBJECT

public:
    // Where the box belongs, in the global space.
    struct Placement {
        // The right end of the floor: the box's centre x, its bottom's y.
        Point floor;
        // The screen frame the box's panel stays within.
        Rect screen;
        // The first pet's sprite height; the box is sized from it.
        double spriteHeight = 0;
        // The first pet's pack style, whose box picture dresses the box.
        std::string style;

        friend bool operator==(const Placement&, const Placement&) = default;
    };

    explicit ShelfController(QObject* parent = nullptr);
    ~ShelfController() override;

    Shelf shelf;
    // Opened from the menu.
    bool isPinned = false;
    DragWatcher watcher;
    std::function<std::optional<Placement>()> home = [] { return std::optional<Placement>(); };
    // The box's open state or item count may have changed.
    std::function<void()> onChange = [] {};
    // Something was deposited; the box's home x.
    std::function<void(double)> onDeposit = [](double) {};
    std::optional<MonitorToken> monitor;

    // Home, or a corner of no screen when the stage gives none.
    Placement placement() const;
    // Moves the box's panel to its home.
    void reposition(bool animated);
    // One left-up or left-dragged event from anywhere on screen.
    void handleDragEvent(const platform::MouseEvent& event);

    const std::optional<platform::MouseEvent>& lastDragEvent() const { return lastDragEvent_; }
    // The box's window, and its frame in the global space.
    QWidget& panel() { return *panel_; }
    const QWidget& panel() const { return *panel_; }
    bool isPanelVisible() const { return panel_->isVisible(); }
    const Rect& panelFrame() const { return panelFrame_; }
    // The box picture's rectangle as the last move placed it.
    const Rect& boxFrame() const { return boxFrame_; }

private:
    void moveBox(const Rect& box, const Rect& within);

    std::unique_ptr<QWidget> panel_;
    Rect panelFrame_;
    Rect boxFrame_;
    std::optional<platform::MouseEvent> lastDragEvent_;
};

}  // namespace pelto::holding_box
