#include "app/stage/overlay_panel.hpp"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

namespace pelto::stage {

MouseView::MouseView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
}


void MouseView::place(QPointF rootOrigin, double pixelRatio) {
    rootOrigin_ = rootOrigin;
    pixelRatio_ = pixelRatio;
}

void MouseView::updatePixels(const QRect& pixels) {
    const double f = pixelRatio_;
    update(QRectF(pixels.x() / f, pixels.y() / f, pixels.width() / f, pixels.height() / f).toAlignedRect());
}

Point MouseView::globalPoint(QPointF local) const { return toGlobal(rootOrigin_ + local * pixelRatio_); }

void MouseView::paintEvent(QPaintEvent* event) {
    beforePaint();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const double f = pixelRatio_;
    const QRect logical = event->rect();
    painter.scale(1 / f, 1 / f);
    paintStage(painter, QRectF(logical.x() * f, logical.y() * f, logical.width() * f, logical.height() * f).toAlignedRect());
}

void MouseView::countPress(QMouseEvent* event) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF at = event->globalPosition();
    const qint64 time = static_cast<qint64>(event->timestamp());
    const bool repeated = clickCount_ > 0 && time - lastPressTime_ <= hints->mouseDoubleClickInterval() &&
                          QLineF(at, lastPress_).length() <= hints->mouseDoubleClickDistance();
    clickCount_ = repeated ? clickCount_ + 1 : 1;
    lastPress_ = at;
    lastPressTime_ = time;
}

void MouseView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    countPress(event);
    emit pressed(globalPoint(event->position()));
}

void MouseView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's name for the second press of a double click; counted like any.
    mousePressEvent(event);
}

void MouseView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    emit dragged(globalPoint(event->position()));
}

void MouseView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    emit released(clickCount_);
}

void MouseView::wheelEvent(QWheelEvent* event) { emit scrolled(globalPoint(event->position())); }

// The window bypasses the window manager. A manager that frames it may not
// give the frame the window's input region (some give the frame a full-size
// input shape of its own), and then the frame takes every click meant for the
// windows beneath. Without a frame the X server routes clicks by our region
// alone, on any manager; the price is that nobody stacks the window, so the
// overlay system raises it again whenever a managed window comes up over it.
// Unmanaged, it is also on every desktop and in no taskbar or window switcher.
OverlayPanel::OverlayPanel(platform::OverlayWindowSystem& system)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      system_(system),
      mouseView_(new MouseView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The X server routes a click by the pixel under the pointer, so the stage
    // tests that pixel's centre: its edge is shared with the pixel beside it,
    // above it in the y-up space, and floored there.
    mouseView_->toGlobal = [this](QPointF root) {
        return space_.toGlobal(Point{std::floor(root.x()) + 0.5, std::floor(root.y()) + 0.5});
    };
}

void OverlayPanel::setFrame(const Rect& frame, double pixelRatio) {
    frame_ = frame;
    space_ = system_.coordinates();
    const Rect root = space_.toRoot(frame);
    const double f = pixelRatio > 0 && std::isfinite(pixelRatio) ? pixelRatio : 1;
    // The toolkit keeps a scaled screen's top-left where it is and divides
    // the rest by its ratio; the panel covers the whole screen, so its
    // top-left is the screen's.
    const QRect geometry(static_cast<int>(std::lround(root.minX())), static_cast<int>(std::lround(root.minY())),
                         static_cast<int>(std::lround(root.width() / f)),
                         static_cast<int>(std::lround(root.height() / f)));
    mouseView_->place(QPointF(root.minX(), root.minY()), f);
    pixelSize_ = QSize(static_cast<int>(std::lround(root.width())), static_cast<int>(std::lround(root.height())));
    rootOrigin_ = geometry.topLeft();
    setGeometry(geometry);
    mouseView_->setGeometry(0, 0, geometry.width(), geometry.height());
}

OverlayPanel::~OverlayPanel() {
    if (prepared_) system_.keepOnTop(windowId(), false);
}

platform::OverlayWindowSystem::WindowId OverlayPanel::windowId() {
    return static_cast<platform::OverlayWindowSystem::WindowId>(winId());
}

void OverlayPanel::orderFront() {
    if (!prepared_) {
        // The hints must be on the window before the window manager sees it.
        system_.prepare(windowId());
        sendInputRegion();
        if (shape_) system_.setBoundingRegion(windowId(), *shape_);
        prepared_ = true;
    }
    if (isVisible()) return;
    show();
    system_.keepOnTop(windowId(), true);
    // The toolkit may set a shape of its own when it maps the window.
    sentRegion_.reset();
    sendInputRegion();
}

void OverlayPanel::orderOut() {
    if (!isVisible()) return;
    system_.keepOnTop(windowId(), false);
    hide();
}

void OverlayPanel::setInputRegion(std::vector<platform::PixelRect> region) {
    if (region == inputRegion_) return;
    inputRegion_ = std::move(region);
    if (prepared_) sendInputRegion();
}

void OverlayPanel::setHoldsPointer(bool holds) {
    if (holds == holdsPointer_) return;
    holdsPointer_ = holds;
    if (prepared_) sendInputRegion();
}

void OverlayPanel::sendInputRegion() {
    std::vector<platform::PixelRect> region =
        holdsPointer_ ? std::vector<platform::PixelRect>{{0, 0, pixelSize_.width(), pixelSize_.height()}} : inputRegion_;
    if (sentRegion_ && *sentRegion_ == region) return;
    system_.setInputRegion(windowId(), region);
    sentRegion_ = std::move(region);
}

bool OverlayPanel::ignoresMouseEvents(Point point) const {
    // A held press has the pointer wherever it goes.
    if (holdsPointer_) return false;
    const Point root = space_.toRoot(point);
    const int x = static_cast<int>(std::floor(root.x)) - rootOrigin_.x();
    const int y = static_cast<int>(std::floor(root.y)) - rootOrigin_.y();
    for (const platform::PixelRect& r : inputRegion_) {
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return false;
    }
    return true;
}

void OverlayPanel::setShape(const std::optional<std::vector<platform::PixelRect>>& shape) {
    if (shape_ && *shape_ == shape) return;
    shape_ = shape;
    if (!prepared_) return;
    system_.setBoundingRegion(windowId(), shape);
}

}  // namespace pelto::stage
