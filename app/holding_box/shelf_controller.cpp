#include "app/holding_box/shelf_controller.hpp"

#include <algorithm>

#include "app/rendering/prop_art.hpp"

namespace pelto::holding_box {
namespace {

// Room above the box for its caption.
constexpr double kCaptionRoom = 44;
// The panel is never narrower than this, so a caption fits beside a small box.
constexpr double kMinimumPanelWidth = 300;
// A painted box sits a little into the floor; the built-in one stands on it.
constexpr double kPictureSink = 0.07;

// The box picture's size for a style and a sprite height: the style's own
// picture, else the built-in box.
Size boxSize(const std::string& style, double spriteHeight) {
    if (const auto picture = PropArt::render(PropArt::Item::box, style, spriteHeight)) {
        return {picture->width, picture->height};
    }
    const double width = std::max(60.0, spriteHeight);
    return {width, 0.8 * width};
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

ShelfController::ShelfController(QObject* parent)
    : QObject(parent),
      panel_(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                    Qt::WindowDoesNotAcceptFocus)) {
    panel_->setAttribute(Qt::WA_TranslucentBackground);
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
}

ShelfController::~ShelfController() = default;

ShelfController::Placement ShelfController::placement() const {
    if (auto placed = home()) return *placed;
    Placement fallback;
    fallback.floor = Point{fallback.screen.maxX() - 100, fallback.screen.minY()};
    fallback.spriteHeight = 90;
    return fallback;
}

void ShelfController::reposition(bool) {
    // The panel glides only while it shows; a hidden one simply moves.
    const Placement place = placement();
    const Size size = boxSize(place.style, place.spriteHeight);
    const double sink = PropArt::image(PropArt::Item::box, place.style) ? kPictureSink : 0;
    moveBox(Rect{place.floor.x - 0.5 * size.width, place.floor.y - sink * size.height, size.width, size.height},
            place.screen);
}

void ShelfController::moveBox(const Rect& box, const Rect& within) {
    const Size panelSize{std::max(box.width(), kMinimumPanelWidth), box.height() + kCaptionRoom};
    double x = box.midX() - panelSize.width / 2;
    x = std::max(x, within.minX());
    x = std::min(x, std::max(within.minX(), within.maxX() - panelSize.width));
    panelFrame_ = Rect{x, box.minY(), panelSize.width, panelSize.height};
    boxFrame_ = box;
    panel_->resize(static_cast<int>(panelSize.width), static_cast<int>(panelSize.height));
}

void ShelfController::handleDragEvent(const platform::MouseEvent& event) { lastDragEvent_ = event; }

}  // namespace pelto::holding_box
