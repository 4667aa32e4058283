#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"

namespace pelto::stage {
namespace {

using testing::standAt;

// What a panel shows, in the screen's pixels.
QImage shown(OverlayPanel& panel) {
    QImage image(static_cast<int>(panel.frame().width()), static_cast<int>(panel.frame().height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    panel.mouseView().paintStage(painter, image.rect());
    return image;
}

// The sum of every pixel's coverage, in whole pixels.
double coverage(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) sum += qAlpha(line[x]) / 255.0;
    }
    return sum;
}

// One still cat on the left monitor, with a second monitor to its right.
class Seam : public testing::StillPetTest {
protected:
    void SetUp() override {
        right = stage.addRightScreen();
        // One floor at one height across the seam, so the cat walks straight
        // over and is cut off alike at the bottom everywhere.
        stage.desktop().docks.clear();
        stage.screen.visibleFrame = stage.screen.frame;
        stage.desktop().screenList.front().visibleFrame = stage.screen.frame;
        StillPetTest::SetUp();
    }

    // The cat stands at x; a beat draws it.
    void standThere(double x) {
        standAt(*pet, x);
        probe(*controller).beatNow();
    }

    platform::ScreenInfo right;
};

TEST_F(Seam, APetNearTheEdgeIsDrawnWholeByOneWindowSpanningBothScreens) {
    standThere(600);
    const double whole = coverage(shown(controller->panel()));
    ASSERT_GT(whole, 100);
    EXPECT_EQ(probe(*controller).seamPanel(), nullptr) << "no pet near an edge";

    const double width = pet->spriteSize().width;
    // Near the edge, a quarter past it, and half (its x still on its own
    // screen, so no crossing yet).
    for (const double x : {1280 - 1.5 * width, 1280 - width / 4, 1279.0}) {
        SCOPED_TRACE(x);
        standThere(x);
        ASSERT_EQ(probe(*controller).screenID(), stage.screen.displayNumber);
        OverlayPanel* seam = probe(*controller).seamPanel();
        ASSERT_NE(seam, nullptr);
        EXPECT_TRUE(seam->isOrderedFront());
        // A band about the edge, not both screens: their picture would hold
        // some 8 MiB.
        const Rect band = seam->frame();
        EXPECT_TRUE(stage.screen.frame.united(right.frame).contains(band));
        EXPECT_GT(band.minX(), stage.screen.frame.minX());
        EXPECT_LT(band.maxX(), right.frame.maxX());
        EXPECT_TRUE(band.contains(Point{1280, 400}));
        EXPECT_NEAR(coverage(shown(*seam)), whole, whole * 0.01) << "the seam panel draws all of the pet";
        // Once its picture is out, the stage's panel draws none of it, so
        // the two never show the pet in two different steps.
        QCoreApplication::processEvents();
        EXPECT_EQ(coverage(shown(controller->panel())), 0);
    }

    standThere(600);
    // Gone whole, not just unmapped: a window over two screens holds a
    // picture of both.
    EXPECT_EQ(probe(*controller).seamPanel(), nullptr) << "gone once the pet is away from the edge";
    EXPECT_NEAR(coverage(shown(controller->panel())), whole, whole * 0.01) << "the stage's panel draws it again";
}

TEST_F(Seam, TheSecondPanelGoesWithTheStage) {
    standThere(1279);
    ASSERT_TRUE(probe(*controller).seamPanel()->isOrderedFront());
    controller->setHiddenByUser(true);
    EXPECT_EQ(probe(*controller).seamPanel(), nullptr);
    controller->setHiddenByUser(false);
    standThere(1279);
    // Without a compositor it shows only the pet's own pixels, never a black
    // screen.
    stage.overlay.switchCompositor(false);
    probe(*controller).beatNow();
    OverlayPanel& seam = *probe(*controller).seamPanel();
    const auto shape = stage.overlay.boundingOf[static_cast<platform::OverlayWindowSystem::WindowId>(seam.winId())];
    ASSERT_TRUE(shape.has_value());
    // It shows the pet's right half alone: the stage's panel shows the rest.
    EXPECT_FALSE(shape->empty());
    const int edge = 1280 - static_cast<int>(seam.frame().minX());
    EXPECT_TRUE(std::all_of(shape->begin(), shape->end(), [edge](const platform::PixelRect& r) { return r.x >= edge; }));
    EXPECT_GT(coverage(shown(controller->panel())), 0);
}

// Two cats on the left monitor, with a second monitor to its right.
class SeamPair : public testing::StillPairTest {
protected:
    void SetUp() override {
        stage.addRightScreen();
        stage.desktop().docks.clear();
        stage.screen.visibleFrame = stage.screen.frame;
        stage.desktop().screenList.front().visibleFrame = stage.screen.frame;
        StillPairTest::SetUp();
    }
};

TEST_F(SeamPair, ACatAwayFromTheEdgeIsStillDrawnWhileTheSeamPanelDrawsTheOther) {
    standAt(pet(0), 900);
    standAt(pet(1), 200);
    probe(*controller).beatNow();
    const double both = coverage(shown(controller->panel()));
    ASSERT_GT(both, 200);

    standAt(pet(0), 1279);
    probe(*controller).beatNow();
    OverlayPanel* seam = probe(*controller).seamPanel();
    ASSERT_NE(seam, nullptr);
    const double onSeam = coverage(shown(*seam));
    // Once the seam panel's picture is out, the stage's panel leaves it the
    // cat at the edge.
    QCoreApplication::processEvents();
    const double onStage = coverage(shown(controller->panel()));
    EXPECT_GT(onSeam, 100) << "the cat at the edge, on the seam panel";
    EXPECT_GT(onStage, 100) << "the cat far from the edge, on the stage's panel";
    EXPECT_NEAR(onSeam + onStage, both, both * 0.01) << "each cat drawn once, whole";
}

// A monitor of twice the density: the toolkit doubles what the panel paints
// there, and the pet takes twice the pixels each way, so it looks as large.
TEST(PixelRatio, APetOnAScreenOfRatioTwoIsPaintedAtTwiceThePixels) {
    struct Reading {
        Size sprite;
        double coverage;
    };
    const auto onScreenOf = [](double ratio) {
        testing::StageFixture stage;
        stage.screen.pixelRatio = ratio;
        stage.desktop().screenList.front().pixelRatio = ratio;
        auto controller = stage.make();
        controller->applyDebugState("idle");
        controller->refresh();
        const Pet& pet = *probe(*controller).pets().front();
        EXPECT_DOUBLE_EQ(controller->panel().mouseView().pixelRatio(), ratio);
        return Reading{pet.spriteSize(), coverage(shown(controller->panel()))};
    };
    const Reading one = onScreenOf(1);
    const Reading two = onScreenOf(2);
    EXPECT_NEAR(two.sprite.width, 2 * one.sprite.width, 1);
    EXPECT_NEAR(two.sprite.height, 2 * one.sprite.height, 1);
    EXPECT_NEAR(two.coverage, 4 * one.coverage, one.coverage * 0.1);
}

TEST_F(Seam, CrossingToADenserScreenTheCatGrowsToKeepItsSizeToTheEye) {
    const Size before = pet->spriteSize();
    right.pixelRatio = 2;
    stage.desktop().screenList.back().pixelRatio = 2;
    controller->move(right);
    EXPECT_DOUBLE_EQ(pet->pixelRatio(), 2);
    EXPECT_NEAR(pet->spriteSize().width, 2 * before.width, 1);
    EXPECT_DOUBLE_EQ(controller->panel().mouseView().pixelRatio(), 2);
    controller->move(stage.desktop().screenList.front());
    EXPECT_EQ(pet->spriteSize(), before);
}

}  // namespace
}  // namespace pelto::stage

