#include "app/holding_box/shelf_controller.hpp"

#include <algorithm>
#include <cmath>

#include "app/base/timers.hpp"
#include "app/holding_box/shelf_view.hpp"

namespace pelto::holding_box {
namespace {

// A painted box sits a little into the floor; the built-in one stands on it.
constexpr double kPictureSink = 0.07;
// Without a home, the box stands this far in from the main screen's right edge,
// sized for a pet this high.
constexpr double kDefaultInset = 100;
constexpr double kDefaultSpriteHeight = 90;
// Frames per second of a glide.
constexpr double kGlideRate = 60;

constexpr const char* kOpenCaption = "Drag files here to keep them for later";

double easeInOut(double t) { return t * t * (3 - 2 * t); }

Rect interpolated(const Rect& from, const Rect& to, double t) {
    return Rect{from.minX() + (to.minX() - from.minX()) * t, from.minY() + (to.minY() - from.minY()) * t,
                to.width(), to.height()};
}

}  // namespace

MonitorToken::MonitorToken(std::vector<QMetaObject::Connection> connections) : connections_(std::move(connections)) {}

MonitorToken::~MonitorToken() { disconnectAll(); }

MonitorToken::MonitorToken(MonitorToken&& other) noexcept : connections_(std::move(other.connections_)) {
    other.connections_.clear();
}

MonitorToken& MonitorToken::operator=(MonitorToken&& other) noexcept {
    if (this != &other) {
        disconnectAll();
        connections_ = std::move(other.connections_);
        other.connections_.clear();
    }
    return *this;
}

void MonitorToken::disconnectAll() {
    for (const auto& connection : connections_) QObject::disconnect(connection);
    connections_.clear();
}

ShelfController::ShelfController(ShelfServices services, QObject* parent)
    : QObject(parent),
      services_(services),
      panel_(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                    Qt::WindowDoesNotAcceptFocus)),
      watcher_(services.platform.drag().changeCount()) {
    panel_->setAttribute(Qt::WA_TranslucentBackground);
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    panel_->setWindowTitle(QStringLiteral("Holding Box"));
    view_ = new ShelfView(panel_.get());
    connect(view_, &ShelfView::deposited, this, [this](const std::vector<Item>& items) { deposit(items); });
    connect(view_, &ShelfView::takenOut, this, [this](const std::vector<Item>& items) { takeOut(items); });
    connect(view_, &ShelfView::dismissed, this, &ShelfController::hideBox);
}

ShelfController::~ShelfController() {
    captionTimer_.invalidate();
    glideTimer_.invalidate();
    settleTimer_.invalidate();
}

ShelfController::Placement ShelfController::placement() const {
    if (auto placed = home()) return *placed;
    // The main screen is the one at the origin of the global space.
    const std::vector<platform::ScreenInfo> screens = services_.platform.desktop().screens();
    const auto main = std::find_if(screens.begin(), screens.end(),
                                   [](const platform::ScreenInfo& s) { return s.frame.origin == Point{0, 0}; });
    Placement fallback;
    if (main != screens.end()) {
        fallback.screen = main->visibleFrame;
    } else if (!screens.empty()) {
        fallback.screen = screens.front().visibleFrame;
    }
    fallback.floor = Point{fallback.screen.maxX() - kDefaultInset, fallback.screen.minY()};
    fallback.spriteHeight = kDefaultSpriteHeight;
    return fallback;
}

void ShelfController::deposit(const std::vector<Item>& items) {
    if (shelf_.add(items) == 0) return;
    watcher_.released();
    refresh();
    // Dropped beside the pointer, the box glides home.
    reposition(true);
    const std::size_t count = shelf_.items.size();
    std::string caption = "Kept \u00B7 " + std::to_string(count) + " item" + (count == 1 ? "" : "s");
    if (services_.defaults.boolean(kIntroducedKey).value_or(false)) {
        showCaption(caption, 2.5);
    } else {
        services_.defaults.set(kIntroducedKey, true);
        showCaption(caption + ". It waits in this corner.\nDrag it back out when you need it.", 8);
    }
    emit deposited(placement().floor.x);
}

