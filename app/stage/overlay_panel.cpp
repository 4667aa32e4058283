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
    onDown(globalPoint(event->position()));
}

void MouseView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's name for the second press of a double click; counted like any.
    mousePressEvent(event);
}

void MouseView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    onDrag(globalPoint(event->position()));
}

void MouseView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    onUp(clickCount_);
}

void MouseView::wheelEvent(QWheelEvent* event) { onScroll(globalPoint(event->position())); }

OverlayPanel::OverlayPanel(platform::OverlayWindowSystem& system)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      system_(system),
      mouseView_(new MouseView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    mouseView_->toGlobal = [this](QPointF root) { return space_.toGlobal(Point{root.x(), root.y()}); };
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
    setGeometry(geometry);
    mouseView_->setGeometry(0, 0, geometry.width(), geometry.height());
}

void OverlayPanel::orderFront() {
    if (!prepared_) {
        // The hints must be on the window before the window manager sees it.
        const auto id = static_cast<platform::OverlayWindowSystem::WindowId>(winId());
        system_.prepare(id);
        system_.setInputRegion(id, {});
        if (shape_) system_.setBoundingRegion(id, *shape_);
        prepared_ = true;
    }
    if (isVisible()) return;
    show();
    const auto id = static_cast<platform::OverlayWindowSystem::WindowId>(winId());
    system_.placeOnAllDesktops(id);
    // The window manager may have given the window a new input shape on map.
    system_.setInputRegion(id, ignoresMouseEvents_ ? std::vector<platform::PixelRect>{}
                                                   : std::vector<platform::PixelRect>{{0, 0, pixelSize_.width(), pixelSize_.height()}});
}

void OverlayPanel::orderOut() {
    if (isVisible()) hide();
}

void OverlayPanel::setIgnoresMouseEvents(bool ignores) {
    if (ignores == ignoresMouseEvents_) return;
    ignoresMouseEvents_ = ignores;
    if (!prepared_) return;
    const auto id = static_cast<platform::OverlayWindowSystem::WindowId>(winId());
    system_.setInputRegion(id, ignores ? std::vector<platform::PixelRect>{}
                                       : std::vector<platform::PixelRect>{{0, 0, pixelSize_.width(), pixelSize_.height()}});
}

void OverlayPanel::setShape(const std::optional<std::vector<platform::PixelRect>>& shape) {
    if (shape_ && *shape_ == shape) return;
    shape_ = shape;
    if (!prepared_) return;
    system_.setBoundingRegion(static_cast<platform::OverlayWindowSystem::WindowId>(winId()), shape);
}

}  // namespace pelto::stage
