#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/clock.hpp"
#include "app/base/settings_store.hpp"
#include "app/base/timer_handle.hpp"
#include "app/platform/mouse_event.hpp"
#include "app/platform/overlay_window.hpp"
#include "app/platform/platform.hpp"
#include "core/base/geometry.hpp"
#include "core/shelf/shelf.hpp"

namespace pelto::holding_box {

class ShelfView;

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

// What the box uses of the world outside it; the owner keeps each alive for
// as long as the box lives.
struct ShelfServices {
    // The screens, and the drag pasteboard whose change count tells of new drags.
    platform::Platform& platform;
    // Where the panel goes in root coordinates, and on every desktop.
    platform::OverlayWindowSystem& windows;
    // Paces the looks at the drag pasteboard.
    const Clock& clock;
    // Where the box remembers that it has introduced itself.
    SettingsStore& defaults;
};

// The holding box at the end of the first pet's floor: the items, the small
// always-on-top panel that shows them, and the drag watching that brings the
// box beside the pointer when the user starts dragging files or links anywhere
// on screen. The stage owns it, tells it where home is, hears of deposits and
// feeds it the global mouse events; the application model hears of its
// changes and reads its state; the menu opens and empties it.
class ShelfController : public QObject {
    Q_OBJECT

public:
    using Item = Shelf::Item;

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

    // The setting that records that the long first-deposit caption was shown.
    static constexpr const char* kIntroducedKey = "shelfIntroduced";

    explicit ShelfController(ShelfServices services, QObject* parent = nullptr);
    ~ShelfController() override;

    std::function<std::optional<Placement>()> home = [] { return std::optional<Placement>(); };
    // Seconds an animated move takes.
    double glide = 0.35;
    std::optional<MonitorToken> monitor;

    const Shelf& shelf() const { return shelf_; }
    // Opened from the menu: stays open while empty.
    bool isPinned() const { return isPinned_; }
    // Whether a drag of files or links is being followed.
    const DragWatcher& watcher() const { return watcher_; }

    // Home, or the main screen's bottom-right corner when the stage gives none.
    Placement placement() const;

    // Keeps the items not yet in the box, shows the box at home with a
    // caption and reports the deposit; nothing new changes nothing.
    void deposit(const std::vector<Item>& items);
    // Empties and closes an open or filled box; opens an empty one, unless a
    // drag is being followed (then the box shows for the drag only).
    void toggleHoldingBox();
    // The view's "Hide Box": the box is no longer pinned open and goes away,
    // unless items or a followed drag keep it.
    void hideBox();
    // Items left the box; a pinned box stays open.
    void takeOut(const std::vector<Item>& items);
    // The global mouse monitor's handler: one left-up or left-dragged event
    // from anywhere on screen.
    void handleMonitorEvent(const platform::MouseEvent& event);
    // A new drag's types became known: the box looks at it at once, beside the
    // pointer where it is now, as a hand that dragged quickly and then held
    // still sends no further motion to look on.
    void handleDragStarted(Point pointer);
    // Removes the global mouse monitor for good; drops still work.
    void stopWatching();
    // Moves the box to its home, gliding when asked and already shown.
    void reposition(bool animated);

    // The box's window, and its frame in the global space.
    QWidget& panel() { return *panel_; }
    const QWidget& panel() const { return *panel_; }
    bool isPanelVisible() const { return panel_->isVisible(); }
    const Rect& panelFrame() const { return panelFrame_; }
    // The box picture's rectangle as the last move placed it.
    const Rect& boxFrame() const { return boxFrame_; }
    ShelfView& view() { return *view_; }
    const ShelfView& view() const { return *view_; }

signals:
    // After every refresh: the box's open state or item count may have changed.
    void changed();
    // After a deposit, with the x of the box's home.
    void deposited(double homeX);

private:
    void refresh();
    void handleDragEvent(const platform::MouseEvent& event);
    void lookAtDrag(Point mouse);
    void followDrag(long changeCount, platform::DragPasteboard& pasteboard, Point mouse);
    void settleAfterDrag();
    void showCaption(const std::string& text, double seconds);
    void clearCaption();
    void moveBox(const Rect& box, const Rect& within, bool animated);
    void setPanelFrame(const Rect& frame);
    void orderFront();

    ShelfServices services_;
    Shelf shelf_;
    std::unique_ptr<QWidget> panel_;
    ShelfView* view_ = nullptr;
    bool isPinned_ = false;
    DragWatcher watcher_;
    // Media-clock seconds of the last look at the drag pasteboard.
    double lastLook_ = 0;
    TimerHandle captionTimer_;
    TimerHandle glideTimer_;
    // The wait after a followed drag's release; a new drag cancels it.
    TimerHandle settleTimer_;
    bool prepared_ = false;
    Rect panelFrame_;
    Rect boxFrame_;
};

}  // namespace pelto::holding_box
