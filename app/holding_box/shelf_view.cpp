#include "app/holding_box/shelf_view.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace pelto::holding_box {
namespace {

// A press becomes a drag once the pointer is further than this from it.
constexpr double kDragDistance = 4;
// A targeted box swells a little under the drop.
constexpr double kTargetedScale = 1.07;
// Each item of an outgoing stack sits this far from the one before, up to four steps.
constexpr double kStackStep = 4;
constexpr int kStackSteps = 4;
// The built-in box is a brown box, the badge red.
const QColor kBrown(162, 132, 94);
const QColor kBadgeRed(255, 59, 48);

}  // namespace

ShelfView::ShelfView(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    captionFont_ = font();
    captionFont_.setPixelSize(11);
    captionFont_.setWeight(QFont::Medium);
}

ShelfView::~ShelfView() = default;

void ShelfView::setItems(std::vector<Item> items) {
    items_ = std::move(items);
    shownTitles_.clear();
    for (const Slot& slot : iconSlots()) shownTitles_.push_back(shownText(items_[slot.index].title()));
    update();
}

void ShelfView::setCaption(std::optional<std::string> caption) {
    caption_ = caption ? std::optional(shownText(*caption)) : std::nullopt;
    update();
}

void ShelfView::setHover(std::optional<QPointF> hover) {
    hover_ = hover;
    update();
}

void ShelfView::setBoxMinX(double x) {
    boxMinX_ = x;
    update();
}

void ShelfView::layoutBox(const std::string& style, double spriteHeight) {
    box_ = PropArt::render(PropArt::Item::box, style, spriteHeight);
    if (box_) {
        boxSize_ = Size{box_->width, box_->height};
    } else {
        const double width = std::max(60.0, spriteHeight);
        boxSize_ = Size{width, 0.8 * width};
    }
    resize(static_cast<int>(std::ceil(std::max(boxSize_.width, kMinimumWidth))),
           static_cast<int>(std::ceil(boxSize_.height + kCaptionRoom)));
    update();
}

// ---- Drawing ----

void ShelfView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!painter.isActive()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = boxRect();

    painter.save();
    if (isTargeted_) {
        const QPointF anchor(box.center().x(), box.bottom());
        painter.translate(anchor);
        painter.scale(kTargetedScale, kTargetedScale);
        painter.translate(-anchor);
    }
    drawBox(painter);
    painter.save();
    // Icons of a painted box sink behind its front rim; the built-in box is a
    // plain shape and shows them whole.
    if (box_) painter.setClipPath(openingPath(), Qt::IntersectClip);
    for (const Slot& slot : iconSlots()) {
        const QRectF& r = slot.rect;
        icon(items_[slot.index]).paint(&painter, QRect(static_cast<int>(std::lround(r.x())), static_cast<int>(std::lround(r.y())),
                                              static_cast<int>(std::lround(r.width())),
                                              static_cast<int>(std::lround(r.height()))));
    }
    painter.restore();
    if (const auto badge = badgeRect()) drawBadge(painter, *badge);
    painter.restore();

    if (const auto text = hoverText()) drawBubble(painter, *text);
}

void ShelfView::drawBox(QPainter& painter) const {
    const QRectF box = boxRect();
    if (box_) {
        painter.drawImage(box, box_->image);
        return;
    }
    // A closed carton in one colour: a lid over a body, with a strip of tape,
    // the gaps cut out so it reads at any size.
    const double w = box.width();
    const double h = box.height();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(box.left() + 0.06 * w, box.top() + 0.3 * h, 0.88 * w, 0.7 * h), 0.05 * w, 0.05 * w);
    shape.addRoundedRect(QRectF(box.left(), box.top() + 0.06 * h, w, 0.22 * h), 0.04 * w, 0.04 * w);
    shape.setFillRule(Qt::WindingFill);
    QPainterPath cuts;
    cuts.addRect(QRectF(box.left(), box.top() + 0.28 * h, w, 0.02 * h));
    cuts.addRoundedRect(QRectF(box.left() + 0.42 * w, box.top() + 0.3 * h, 0.16 * w, 0.22 * h), 0.02 * w, 0.02 * w);
    painter.fillPath(shape.subtracted(cuts), kBrown);
}

void ShelfView::drawBadge(QPainter& painter, const QRectF& badge) const {
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(static_cast<int>(std::lround(std::max(10.0, 0.13 * boxRect().width()))));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeRed);
    painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text sits one point above the badge's bottom, centred across it.
    painter.drawText(badge.adjusted(0, 1, 0, -1), Qt::AlignCenter, QString::number(items_.size()));
}

void ShelfView::drawBubble(QPainter& painter, const std::string& text) const {
    const QRectF bubble = bubbleRect(text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(0.72 * 255))));
    painter.drawRoundedRect(bubble, 9, 9);
    painter.setPen(Qt::white);
    const QRectF inner = bubble.adjusted(8, 4, -8, -4);
    painter.save();
    painter.setClipRect(inner);
    bubbleText(text).layout->draw(&painter, inner.topLeft());
    painter.restore();
}

