#pragma once

#include <QFont>
#include <QIcon>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/rendering/prop_art.hpp"
#include "core/base/geometry.hpp"
#include "core/shelf/shelf.hpp"

class QMenu;
class QMimeData;

namespace pelto::holding_box {

// The one view inside the holding box's panel. It draws the box standing on
// its bottom edge, up to four item icons peeking out of it, a count badge and
// a caption bubble in the room above; it takes drops of files, links and text,
// lets the user drag one item or everything back out, and offers a small menu.
// It knows nothing of the controller: it reports through its callbacks, and the
// controller sets its items, caption, layout and box position.
//
// Geometry is in the widget's own coordinates (origin top-left, y down).
class ShelfView : public QWidget {
    Q_OBJECT

public:
    using Item = Shelf::Item;

    // The room above the box for the caption bubble.
    static constexpr double kCaptionRoom = 44;
    // The view is never narrower than this, so a caption fits beside a small box.
    static constexpr double kMinimumWidth = 300;
    // Every text the box shows (a title, a bubble, a menu entry) is cut to this
    // many characters: a dropped link or text may be megabytes long.
    static constexpr std::size_t kMaxShownCharacters = 200;

    // One shown icon: the item's index into items() and where it is drawn.
    struct Slot {
        std::size_t index;
        QRectF rect;
    };

    explicit ShelfView(QWidget* parent = nullptr);
    ~ShelfView() override;

    const std::vector<Item>& items() const { return items_; }
    void setItems(std::vector<Item> items);
    const std::optional<std::string>& caption() const { return caption_; }
    void setCaption(std::optional<std::string> caption);
    std::optional<QPointF> hover() const { return hover_; }
    void setHover(std::optional<QPointF> hover);
    double boxMinX() const { return boxMinX_; }
    void setBoxMinX(double x);
    bool isTargeted() const { return isTargeted_; }
    // An outgoing drag of items is under way.
    bool isDraggingOut() const { return !leaving_.empty(); }

    // Sizes the box for a pack style and a sprite height: the style's picture
    // of the box, else the built-in box, at least 60 points wide. The view
    // takes the box's width (at least kMinimumWidth) and its height plus the
    // caption room.
    void layoutBox(const std::string& style, double spriteHeight);
    Size boxSize() const { return boxSize_; }
    bool hasBoxPicture() const { return box_.has_value(); }

    // The box rectangle: on the bottom edge, boxMinX() from the left.
    QRectF boxRect() const;
    // The newest four items, older to the left, each overlapping the next.
    std::vector<Slot> iconSlots() const;
    // The item whose icon is under the point; the icon drawn on top wins.
    std::optional<Item> item(QPointF at) const;
    // Where icons of a painted box show: above its front rim.
    QPainterPath openingPath() const;
    // The count badge's rectangle; none for an empty box.
    std::optional<QRectF> badgeRect() const;
    // The bubble for a text: its rectangle and the text's rectangle within.
    QRectF bubbleRect(const std::string& text) const;
    // How the bubble's text wraps.
    static QTextOption captionOption();
    // The text as the box shows it: at most kMaxShownCharacters characters,
    // an ellipsis ending a text that was cut.
    static std::string shownText(std::string_view text);
    // What the bubble says now, if anything.
    std::optional<std::string> hoverText() const;

    // The menu for a click at the point: remove the item under it, then empty
    // a filled box or hide an empty one. The caller owns it.
    std::unique_ptr<QMenu> menu(QPointF at);

    // The items a drop carries: its URLs when it has any (files by their
    // resolved paths, other URLs as links), else its text when that holds
    // more than white space, else none.
    static std::vector<Item> items(const QMimeData& data);
    // What an outgoing drag of the items carries.
    static std::unique_ptr<QMimeData> mimeData(const std::vector<Item>& items);
    // The desktop's icon for a file, a link or a text.
    static QIcon icon(const Item& item);

signals:
    // A drop brought items.
    void deposited(const std::vector<pelto::Shelf::Item>& items);
    // Items left the box: dragged out into another program, or removed from the menu.
    void takenOut(const std::vector<pelto::Shelf::Item>& items);
    // The menu's "Hide Box".
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The bubble's text, laid out once for each text and width it is asked for.
    struct BubbleText {
        std::string text;
        double width = -1;
        std::unique_ptr<QTextLayout> layout;
        QSizeF size;
    };

    struct Press {
        QPointF at;
        std::vector<Item> items;
    };

    bool acceptDrag(QDropEvent* event);
    void setTargeted(bool targeted);
    void dragOut(const std::vector<Item>& items);
    void drawBox(QPainter& painter) const;
    void drawBadge(QPainter& painter, const QRectF& badge) const;
    void drawBubble(QPainter& painter, const std::string& text) const;
    const BubbleText& bubbleText(const std::string& text) const;
    // The index into items() of the item whose icon is under the point.
    std::optional<std::size_t> itemIndex(QPointF at) const;
    // The shown title of items()[index], computed once per item set.
    std::string shownTitle(std::size_t index) const;

    std::vector<Item> items_;
    // The titles of the items that show as icons, the oldest first; only those
    // are ever asked for, so a drop of thousands computes four.
    std::vector<std::string> shownTitles_;
    std::optional<std::string> caption_;
    double boxMinX_ = 0;
    std::optional<PropArt::Picture> box_;
    Size boxSize_;
    bool isTargeted_ = false;
    std::optional<QPointF> hover_;
    std::optional<Press> press_;
    std::vector<Item> leaving_;
    QFont captionFont_;
    mutable BubbleText bubble_;
};

}  // namespace pelto::holding_box