void ShelfController::toggleHoldingBox() {
    if (isPinned_ || !shelf_.items.empty()) {
        isPinned_ = false;
        shelf_.remove(std::vector<Item>(shelf_.items));
    } else if (!watcher_.isDragging()) {
        isPinned_ = true;
    }
    refresh();
    if (isPinned_) showCaption(kOpenCaption, 5);
}

void ShelfController::hideBox() {
    isPinned_ = false;
    refresh();
}

void ShelfController::takeOut(const std::vector<Item>& items) {
    shelf_.remove(items);
    refresh();
}

void ShelfController::refresh() {
    view_->setItems(shelf_.items);
    const bool shows = isPinned_ || !shelf_.items.empty() || watcher_.isDragging();
    if (shows && !isPanelVisible()) {
        // A box that follows a drag already stands beside the pointer.
        if (!watcher_.isDragging()) reposition(false);
        orderFront();
    } else if (!shows) {
        glideTimer_.invalidate();
        panel_->hide();
    }
    emit changed();
}

void ShelfController::showCaption(const std::string& text, double seconds) {
    view_->setCaption(text);
    view_->setHover(std::nullopt);
    // A later caption cuts an earlier one short.
    captionTimer_.invalidate();
    captionTimer_ = scheduleOnce(*this, seconds, [this] { clearCaption(); });
}

void ShelfController::clearCaption() {
    view_->setCaption(std::nullopt);
    view_->setHover(std::nullopt);
}

void ShelfController::reposition(bool animated) {
    const Placement place = placement();
    view_->layoutBox(place.style, place.spriteHeight);
    const Size size = view_->boxSize();
    const double sink = view_->hasBoxPicture() ? kPictureSink : 0;
    const Rect box{place.floor.x - 0.5 * size.width, place.floor.y - sink * size.height, size.width, size.height};
    moveBox(box, place.screen, animated && glide > 0 && isPanelVisible());
}

void ShelfController::moveBox(const Rect& box, const Rect& within, bool animated) {
    const Size size{static_cast<double>(view_->width()), static_cast<double>(view_->height())};
    // Inside the screen across; a panel wider than the screen starts at its left.
    double x = box.midX() - size.width / 2;
    x = std::max(x, within.minX());
    x = std::min(x, std::max(within.minX(), within.maxX() - size.width));
    // The box stands at the panel's bottom, the caption room above it.
    const Rect target{x, box.minY(), size.width, size.height};
    const double oldInset = view_->boxMinX();
    view_->setBoxMinX(box.minX() - x);
    boxFrame_ = box;
    glideTimer_.invalidate();
    if (!animated) {
        setPanelFrame(target);
        return;
    }
    // The box first stays exactly where it is under its new inset, then glides.
    const Rect start{panelFrame_.minX() + oldInset - view_->boxMinX(), panelFrame_.minY(), size.width, size.height};
    setPanelFrame(start);
    const int frames = std::max(1, static_cast<int>(std::ceil(glide * kGlideRate)));
    int frame = 0;
    glideTimer_ = scheduleRepeating(*this, glide / frames, [this, start, target, frames, frame]() mutable {
        ++frame;
        setPanelFrame(interpolated(start, target, easeInOut(static_cast<double>(frame) / frames)));
        if (frame >= frames) glideTimer_.invalidate();
    });
}

void ShelfController::setPanelFrame(const Rect& frame) {
    panelFrame_ = frame;
    const Rect root = services_.windows.coordinates().toRoot(frame);
    panel_->setGeometry(static_cast<int>(std::lround(root.minX())), static_cast<int>(std::lround(root.minY())),
                        static_cast<int>(std::lround(root.width())), static_cast<int>(std::lround(root.height())));
    view_->setGeometry(0, 0, panel_->width(), panel_->height());
}

void ShelfController::orderFront() {
    const auto id = static_cast<platform::OverlayWindowSystem::WindowId>(panel_->winId());
    if (!prepared_) {
        // The hints must be on the window before the window manager sees it.
        services_.windows.prepare(id);
        prepared_ = true;
    }
    // Mapped afresh, a window that stays on top comes up in front.
    panel_->show();
    services_.windows.placeOnAllDesktops(id);
}

}  // namespace pelto::holding_box