// ---- Drops into the box ----

bool ShelfView::acceptDrag(QDropEvent* event) {
    // The box's own items dropped back on it would only leave and return.
    if (event->source() == this) return false;
    const QMimeData* data = event->mimeData();
    if (!data || !(data->hasUrls() || data->hasText())) return false;
    // Copy when the source allows it, else a link. A move is never taken: the
    // box keeps a reference, and a source that deleted its original after a
    // "move" would lose the user's data.
    const Qt::DropActions offered = event->possibleActions();
    if (offered & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
    } else if (offered & Qt::LinkAction) {
        event->setDropAction(Qt::LinkAction);
    } else {
        return false;
    }
    return true;
}

void ShelfView::setTargeted(bool targeted) {
    isTargeted_ = targeted;
    update();
}

void ShelfView::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptDrag(event)) {
        event->ignore();
        return;
    }
    event->accept();
    setTargeted(true);
}

void ShelfView::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptDrag(event)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void ShelfView::dragLeaveEvent(QDragLeaveEvent*) { setTargeted(false); }

void ShelfView::dropEvent(QDropEvent* event) {
    // The drag ends here either way.
    setTargeted(false);
    if (!acceptDrag(event)) {
        event->ignore();
        return;
    }
    const std::vector<Item> dropped = items(*event->mimeData());
    if (dropped.empty()) {
        event->ignore();
        return;
    }
    event->accept();
    emit deposited(dropped);
}

// ---- Pointer: hover, press, drags out, menu ----

void ShelfView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (!(event->buttons() & Qt::LeftButton)) {
        setHover(at);
        return;
    }
    if (!press_ || press_->items.empty()) return;
    const QPointF moved = at - press_->at;
    if (std::hypot(moved.x(), moved.y()) <= kDragDistance) return;
    const std::vector<Item> dragged = std::move(press_->items);
    press_.reset();
    setHover(std::nullopt);
    dragOut(dragged);
}

void ShelfView::leaveEvent(QEvent*) { setHover(std::nullopt); }

void ShelfView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    if (const auto under = item(at)) {
        press_ = Press{at, {*under}};
    } else if (boxRect().contains(at)) {
        press_ = Press{at, items_};
    } else {
        press_.reset();
    }
}

void ShelfView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !press_) return;
    // A click that never became a drag opens the menu where it was pressed.
    const QPointF at = press_->at;
    press_.reset();
    menu(at).release()->popup(mapToGlobal(at.toPoint()));
}

void ShelfView::contextMenuEvent(QContextMenuEvent* event) {
    menu(event->pos()).release()->popup(event->globalPos());
    event->accept();
}

std::unique_ptr<QMenu> ShelfView::menu(QPointF at) {
    auto menu = std::make_unique<QMenu>(this);
    // A popped-up menu goes once it is closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (const auto under = itemIndex(at)) {
        QAction* remove = menu->addAction(QString::fromUtf8("Remove \u201C") + QString::fromStdString(shownTitle(*under)) +
                                          QString::fromUtf8("\u201D"));
        connect(remove, &QAction::triggered, this, [this, taken = items_[*under]] { emit takenOut({taken}); });
    }
    if (!items_.empty()) {
        connect(menu->addAction(QStringLiteral("Empty Box")), &QAction::triggered, this, [this] {
            const std::vector<Item> all = items_;
            emit takenOut(all);
        });
    } else {
        connect(menu->addAction(QStringLiteral("Hide Box")), &QAction::triggered, this, [this] { emit dismissed(); });
    }
    return menu;
}

void ShelfView::dragOut(const std::vector<Item>& items) {
    leaving_ = items;
    const double size = std::max(1.0, 0.26 * boxRect().width());
    const int steps = std::min(static_cast<int>(items.size()) - 1, kStackSteps);
    const double extent = size + kStackStep * steps;
    const qreal ratio = devicePixelRatioF();
    QPixmap stack(static_cast<int>(std::ceil(extent * ratio)), static_cast<int>(std::ceil(extent * ratio)));
    stack.setDevicePixelRatio(ratio);
    stack.fill(Qt::transparent);
    {
        QPainter painter(&stack);
        // The first item on top, the others peeking out below and to the right.
        for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
            const double offset = kStackStep * std::min(i, kStackSteps);
            icon(items[static_cast<std::size_t>(i)])
                .paint(&painter, QRect(static_cast<int>(offset), static_cast<int>(offset), static_cast<int>(size),
                                       static_cast<int>(size)));
        }
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData(items).release());
    drag->setPixmap(stack);
    drag->setHotSpot(QPoint(static_cast<int>(size / 2), static_cast<int>(size / 2)));
    const Qt::DropAction done = drag->exec(Qt::CopyAction, Qt::CopyAction);
    const std::vector<Item> left = std::move(leaving_);
    leaving_.clear();
    // The items leave as soon as another program took them, copy or not.
    if (done != Qt::IgnoreAction) emit takenOut(left);
}

}  // namespace pelto::holding_box
