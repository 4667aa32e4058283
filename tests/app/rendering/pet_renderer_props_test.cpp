/*
 * A real renderer gets a small generated pack and a folder of prop pictures, and the tests check
 * where props, bones, bin and badges end up around the pet. PropsStage writes and loads the pack,
 * then its pose method passes one pose at a time to the renderer. Time moves through a manual
 * scheduler, so frames, snore letters and badge repaints advance by exact steps. Expected
 * positions are in view points with y counted upwards, and layers are placed by their centre
 * unless a test says otherwise. Prop pictures have to be written before the pose that first needs
 * them, because lookups remember misses.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

#include "app/base/manual_scheduler.hpp"
#include "app/rendering/pet_renderer.hpp"
#include "app/rendering/prop_placement.hpp"
#include "core/packs/pack.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

using testing::RgbaImage;
namespace fs = std::filesystem;

// Every frame is 8 x 8 pixels: a body along the bottom two rows and a head
// whose place differs between frame 0 and frame 1, so each frame has its own
// mouth. Shown at 10 points per pixel in the frame (100, 20, 80, 80); the pet
// is 100 points high, the base length of its props.
struct PropsStage {
    // Members are destroyed in reverse order, so the directory outlives the pack and the renderer
    // that use files in it.
    testing::TempDir dir;
    // Declared before the renderer, so it exists when the renderer is built and is still there
    // when the renderer is destroyed.
    ManualScheduler scheduler;
    PetRenderer renderer{Rng(7)};
    // Empty until the constructor has written the fixture to disk, since the pack is loaded from
    // those files.
    std::optional<Pack> pack;
    const Rect frame{100, 20, 80, 80};

    // The rate reaches the sleep clip alone, which lets a test set sleeping frames against the
    // snore letters.
    explicit PropsStage(double sleepFps = 8) {
        testing::PackFixture fixture(dir / "pack");
        fixture.manifest["states"]["carry"] = testing::clipJson("{variant}/carry.png", 8, 8, 2);
        fixture.manifest["states"]["sleep"] = testing::clipJson("{variant}/sleep.png", 8, 8, 2, false, sleepFps);
        fixture.painter = [](const std::string&, int index, int width, int height) {
            RgbaImage image(width, height);
            // Rows count from the top here, while the mouth positions noted below count up from
            // the bottom. The head of frame 0 fills rows 1 to 3, which are heights 4 to 7, and its
            // mouth lies at height 5.
            image.fill(0, 6, 8, 2, {90, 60, 30, 255});
            if (index % 2 == 0) image.fill(2, 1, 6, 3, {90, 60, 30, 255});  // mouth (7, 5), head top row 1
            else image.fill(1, 2, 5, 3, {90, 60, 30, 255});                 // mouth (5, 4)
            return image;
        };
        // The files must be on disk before the pack is loaded from the same folder.
        fixture.write();
        pack = Pack::load(fixture.folder, false);
        renderer.animations = pack->animations("tabby", std::nullopt);
        renderer.propFolder = dir / "Props";
        renderer.propStyle = "s";
        renderer.configure({80, 100}, 10);
        renderer.view().setSize({400, 300});
    }

    // The file name comes from toString(item) and the folder from style "s", the style the
    // constructor gives the renderer. A test that sets another style doesn't find these pictures.
    void addPng(PropArt::Item item, int width, int height) const {
        testing::writePng(dir / "Props/s" / (std::string(toString(item)) + ".png"), RgbaImage(width, height, {10, 20, 30, 255}));
    }

    // A null rectangle stands for the stage's own frame, because a default argument can't refer to
    // a member of the object.
    void pose(PetState state, std::optional<Prop> prop = std::nullopt, bool facingRight = true,
              std::optional<Badge> badge = std::nullopt, std::vector<Prop> extras = {},
              std::optional<Point> bin = std::nullopt, Rect at = Rect::null()) {
        renderer.applyPose(state, false, 0, facingRight, prop, at.isNull() ? frame : at, extras, badge, bin, true);
    }
};

// The default y of 20 is the bottom edge of the stage's frame, so a prop stands on the same ground
// as the pet.
Prop propAt(Prop::Kind kind, double x, double y = 20) { return Prop{kind, {x, y}}; }

TEST(PetRendererProps, TheCushionLiftsThePetOnceItsPictureIsShown) {
    PropsStage stage;
    stage.addPng(PropArt::Item::cushion, 220, 130);  // 110 x 65 points: a full lift of 23
    const double middle = stage.frame.midX();
    stage.pose(PetState::idle, propAt(Prop::Kind::ball, middle));
    // The lift depends on the picture already shown. This pose still finds the ball there, so the
    // pet rises with the next cushion pose.
    stage.pose(PetState::idle, propAt(Prop::Kind::cushion, middle));
    EXPECT_EQ(stage.renderer.lifted(), 0) << "the pose that brings the cushion";

    struct Case {
        double distance;
        double lift;
    };
    // The lift is full up to 0.15 of the cushion's width from its middle (16.5 of 110) and gone at
    // 0.8 (88). Halfway between, at 52.25, it is 11.5, which rounds to 12. The negative distance
    // checks that the side doesn't matter.
    for (const Case& c : {Case{0, 23}, Case{16.5, 23}, Case{-52.25, 12}, Case{88, 0}, Case{120, 0}}) {
        stage.pose(PetState::idle, propAt(Prop::Kind::cushion, middle + c.distance));
        EXPECT_EQ(stage.renderer.lifted(), c.lift) << c.distance;
        EXPECT_EQ(stage.renderer.sprite().position(), (Point{middle, 20 + c.lift})) << c.distance;
        EXPECT_EQ(stage.renderer.spriteFrame(), stage.frame.offsetBy(0, c.lift)) << c.distance;
    }
    // Unlike its arrival, the cushion's removal takes effect in the same pose.
    stage.pose(PetState::idle, propAt(Prop::Kind::ball, middle));
    EXPECT_EQ(stage.renderer.lifted(), 0);
}

TEST(PetRendererProps, PropsStandOnTheirPointAndOnlyPngsSink) {
    PropsStage stage;
    stage.addPng(PropArt::Item::mouse, 40, 40);  // 40 x 40 points at base 100
    struct Case {
        const char* style;
        Prop::Kind kind;
        // The height is the ground at 20 plus half the picture's height, less any sinking: the
        // 40-point PNG gives 20 + 20 - 8 = 32.
        Point centre;
        double z;
    };
    const Case cases[] = {
        {"s", Prop::Kind::mouse, {200, 20 + 20 - 8}, 1},  // the PNG sinks by 0.2 of its height
        {"", Prop::Kind::mouse, {200, 20 + 10}, 1},       // the 34 x 20 drawing does not
        {"", Prop::Kind::laser, {200, 20}, 1},            // centred on its point
        {"", Prop::Kind::ball, {200, 20 + 15}, -1},
        {"", Prop::Kind::bowl, {200, 20 + 13}, -1},
    };
    for (const Case& c : cases) {
        stage.renderer.propStyle = c.style;
        // The first two cases show the same kind in different styles, so the change has to reach
        // the renderer although the kind stays the same.
        stage.renderer.configure({80, 100}, 10);  // as a change of character does
        stage.pose(PetState::idle, propAt(c.kind, 200));
        EXPECT_EQ(stage.renderer.propKind(), c.kind);
        EXPECT_FALSE(stage.renderer.prop().isHidden());
        EXPECT_EQ(stage.renderer.prop().position(), c.centre) << toString(c.kind) << " style '" << c.style << "'";
        EXPECT_EQ(stage.renderer.prop().zPosition(), c.z) << toString(c.kind);
    }
    stage.pose(PetState::idle);
    EXPECT_TRUE(stage.renderer.prop().isHidden());
}

TEST(PetRendererProps, PicturesFillTheirBoundsWhenPainted) {
    PropsStage stage;
    stage.renderer.propStyle = "";
    stage.pose(PetState::idle, propAt(Prop::Kind::ball, 300));  // 30 x 30 points from (285, 20)
    // As large as the view, so one canvas pixel is one point. The transparent fill below makes
    // sure that opaque pixels come from the painted ball.
    QImage canvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    stage.renderer.view().paint(painter, canvas.rect());
    // Painting has to be finished before the pixels are read.
    painter.end();
    // Two pixels per point in the picture, one in the view: the ball spans 30 pixels.
    const auto opaque = [&](int x, int yUp) { return qAlpha(canvas.pixel(x, 300 - 1 - yUp)) == 255; };
    // The ball's centre is (300, 35) and its radius 15. The points 12 above and 12 to the right
    // fail if the picture is painted at half size, and the point 17 above fails if it is painted
    // too large.
    EXPECT_TRUE(opaque(300, 35));
    EXPECT_TRUE(opaque(300, 47));
    EXPECT_TRUE(opaque(312, 35));
    EXPECT_FALSE(opaque(300, 52));
}

TEST(PetRendererProps, APictureThatCannotBeMadeChangesNothing) {
    PropsStage stage;
    stage.pose(PetState::idle, propAt(Prop::Kind::ball, 200));
    // The cache key changes when a QImage gets other pixel data, so an equal key means the very
    // same picture is still in place.
    const qint64 ball = stage.renderer.prop().contents().cacheKey();
    stage.pose(PetState::idle, propAt(Prop::Kind::post, 200));  // no PNG, no drawing
    EXPECT_EQ(stage.renderer.propKind(), Prop::Kind::ball);
    EXPECT_EQ(stage.renderer.prop().contents().cacheKey(), ball);
}

// Whether a point of the view shows the sprite through its clip path.
bool spriteShowsAt(const PetRenderer& renderer, Point point) {
    const auto& clip = renderer.sprite().clipPath();
    // No clip path means that the whole sprite shows; an empty path, by contrast, hides all of it.
    if (!clip) return true;
    // The path is in the sprite's own coordinates. Mapping it to the root takes in position and
    // mirroring, so the point can be given in view coordinates.
    return renderer.sprite().toRoot().map(*clip).contains(QPointF(point.x, point.y));
}

TEST(PetRendererProps, TheBoxShowsASittingPetAboveItsRimAndHidesOthersInside) {
    PropsStage stage;
    stage.addPng(PropArt::Item::box, 200, 160);  // 115 x 92 points at base 100
    const Prop box = propAt(Prop::Kind::box, 140);
    stage.pose(PetState::sit, box);

    // The front: the bottom 55 % of the box, its bottom edge on the box's.
    const Layer& front = stage.renderer.cover();
    ASSERT_FALSE(front.isHidden());
    EXPECT_DOUBLE_EQ(front.bounds().height(), 92 * 0.55);
    // The box stands 0.07 of its height below its point. Its centre is then 20 + 46 - 6.44 =
    // 59.56, rounded to 60, and that of the front 20 + 25.3 - 6.44 = 38.86, rounded to 39.
    const double lowering = 92 * 0.07;
    EXPECT_EQ(stage.renderer.prop().position(), (Point{140, std::round(20 + 46 - lowering)}));
    EXPECT_EQ(front.position(), (Point{140, std::round(20 + 92 * 0.55 / 2 - lowering)}));

    // The rim's middle point lies 0.455 of the box height under its top.
    const double boxTop = stage.renderer.prop().position().y + 46;
    // With the box's centre at 60 its top is at 106 and the rim's middle at 106 - 41.86 = 64.14.
    // The probes 3 points above and below it leave room for rounding.
    const double rimMiddle = boxTop - 0.455 * 92;
    // The clip path is mirrored along with the sprite, so both directions must give the same
    // visible area in the view.
    for (const bool facingRight : {true, false}) {
        stage.pose(PetState::sit, box, facingRight);
        EXPECT_TRUE(spriteShowsAt(stage.renderer, {140, rimMiddle + 3})) << facingRight;
        EXPECT_FALSE(spriteShowsAt(stage.renderer, {140, rimMiddle - 3})) << facingRight;
        // 45 points from the middle is still within the box's half width of 57.5, so the clip ends
        // before the box does.
        EXPECT_FALSE(spriteShowsAt(stage.renderer, {185, boxTop + 5})) << "beyond the last rim point";
    }

    stage.pose(PetState::walk, box);
    // The path must exist and be empty. Without one the walking pet would show in full in front of
    // the box.
    ASSERT_TRUE(stage.renderer.sprite().clipPath());
    EXPECT_TRUE(stage.renderer.sprite().clipPath()->isEmpty());
    stage.pose(PetState::jump, box);
    EXPECT_FALSE(stage.renderer.sprite().clipPath());
    // The pet's middle moves to 180, 40 points from the box, and the limit is 0.3 * 115 = 34.5.
    stage.pose(PetState::walk, box, true, std::nullopt, {}, std::nullopt, stage.frame.offsetBy(40, 0));
    EXPECT_FALSE(stage.renderer.sprite().clipPath()) << "outside 0.3 of the box width from its middle";

    // The box goes and comes back with its front.
    stage.pose(PetState::walk);
    EXPECT_TRUE(front.isHidden());
    stage.pose(PetState::sit, box);
    EXPECT_FALSE(front.isHidden());
    // A different prop in the box's place has to hide the front too, not just a pose without a
    // prop.
    stage.pose(PetState::idle, propAt(Prop::Kind::ball, 140));
    EXPECT_TRUE(front.isHidden());
}

TEST(PetRendererProps, BoneLayersComeOnDemandAndKeepTheirPictures) {
    PropsStage stage;
    const std::vector<Prop> three{propAt(Prop::Kind::fishBone, 50), propAt(Prop::Kind::fishBone, 80),
                                  propAt(Prop::Kind::fishBone, 110, 10.5)};
    stage.pose(PetState::idle, std::nullopt, true, std::nullopt, three, Point{300, 20});
    ASSERT_EQ(stage.renderer.boneCount(), 3u);
    // 10.5 + 6 = 16.5 rounds up to 17, so bones land on whole points even when their given point
    // doesn't.
    EXPECT_EQ(stage.renderer.bone(2).position(), (Point{110, std::round(10.5 + 6)}));  // 28 x 12 points
    EXPECT_EQ(stage.renderer.bone(2).zPosition(), -1);
    const qint64 first = stage.renderer.bone(0).contents().cacheKey();

    stage.pose(PetState::idle, std::nullopt, true, std::nullopt, {propAt(Prop::Kind::fishBone, 60)});
    // Layers that are no longer needed are hidden and kept, so the count stays at the highest
    // number asked for so far.
    ASSERT_EQ(stage.renderer.boneCount(), 3u);
    EXPECT_FALSE(stage.renderer.bone(0).isHidden());
    EXPECT_TRUE(stage.renderer.bone(1).isHidden());
    EXPECT_TRUE(stage.renderer.bone(2).isHidden());
    EXPECT_EQ(stage.renderer.bone(0).contents().cacheKey(), first) << "the same kind in the same slot";
    EXPECT_EQ(stage.renderer.bone(0).position(), (Point{60, 26}));

    // A slot keeps its picture while the kind stays the same; a ball in the bone's slot needs a
    // new one.
    stage.pose(PetState::idle, std::nullopt, true, std::nullopt, {propAt(Prop::Kind::ball, 60)});
    EXPECT_NE(stage.renderer.bone(0).contents().cacheKey(), first);

    // The bin from the first pose: 50 x 65 points standing on its point, gone without one.
    stage.pose(PetState::idle, std::nullopt, true, std::nullopt, {}, Point{300.5, 20});
    // Both coordinates are rounded: 300.5 becomes 301 and 52.5 becomes 53.
    EXPECT_EQ(stage.renderer.bin().position(), (Point{301, std::round(20 + 32.5)}));
    EXPECT_EQ(stage.renderer.bin().zPosition(), -1);
    stage.pose(PetState::idle);
    EXPECT_TRUE(stage.renderer.bin().isHidden());
}

TEST(PetRendererProps, ACarriedToyHangsFromTheMouthFrameByFrame) {
    PropsStage stage;
    stage.renderer.propStyle = "";
    const Prop mouse = propAt(Prop::Kind::mouse, 200);  // the 34 x 20 drawing
    stage.pose(PetState::carry, mouse);
    EXPECT_TRUE(stage.renderer.carriesProp());
    // The mouth (7, 5) at 10 points per pixel is (170, 70) in the view. The drawing hangs with its
    // top edge there, so its centre is half its 20 points lower, and the prop's own point at 200
    // plays no part.
    EXPECT_EQ(stage.renderer.prop().position(), (Point{100 + 70, 20 + 50 - 10}));

    stage.scheduler.advance(1.0 / 8);  // frame 1: the mouth at (5, 4)
    ASSERT_EQ(stage.renderer.frameIndex(), 1);
    EXPECT_EQ(stage.renderer.prop().position(), (Point{100 + 50, 20 + 40 - 10}));

    // The pose changes direction alone, so the clip stays at frame 1 and the mouth is measured
    // from the frame's right edge: 180 - 50 = 130.
    stage.pose(PetState::carry, mouse, false);
    EXPECT_EQ(stage.renderer.prop().position().x, 180 - 50) << "mirrored with the pet";

    stage.pose(PetState::sit, mouse);
    EXPECT_FALSE(stage.renderer.carriesProp());
    // Sitting pets don't carry, so the mouse goes back to its own point, with its centre at 20 +
    // 10. The next frame no longer moves it.
    EXPECT_EQ(stage.renderer.prop().position(), (Point{200, 30}));
    stage.scheduler.advance(1.0 / 8);
    EXPECT_EQ(stage.renderer.prop().position(), (Point{200, 30}));
}

TEST(PetRendererProps, SnoreLettersClimbOnTheirTimerAndTurnWithThePet) {
    PropsStage stage;
    stage.renderer.propStyle = "";
    stage.pose(PetState::sleep, std::nullopt, true, Badge::zzz);
    const Layer& badge = stage.renderer.badge();
    ASSERT_EQ(badge.sublayers().size(), 3u);
    EXPECT_TRUE(stage.renderer.hasSnoreTimer());
    // Over the head: the front quarter's top at (6.5, 7) in frame 0.
    EXPECT_EQ(badge.position(), (Point{100 + 65, 20 + 70}));
    // Valid until the letters are rebuilt. After the turn below they are read from the badge
    // again, as this reference belongs to the old set.
    const Layer& first = *badge.sublayers()[0];
    const double letterHeight = 0.24 * 100;
    EXPECT_GT(first.position().x, 0);
    EXPECT_EQ(first.opacity(), 0);

    // The tiny extra time keeps rounding in the sums from leaving tick 2 just out of reach.
    stage.scheduler.advance(2.0 / 6 + 1e-6);
    EXPECT_EQ(first.opacity(), 0.5);
    EXPECT_DOUBLE_EQ(first.position().y, 0.4 * letterHeight);
    stage.scheduler.advance(4.0 / 6);  // tick 6
    EXPECT_EQ(first.opacity(), 1);
    // The climb counts from tick 2, so tick 6 is 4 of 12 steps: 9.6 + 4 / 12 * 24 * 0.45 = 13.2
    // points.
    EXPECT_DOUBLE_EQ(first.position().y, 0.4 * letterHeight + 4.0 / 12 * letterHeight * 0.45);
    EXPECT_EQ(badge.sublayers()[2]->opacity(), 0);

    stage.pose(PetState::sleep, std::nullopt, false, Badge::zzz);
    ASSERT_EQ(badge.sublayers().size(), 3u);
    EXPECT_LT(badge.sublayers()[0]->position().x, 0) << "rebuilt on the other side";
    EXPECT_EQ(badge.sublayers()[0]->opacity(), 0) << "from the start of the cycle";

    stage.pose(PetState::sleep);
    // Without the badge the timer must stop too, or it would go on waking the stage for letters
    // that are gone.
    EXPECT_FALSE(stage.renderer.hasSnoreTimer());
    EXPECT_TRUE(badge.isHidden());
    EXPECT_TRUE(badge.sublayers().empty());
}

TEST(PetRendererProps, SnoreLettersTickTogetherWithTheSleepingFrames) {
    // Letters at 6 ticks a second beside frames at 3 or 6 a second wake the
    // stage 6 times a second, not 9 or 12; at 8 frames a second the two meet
    // every half second.
    const struct {
        double fps;
        // At 8 frames a second there are 8 + 6 = 14 firings, two of them shared, which leaves 12
        // separate instants. At 3 or 6 frames each frame falls on a letter tick.
        std::size_t instantsPerSecond;
    } cases[] = {{3, 6}, {6, 6}, {8, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        PropsStage stage(c.fps);
        stage.renderer.propStyle = "";
        // Starts the timers at an odd time, so they must line up with one another and not just
        // happen to start at zero.
        stage.scheduler.advance(0.43);
        stage.pose(PetState::sleep, std::nullopt, true, Badge::zzz);
        ASSERT_TRUE(stage.renderer.hasSnoreTimer());
        ASSERT_TRUE(stage.renderer.hasFrameTimer());
        stage.scheduler.advance(1);
        std::vector<double> instants;
        const double end = stage.scheduler.now() + 2;
        // Checks the next due time before firing, so nothing after the two-second window is
        // counted.
        while (stage.scheduler.nextDueTime().value() <= end) {
            stage.scheduler.fireNext();
            // Firings within a microsecond of the last counted instant are one wake-up, since sums
            // of different intervals rarely come out exactly equal.
            if (instants.empty() || stage.scheduler.now() - instants.back() > 1e-6) instants.push_back(stage.scheduler.now());
        }
        EXPECT_EQ(instants.size(), 2 * c.instantsPerSecond);
    }
}

TEST(PetRendererProps, MovingBadgesAreFunctionsOfPaintTimeAndRepaintThemselves) {
    PropsStage stage;
    stage.renderer.propStyle = "";
    int dirty = 0;
    stage.renderer.view().setDirtyHandler([&](const QRect&) { ++dirty; });
    stage.pose(PetState::idle, std::nullopt, true, Badge::hearts);
    const Layer& badge = stage.renderer.badge();
    const double height = badge.bounds().height();
    ASSERT_DOUBLE_EQ(height, 31);
    // Resting on the sprite's top edge.
    EXPECT_EQ(badge.position(), (Point{140, 20 + 80 + height / 2}));
    ASSERT_EQ(badge.animations().count("badge"), 1u);
    // Looks the animation up on each call, so after a new pose it reads whatever is running then.
    // The time is passed in, so the scheduler doesn't have to move.
    const auto rise = [&](double time) { return badge.animations().at("badge").valuesAt(time); };
    EXPECT_EQ(rise(5).translation.y, 0);
    // Halfway through the rise the hearts are 15.5 points up and half faded.
    EXPECT_NEAR(rise(5.45).translation.y, height / 2, 1e-9);
    EXPECT_NEAR(rise(5.45).opacity, 0.5, 1e-9);

    // Hearts survive a turn unchanged, whereas the snore letters are rebuilt for the other side.
    stage.pose(PetState::idle, std::nullopt, false, Badge::hearts);
    EXPECT_NEAR(rise(5.45).translation.y, height / 2, 1e-9) << "the running animation is kept";

    ASSERT_TRUE(stage.renderer.repaintsBadge());
    // The poses above may have called the handler too, so the count starts afresh before the one
    // repaint step.
    dirty = 0;
    stage.scheduler.advance(1.0 / 30);
    EXPECT_EQ(dirty, 1);

    stage.pose(PetState::idle, std::nullopt, true, Badge::cup);
    // A new badge kind replaces the animation under the same name; the cup moves by a quarter of
    // its height where the hearts rise by half or more.
    EXPECT_NEAR(badge.animations().at("badge").valuesAt(1).translation.y, 0, 1e-9);
    EXPECT_NEAR(badge.animations().at("badge").valuesAt(1.6).translation.y, 0.25 * badge.bounds().height(), 1e-9);

    stage.pose(PetState::idle);
    EXPECT_FALSE(stage.renderer.repaintsBadge());
    EXPECT_TRUE(badge.animations().empty());
    EXPECT_TRUE(badge.isHidden());
}

TEST(PetRendererProps, ANotesBadgeWithoutItsPngIsAnEmptyRunningBadge) {
    PropsStage stage;
    // Style "s" has no note picture and notes have no drawing to fall back on, yet the badge's
    // kind and animation are set.
    stage.pose(PetState::idle, std::nullopt, true, Badge::notes);
    EXPECT_EQ(stage.renderer.badgeKind(), Badge::notes);
    EXPECT_TRUE(stage.renderer.badge().contents().isNull());
    EXPECT_EQ(stage.renderer.badge().animations().size(), 1u);
    EXPECT_FALSE(stage.renderer.repaintsBadge()) << "nothing to repaint";

    // A fresh style avoids the miss remembered for the note under "s".
    stage.renderer.propStyle = "t";
    testing::writePng(stage.dir / "Props/t/note.png", RgbaImage(20, 29, {1, 2, 3, 255}));
    // Another badge in between makes the notes badge be set up anew, since a repeated kind keeps
    // what is already running.
    stage.pose(PetState::idle, std::nullopt, true, Badge::hearts);
    stage.pose(PetState::idle, std::nullopt, true, Badge::notes);
    EXPECT_FALSE(stage.renderer.badge().contents().isNull());
    EXPECT_TRUE(stage.renderer.repaintsBadge());
}

}  // namespace
}  // namespace pelto
