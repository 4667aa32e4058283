/*
 * Checks the layer tree behind the pet's picture: how points map up to the root, which areas a
 * change reports as dirty, and what ends up painted. Layers use y-up points while painting uses
 * y-down pixels, so a rectangle's top row is the view height minus its upper edge. Most tests
 * change a layer in a small view, then read the collected dirty rectangles or paint into a
 * transparent image and probe single pixels.
 */
#include "app/rendering/layer.hpp"

#include <vector>

#include <QPainter>

#include <gtest/gtest.h>

#include "app/rendering/layer_view.hpp"

namespace pelto {
namespace {

QImage filled(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

QImage painted(const LayerView& view, double time = 0) {
    QImage image(static_cast<int>(view.size().width), static_cast<int>(view.size().height),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, image.rect(), time);
    return image;
}

// A view 100 x 50 points with one 10 x 10 layer anchored at its bottom-left
// corner, and every dirty rectangle collected.
struct ViewFixture {
    // The setup itself reports changes, so the list is emptied last and a test sees just its own.
    // The handler captures this, which ties it to the fixture's address: a copied or moved fixture
    // would still report into the old one.
    ViewFixture() {
        view.setSize({100, 50});
        view.setDirtyHandler([this](const QRect& rect) { dirty.push_back(rect); });
        layer.setAnchorPoint({0, 0});
        layer.setBounds({0, 0, 10, 10});
        layer.setContents(filled(10, 10, Qt::red));
        dirty.clear();
    }
    LayerView view;
    // Refers to a layer owned by the view, so the view must stay declared above it to be
    // constructed first.
    Layer& layer = view.root().addSublayer();
    std::vector<QRect> dirty;
};

TEST(Layer, MapsThroughAnchorMirrorAndPositionIntoItsSuperlayer) {
    Layer root;
    Layer& sprite = root.addSublayer();
    sprite.setBounds({0, 0, 20, 10});
    // The anchor is a fraction of the bounds: (0.5, 0.2) of 20 x 10 is the point (10, 2). That
    // point lands on (100, 50), which puts the corner at (90, 48), or at (110, 48) when mirrored.
    sprite.setAnchorPoint({0.5, 0.2});
    sprite.setPosition({100, 50});
    Layer& effect = sprite.addSublayer();
    effect.setBounds({0, 0, 4, 4});
    effect.setAnchorPoint({0, 0});
    // Offset from the sprite's corner: 90 + 15 = 105 unmirrored and 110 - 15 = 95 mirrored, with y
    // at 48 + 6 = 54 both times.
    effect.setPosition({15, 6});

    const struct {
        const char* name;
        bool mirrored;
        const Layer* layer;
        QPointF point;
        QPointF inRoot;
    } cases[] = {
        {"the anchor lands on the position", false, &sprite, {10, 2}, {100, 50}},
        {"the bottom-left corner", false, &sprite, {0, 0}, {90, 48}},
        {"mirrored about the anchor's vertical line", true, &sprite, {0, 0}, {110, 48}},
        {"a sublayer follows", false, &effect, {0, 0}, {105, 54}},
        {"a sublayer flips with its superlayer", true, &effect, {0, 0}, {95, 54}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sprite.setMirrored(c.mirrored);
        EXPECT_EQ(c.layer->toRoot().map(c.point), c.inRoot);
    }
}

TEST(LayerView, TurnsYUpPointsIntoYDownPainting) {
    ViewFixture f;
    f.layer.setPosition({0, 0});
    const QImage image = painted(f.view);

    // The layer stands on the view's bottom edge: the last ten rows.
    EXPECT_EQ(image.pixelColor(0, 49), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(9, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 39).alpha(), 0);
    EXPECT_EQ(f.view.paintingRect(f.layer.paintedRect()), QRect(0, 40, 10, 10));
}

TEST(Layer, ReportsTheOldAndTheNewPaintedRectangles) {
    const struct {
        const char* name;
        void (*change)(Layer&);
        // Each rectangle is the union of the old and new areas. The move joins x 0 to 10 with x 30
        // to 40, giving a width of 40; the resize keeps the old height of 10 although the new one
        // is 5.
        QRect dirty;
    } cases[] = {
        {"a move", [](Layer& l) { l.setPosition({30, 0}); }, QRect(0, 40, 40, 10)},
        {"new contents",
         [](Layer& l) {
             // Static, so that the repeated change hands over the same image and counts as no
             // change.
             static const QImage blue = filled(10, 10, Qt::blue);
             l.setContents(blue);
         },
         QRect(0, 40, 10, 10)},
        {"a resize", [](Layer& l) { l.setBounds({0, 0, 20, 5}); }, QRect(0, 40, 20, 10)},
        {"hiding", [](Layer& l) { l.setHidden(true); }, QRect(0, 40, 10, 10)},
        {"mirroring about the anchor", [](Layer& l) { l.setMirrored(true); }, QRect(-10, 40, 20, 10)},
        {"opacity", [](Layer& l) { l.setOpacity(0.5); }, QRect(0, 40, 10, 10)},
        {"a clip path", [](Layer& l) { l.setClipPath(QPainterPath()); }, QRect(0, 40, 10, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f;
        c.change(f.layer);
        ASSERT_EQ(f.dirty.size(), 1u);
        EXPECT_EQ(f.dirty.front(), c.dirty);
        // The same value again changes nothing.
        c.change(f.layer);
        EXPECT_EQ(f.dirty.size(), 1u);
    }
}

TEST(Layer, NothingHiddenIsReportedOrPainted) {
    ViewFixture f;
    Layer& child = f.layer.addSublayer();
    child.setBounds({0, 0, 5, 5});
    child.setContents(filled(5, 5, Qt::green));
    f.layer.setHidden(true);
    f.dirty.clear();

    // Changes under a hidden superlayer are silent but not lost: showing it again must report the
    // child at its new place.
    child.setPosition({40, 20});
    child.setContents(filled(5, 5, Qt::blue));
    EXPECT_TRUE(f.dirty.empty());
    QImage blank(100, 50, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_EQ(painted(f.view), blank);

    f.layer.setHidden(false);
    ASSERT_EQ(f.dirty.size(), 1u);
    // The layer (0 to 10) and the child centred on (40, 20): up to x 42.5, y 22.5.
    EXPECT_EQ(f.dirty.front(), QRect(0, 27, 43, 23));
}

TEST(LayerView, PaintsSiblingsByZThenInOrderAndClipsToThePath) {
    ViewFixture f;
    // Added later at the same z, so it covers the fixture's layer until that one is raised.
    Layer& above = f.view.root().addSublayer();
    above.setAnchorPoint({0, 0});
    above.setBounds({0, 0, 10, 10});
    above.setContents(filled(10, 10, Qt::blue));
    EXPECT_EQ(painted(f.view).pixelColor(5, 45), QColor(Qt::blue));

    f.layer.setZPosition(1);
    EXPECT_EQ(painted(f.view).pixelColor(5, 45), QColor(Qt::red));

    // Only the left half of the front layer stays.
    QPainterPath leftHalf;
    leftHalf.addRect(0, 0, 5, 10);
    f.layer.setClipPath(leftHalf);
    const QImage image = painted(f.view);
    EXPECT_EQ(image.pixelColor(2, 45), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(7, 45), QColor(Qt::blue));
}

TEST(LayerView, AnAnimationMovesAndFadesTheLayerAndWidensItsDirtyArea) {
    ViewFixture f;
    // The trailing {0, 10} widens the dirty area by 10 both up and down, so y 0 to 10 becomes -10
    // to 20, which is painting rows 30 to 60. At time 1 the layer is 10 points higher with opacity
    // 0.5, hence alpha near 128 and an empty original place.
    f.layer.addAnimation("rise", {[](double time) { return AnimatedValues{{0, 10 * time}, 1 - time / 2}; }, {0, 10}});
    ASSERT_EQ(f.dirty.size(), 1u);
    EXPECT_EQ(f.dirty.front(), QRect(0, 30, 10, 30));

    const QImage atOne = painted(f.view, 1.0);
    EXPECT_NEAR(atOne.pixelColor(5, 35).alpha(), 128, 1);
    EXPECT_EQ(atOne.pixelColor(5, 45).alpha(), 0);

    f.layer.removeAllAnimations();
    EXPECT_EQ(painted(f.view, 1.0).pixelColor(5, 45), QColor(Qt::red));
}

}  // namespace
}  // namespace pelto
