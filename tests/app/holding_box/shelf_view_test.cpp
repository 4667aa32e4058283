/*
 * Tests the holding box's view by itself, without a controller: where it lays out the box, icons,
 * badge and bubble, which text it shows, and how drops and menu actions become signals. The
 * fixture records those signals, so a test can compare what the view reports with what was done to
 * it. Most geometry follows from one layout, with the box spanning x 100 to 200 and y 44 to 124, y
 * down. The last test renders the view and counts pixels by colour, which shows that the computed
 * areas are really painted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "app/holding_box/shelf_view.hpp"

namespace pelto::holding_box {
namespace {

using Item = Shelf::Item;

std::vector<Item> numberedItems(int count) {
    std::vector<Item> items;
    // Each text is different, so a wrong order or a wrong choice of items shows up in a
    // comparison.
    for (int i = 0; i < count; ++i) items.push_back(Item::text("note " + std::to_string(i)));
    return items;
}

// The built-in box for a 100-point pet (100 x 80) in a 300 x 124 view, 100
// points from its left: B = (100, 44, 100, 80).
class ShelfViewTest : public ::testing::Test {
protected:
    // Lays the box out and listens before a test acts, so that no signal is missed.
    ShelfViewTest() {
        view.layoutBox("", 100);
        view.setBoxMinX(100);
        QObject::connect(&view, &ShelfView::deposited,
                         [this](const std::vector<Item>& items) { deposited.push_back(items); });
        QObject::connect(&view, &ShelfView::takenOut, [this](const std::vector<Item>& items) { takenOut.push_back(items); });
        QObject::connect(&view, &ShelfView::dismissed, [this] { ++dismissed; });
    }

    // Draws the view off screen into an image. Leaving out the window background keeps unpainted
    // pixels transparent, which the colour counts depend on.
    QImage picture() {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    ShelfView view;
    std::vector<std::vector<Item>> deposited;
    std::vector<std::vector<Item>> takenOut;
    int dismissed = 0;
};

TEST_F(ShelfViewTest, LayoutFollowsThePetAndTheBoxPicture) {
    EXPECT_EQ(view.size(), QSize(300, 124));
    EXPECT_EQ(view.boxRect(), QRectF(100, 44, 100, 80));
    EXPECT_FALSE(view.hasBoxPicture());
    view.layoutBox("realistic", 400);
    ASSERT_TRUE(view.hasBoxPicture());
    // The painted box outgrows the 300-point minimum, so the view must widen with it. Sizes are
    // rounded up because a widget has whole pixels, and 44 points are added above for the bubble.
    EXPECT_GT(view.boxSize().width, 300);
    EXPECT_EQ(view.width(), static_cast<int>(std::ceil(view.boxSize().width)));
    EXPECT_EQ(view.height(), static_cast<int>(std::ceil(view.boxSize().height + 44)));
}

TEST_F(ShelfViewTest, TheNewestFourItemsShowOverlappingTheNewestOnTop) {
    const std::vector<Item> items = numberedItems(6);
    view.setItems(items);
    const auto shown = view.iconSlots();
    // The loop below indexes four slots, so a wrong count has to stop the test.
    ASSERT_EQ(shown.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Slots run from older to newer: of six items the first two are left out, and slot 0 shows
        // items[2]. Four icons take 3 * 14 + 26 = 68 points, so they start at 150 - 34 = 116.
        EXPECT_EQ(view.items()[shown[i].index], items[i + 2]);
        // 26-point icons 14 points apart, centred on the box, on its middle.
        EXPECT_EQ(shown[i].rect, QRectF(116 + 14.0 * static_cast<double>(i), 58, 26, 26));
    }
    // Slot 0 covers x 116 to 142 and slot 1 covers 130 to 156, so 135 lies in both and the newer
    // item wins. At 120 there is only slot 0, and the last point is on the box but below the
    // icons.
    EXPECT_EQ(view.item(QPointF(135, 70)), items[3]) << "where two overlap, the one drawn on top";
    EXPECT_EQ(view.item(QPointF(120, 70)), items[2]);
    EXPECT_FALSE(view.item(QPointF(150, 110)));

    view.setItems({items[0]});
    ASSERT_EQ(view.iconSlots().size(), 1u);
    // A single icon is centred as well: 150 - 13 = 137.
    EXPECT_EQ(view.iconSlots()[0].rect, QRectF(137, 58, 26, 26));
}

TEST_F(ShelfViewTest, TheBadgeGrowsWithItsNumberButIsNeverNarrowerThanHigh) {
    EXPECT_FALSE(view.badgeRect());
    view.setItems(numberedItems(6));
    const QRectF six = *view.badgeRect();
    view.setItems(numberedItems(12));
    const QRectF twelve = *view.badgeRect();
    EXPECT_GT(twelve.width(), six.width());
    for (const QRectF& badge : {six, twelve}) {
        EXPECT_GE(badge.width(), badge.height());
        // The right edge stays 4 points inside the box, whose own edge is at 200, so a wider
        // number makes the badge grow to the left.
        EXPECT_DOUBLE_EQ(badge.right(), 200 - 4);
        EXPECT_DOUBLE_EQ(badge.top(), 44 + 8);
    }
}

TEST_F(ShelfViewTest, HoverTexts) {
    const Item report = Item::file("/home/me/report.pdf");
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::optional<QPointF> hover;
        std::optional<std::string> caption;
        std::optional<std::string> text;
    };
    // An icon's title goes before the hint for the box, and that hint before the caption. With one
    // item the icon covers x 137 to 163 and y 58 to 84, so (150, 70) hits it while (110, 110) is
    // on the box alone.
    const Case cases[] = {
        {"an empty box", {}, QPointF(150, 100), std::nullopt, "Drag files here to keep them for later"},
        {"a filled box", {report}, QPointF(110, 110), "Kept", "Drag an item out, or drag the box for all"},
        {"an icon", {report}, QPointF(150, 70), "Kept", "report.pdf"},
        {"beside the box: the caption", {report}, QPointF(20, 100), "Kept", "Kept"},
        {"away: the caption", {report}, std::nullopt, "Kept", "Kept"},
        {"nothing to say", {report}, QPointF(20, 100), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three inputs are set in every case, because the view is shared and would keep those
        // of the case before.
        view.setItems(c.items);
        view.setHover(c.hover);
        view.setCaption(c.caption);
        EXPECT_EQ(view.hoverText(), c.text);
    }
}

TEST_F(ShelfViewTest, EveryShownTextIsBoundedWithAnEllipsis) {
    // A data: address has no host, so its title would be the whole megabyte.
    const std::string huge = "data:image/png;base64," + std::string(1 << 20, 'A');
    const std::string ellipsis = "\u2026";
    // Sizes are counted in bytes. The long text is plain ASCII, one byte a character, and the
    // ellipsis adds three in UTF-8.
    const auto expectBounded = [&](const std::optional<std::string>& text) {
        ASSERT_TRUE(text);
        EXPECT_EQ(text->size(), ShelfView::kMaxShownCharacters + ellipsis.size());
        EXPECT_TRUE(text->ends_with(ellipsis)) << *text;
    };
    view.setItems({Item::link(huge)});
    view.setHover(QPointF(150, 70));
    SCOPED_TRACE("the icon's title");
    expectBounded(view.hoverText());
    auto menu = view.menu(QPointF(150, 70));
    // The wording around the title takes 7 characters for the verb and its space, 2 for the quotes
    // and 1 for the ellipsis, 10 in all, so the limit leaves two spare.
    EXPECT_LE(menu->actions().front()->text().size(), static_cast<qsizetype>(ShelfView::kMaxShownCharacters + 12));

    view.setHover(std::nullopt);
    // The caption is shortened as well, so even a caller that passes a megabyte gets a bounded
    // text back.
    view.setCaption(huge);
    SCOPED_TRACE("the caption");
    expectBounded(view.caption());
    const QRectF bubble = view.bubbleRect(*view.caption());
    EXPECT_LE(bubble.height(), 34 + 8);

    EXPECT_EQ(ShelfView::shownText("caf\u00e9 short"), "caf\u00e9 short") << "short texts stay whole";
    std::string letters;
    // Each of these letters takes two bytes, so the limit must count characters: a cut by bytes
    // would keep about half as many.
    for (std::size_t i = 0; i < ShelfView::kMaxShownCharacters + 5; ++i) letters += "\u00e9";
    EXPECT_EQ(ShelfView::shownText(letters).size(), 2 * ShelfView::kMaxShownCharacters + ellipsis.size())
        << "cut between characters, never inside one";
}

TEST_F(ShelfViewTest, TheBubbleStaysInsideTheView) {
    const std::string text = "Drag an item out, or drag the box for all";
    // With the box at the left edge, a bubble centred on it would hang out of the view, so it
    // stops 2 points inside. With the box at 200 the same happens on the right.
    view.setBoxMinX(0);
    QRectF bubble = view.bubbleRect(text);
    EXPECT_DOUBLE_EQ(bubble.left(), 2);
    EXPECT_DOUBLE_EQ(bubble.bottom(), 44 - 2) << "just above the box";
    view.setBoxMinX(200);
    bubble = view.bubbleRect(text);
    EXPECT_DOUBLE_EQ(bubble.right(), 300 - 2);
    // A text too long for one line wraps and keeps to 34 points plus the margins.
    const QRectF long_ = view.bubbleRect(std::string(400, 'w') + " " + std::string(400, 'w'));
    EXPECT_LE(long_.height(), 34 + 8);
    EXPECT_LE(long_.width(), 300 - 20 + 16 + 1);
}

TEST_F(ShelfViewTest, ItemsOfADrop) {
    struct Case {
        const char* name;
        QList<QUrl> urls;
        std::optional<QString> text;
        std::vector<Item> items;
    };
    // Paths lose their dots and a trailing slash, so one file gives equal items however it was
    // written. Text keeps its outer white space, but text of nothing else gives no item.
    const Case cases[] = {
        {"three files, their paths resolved",
         {QUrl::fromLocalFile("/home/me/a.pdf"), QUrl::fromLocalFile("/home/me/./b/../c.txt"),
          QUrl::fromLocalFile("/tmp/d/")},
         std::nullopt,
         {Item::file("/home/me/a.pdf"), Item::file("/home/me/c.txt"), Item::file("/tmp/d")}},
        {"a web link", {QUrl("https://example.org/page?x=1")}, std::nullopt,
         {Item::link("https://example.org/page?x=1")}},
        {"URLs win over text", {QUrl("mailto:me@example.org")}, "words", {Item::link("mailto:me@example.org")}},
        {"text is kept whole", {}, "  two\nlines \n", {Item::text("  two\nlines \n")}},
        {"only white space", {}, " \n\t \r\n", {}},
        {"nothing usable", {}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        // A format is set only when the case has it, since a drop without text is not the same as
        // one with empty text.
        if (!c.urls.empty()) data.setUrls(c.urls);
        if (c.text) data.setText(*c.text);
        EXPECT_EQ(ShelfView::items(data), c.items);
    }
}

TEST_F(ShelfViewTest, WhatLeavesTheBoxTravelsAsURLsAndText) {
    // The note travels as text beside the two URLs. Reading the data back gives the URLs alone,
    // because they win over text.
    const auto data = ShelfView::mimeData(
        {Item::file("/home/me/a b.pdf"), Item::link("https://example.org/x%20y"), Item::text("note")});
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl::fromLocalFile("/home/me/a b.pdf"), QUrl("https://example.org/x%20y")}));
    EXPECT_EQ(data->text(), "note");
    // What leaves comes back the same.
    EXPECT_EQ(ShelfView::items(*data),
              (std::vector<Item>{Item::file("/home/me/a b.pdf"), Item::link("https://example.org/x%20y")}));
}

TEST_F(ShelfViewTest, DropsAreTakenAsCopiesOrLinksAndOnlyWithItems) {
    struct Case {
        const char* name;
        Qt::DropActions offered;
        QString text;
        bool accepted;
        Qt::DropAction action;
        bool deposits;
    };
    // A copy is preferred where it is offered, then a link. A move would let the source delete its
    // original, so it is refused. White space passes on entering and is turned down when the drop
    // itself is read.
    const Case cases[] = {
        {"copy", Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, "a note", true, Qt::CopyAction, true},
        {"link", Qt::LinkAction | Qt::MoveAction, "a note", true, Qt::LinkAction, true},
        {"a move only is refused", Qt::MoveAction, "a note", false, Qt::IgnoreAction, false},
        {"white space is refused when dropped", Qt::CopyAction, "  \n ", true, Qt::CopyAction, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deposited.clear();
        // Both events only point to this data, so it has to outlive them.
        QMimeData data;
        data.setText(c.text);
        QDragEnterEvent enter(QPoint(150, 80), c.offered, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent() returns after the view has handled the event, so the answer can be read on
        // the next line.
        QApplication::sendEvent(&view, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        EXPECT_EQ(view.isTargeted(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(enter.dropAction(), c.action);
            EXPECT_EQ(view.hoverText(), "Release to keep");
        }
        QDropEvent drop(QPointF(150, 80), c.offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &drop);
        EXPECT_EQ(drop.isAccepted(), c.deposits);
        // The highlight must end with any drop, including a refused one, or the box would go on
        // inviting a release.
        EXPECT_FALSE(view.isTargeted());
        EXPECT_EQ(deposited.size(), c.deposits ? 1u : 0u);
    }
    // A drag that offers neither URLs nor text is refused at once.
    QMimeData image;
    image.setData("image/png", "png");
    QDragEnterEvent enter(QPoint(150, 80), Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(ShelfViewTest, TheMenuRemovesAnItemEmptiesOrHides) {
    const Item report = Item::file("/home/me/report.pdf");
    const auto titles = [](QMenu& menu) {
        std::vector<std::string> out;
        for (QAction* action : menu.actions()) out.push_back(action->text().toStdString());
        return out;
    };
    auto empty = view.menu(QPointF(150, 100));
    EXPECT_EQ(titles(*empty), std::vector<std::string>{"Hide Box"});
    // Runs the action as a click would, without opening the menu on a screen.
    empty->actions().front()->trigger();
    EXPECT_EQ(dismissed, 1);

    view.setItems({report, Item::text("note")});
    // Two icons take 14 + 26 = 40 points and start at x = 130. The point at 132 lies before the
    // second icon's start at 144, so it can only mean the report.
    auto onIcon = view.menu(view.iconSlots().front().rect.topLeft() + QPointF(2, 2));
    EXPECT_EQ(titles(*onIcon), (std::vector<std::string>{"Remove \u201Creport.pdf\u201D", "Empty Box"}));
    // Removing reports one item and emptying reports all. The second report still holds both, so
    // the first action does not shorten it.
    onIcon->actions()[0]->trigger();
    onIcon->actions()[1]->trigger();
    EXPECT_EQ(takenOut, (std::vector<std::vector<Item>>{{report}, {report, Item::text("note")}}));
    // Beside the box, a click still offers the box's own item.
    EXPECT_EQ(titles(*view.menu(QPointF(10, 10))), std::vector<std::string>{"Empty Box"});
}

TEST_F(ShelfViewTest, PaintsTheBoxTheBadgeAndTheBubble) {
    // Counts the pixels in an area that match a colour test. Edges are cut to whole pixels, and
    // the right and bottom ones are left out.
    const auto count = [](const QImage& image, const QRectF& area, auto&& matches) {
        int found = 0;
        for (int y = static_cast<int>(area.top()); y < static_cast<int>(area.bottom()); ++y) {
            for (int x = static_cast<int>(area.left()); x < static_cast<int>(area.right()); ++x) {
                found += matches(image.pixelColor(x, y)) ? 1 : 0;
            }
        }
        return found;
    };
    // The colours are ranges, so small differences in blending do not matter. The alpha limits do:
    // an untouched pixel is transparent black and would otherwise count as dark.
    const auto red = [](const QColor& c) { return c.alpha() > 200 && c.red() > 200 && c.green() < 100; };
    const auto brown = [](const QColor& c) { return c.alpha() > 200 && c.red() > 140 && c.blue() < 110 && c.green() > 110; };
    const auto dark = [](const QColor& c) { return c.alpha() > 150 && c.red() < 60; };

    QImage image = picture();
    // The box covers 100 * 80 = 8000 pixels, so a quarter of it must be brown.
    EXPECT_GT(count(image, view.boxRect(), brown), 2000) << "the built-in box";
    EXPECT_EQ(count(image, QRectF(0, 0, 300, 124), red), 0) << "no badge while empty";
    EXPECT_EQ(count(image, QRectF(0, 0, 300, 44), dark), 0) << "no bubble without a text";

    view.setItems(numberedItems(3));
    view.setCaption("Kept");
    // The earlier image is a snapshot, so the view has to be drawn again after the changes.
    image = picture();
    EXPECT_GT(count(image, *view.badgeRect(), red), 20);
    EXPECT_GT(count(image, view.bubbleRect("Kept"), dark), 100);
}

}  // namespace
}  // namespace pelto::holding_box
