#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "app/holding_box/shelf_view.hpp"
#include "core/base/text_cut.hpp"

// Where the view's parts go: the box, the icons, the opening, the badge and
// the bubble, and what the bubble says.
namespace pelto::holding_box {
namespace {

// At most this many of the newest items show as icons.
constexpr std::size_t kShownIcons = 4;
// Icon size and the step between neighbouring icons, of the box's width.
constexpr double kIconShare = 0.26;
constexpr double kIconStep = 0.14;
// The bubble's text keeps within this height, and the bubble sits this far
// above the box.
constexpr double kBubbleTextHeight = 34;
constexpr double kBubbleGap = 2;

}  // namespace

QRectF ShelfView::boxRect() const {
    return QRectF(boxMinX_, height() - boxSize_.height, boxSize_.width, boxSize_.height);
}

std::vector<ShelfView::Slot> ShelfView::iconSlots() const {
    const QRectF box = boxRect();
    const std::size_t n = std::min(kShownIcons, items_.size());
    const double size = kIconShare * box.width();
    const double step = kIconStep * box.width();
    const double firstX = box.center().x() - ((static_cast<double>(n) - 1) * step + size) / 2;
    // The icons stand on the middle of the box and rise above it.
    const double top = box.bottom() - 0.5 * box.height() - size;
    std::vector<Slot> shown;
    for (std::size_t i = 0; i < n; ++i) {
        shown.push_back({items_.size() - n + i, QRectF(firstX + static_cast<double>(i) * step, top, size, size)});
    }
    return shown;
}

std::optional<Shelf::Item> ShelfView::item(QPointF at) const {
    if (const auto index = itemIndex(at)) return items_[*index];
    return std::nullopt;
}

QPainterPath ShelfView::openingPath() const {
    // The front rim of the open box, lowest in the middle.
    const QRectF box = boxRect();
    const auto rim = [&](double fx, double fy) { return QPointF(box.left() + fx * box.width(), box.top() + fy * box.height()); };
    const QPointF left = rim(0.135, 0.3);
    const QPointF middle = rim(0.505, 0.455);
    const QPointF right = rim(0.87, 0.285);
    QPainterPath path(QPointF(left.x(), 0));
    path.lineTo(left);
    path.lineTo(middle);
    path.lineTo(right);
    path.lineTo(QPointF(right.x(), 0));
    path.closeSubpath();
    return path;
}

std::optional<QRectF> ShelfView::badgeRect() const {
    if (items_.empty()) return std::nullopt;
    const QRectF box = boxRect();
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(static_cast<int>(std::lround(std::max(10.0, 0.13 * box.width()))));
    const QFontMetricsF metrics(font);
    const QString text = QString::number(items_.size());
    const double textWidth = metrics.horizontalAdvance(text);
    const double height = metrics.height() + 2;
    const double width = std::max(height, textWidth + 10);
    const double right = box.right() - 0.04 * box.width();
    return QRectF(right - width, box.top() + 0.1 * box.height(), width, height);
}

QTextOption ShelfView::captionOption() {
    // Lines break between words, and inside a word too long for a line.
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

const ShelfView::BubbleText& ShelfView::bubbleText(const std::string& text) const {
    const double available = width() - 20;
    if (bubble_.layout && bubble_.text == text && bubble_.width == available) return bubble_;
    QString lines = QString::fromStdString(text);
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(lines, captionFont_);
    layout->setTextOption(captionOption());
    // Twice: once to find the widest line, then at that width, so that each
    // line centres within the bubble rather than within the whole view.
    const auto lay = [&layout](double lineWidth) {
        double widest = 0;
        double height = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, height));
            height += line.height();
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout->endLayout();
        return QSizeF(std::ceil(widest), height);
    };
    const QSizeF measured = lay(available);
    lay(std::max(measured.width(), 1.0));
    bubble_ = BubbleText{text, available, std::move(layout), measured};
    return bubble_;
}

QRectF ShelfView::bubbleRect(const std::string& text) const {
    const QSizeF measured = bubbleText(text).size;
    const double bubbleHeight = std::ceil(std::min(measured.height(), kBubbleTextHeight)) + 8;
    const double bubbleWidth = measured.width() + 16;
    const QRectF box = boxRect();
    double x = std::max(box.center().x() - bubbleWidth / 2, 2.0);
    x = std::min(x, width() - bubbleWidth - 2);
    return QRectF(x, box.top() - kBubbleGap - bubbleHeight, bubbleWidth, bubbleHeight);
}

std::string ShelfView::shownText(std::string_view text) { return cutText(text, kMaxShownCharacters); }

std::optional<std::size_t> ShelfView::itemIndex(QPointF at) const {
    const std::vector<Slot> shown = iconSlots();
    for (auto slot = shown.rbegin(); slot != shown.rend(); ++slot) {
        if (slot->rect.contains(at)) return slot->index;
    }
    return std::nullopt;
}

std::string ShelfView::shownTitle(std::size_t index) const {
    const std::size_t firstShown = items_.size() - shownTitles_.size();
    if (index >= firstShown && index < items_.size()) return shownTitles_[index - firstShown];
    return shownText(items_[index].title());
}

std::optional<std::string> ShelfView::hoverText() const {
    if (isTargeted_) return "Release to keep";
    if (hover_) {
        if (const auto under = itemIndex(*hover_)) return shownTitle(*under);
        if (boxRect().contains(*hover_)) {
            return items_.empty() ? "Drag files here to keep them for later" : "Drag an item out, or drag the box for all";
        }
    }
    return caption_;
}

}  // namespace pelto::holding_box
