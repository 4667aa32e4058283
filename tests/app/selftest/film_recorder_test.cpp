/*
 * Runs the film recorder on a pet stage in virtual time and checks when it ends, what it writes
 * and what its pictures show. A film takes a picture every half second, performs its action at six
 * seconds and then ends by itself, reporting through onEnd. FilmTest collects those endings and
 * reads the numbered PNG files back from disk. Most tests script the action and the settled
 * answer; the last one uses the films that the controller starts itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/selftest/film_frame.hpp"
#include "app/selftest/film_recorder.hpp"
#include "app/selftest/films.hpp"
#include "app/stage/overlay_panel.hpp"
#include "tests/app/stage/stage_fixture.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::selftest {
namespace {

namespace fs = std::filesystem;
using pelto::stage::PetController;
using pelto::stage::testing::character;
using pelto::stage::testing::StageFixture;
using pelto::testing::ScopedEnvironment;
using pelto::testing::TempDir;

// Sorted because directory_iterator gives no particular order. Subfolders are listed too, so a
// leftover one would make a comparison with numberedPictures fail.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Numbers start at 1 and are padded to three digits, so the list is already in the sorted order
// that filesIn returns: 001.png, 002.png and so on.
std::vector<std::string> numberedPictures(int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.png", n);
        names.push_back(name);
    }
    return names;
}

// A still stage and a film of it whose settled answers the test scripts.
class FilmTest : public ::testing::Test {
protected:
    void SetUp() override { makeStage({character("realistic-cats", "ginger")}); }

    void makeStage(std::vector<stage::PetCharacter> characters) {
        // The recorder films the controller that is about to be replaced, so the raw pointer is
        // dropped first. The assignment below destroys the old controller after the new one is
        // built.
        recorder = nullptr;
        controller = stage.make(std::move(characters));
        controller->applyDebugState("idle");
        controller->refresh();
    }

    // Fills in what the caller left out: an action that counts its calls and pets that have
    // settled. The end hook is set before start, so no ending can be missed. The name chooses the
    // folder, so films that must not replace one another need different names.
    FilmRecorder& film(FilmRecorder::Script script, const std::string& name = "command-sit") {
        script.name = name;
        if (!script.action) script.action = [this] { ++actions; };
        if (!script.isSettled) script.isSettled = [] { return true; };
        recorder = new FilmRecorder(*controller, std::move(script), dir / name);
        hookEnd();
        recorder->start();
        return *recorder;
    }

    void hookEnd() {
        recorder->onEnd = [this](int status) {
            endings.push_back(status);
            endedAt = recorder->frameCounter();
        };
    }

    // Runs until the film ends, or for the longest a film may last and a
    // little more.
    void runFilm() {
        // The loop stops as soon as endings has an entry, so a test must clear endings before it
        // runs another film; otherwise no time passes. At half a second a tick, 170 ticks are 85
        // seconds, while picture 161 falls at 80.5.
        for (int tick = 0; tick < 170 && endings.empty(); ++tick) stage.advance(FilmRecorder::kFrameInterval);
    }

    QImage picture(int number) const {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.png", number);
        // QImage is null when the file is missing or unreadable, so callers check isNull before
        // they look at pixels.
        return QImage(QString::fromStdString((*recorder->folder() / name).string()));
    }

    TempDir dir;
    StageFixture stage;
    std::unique_ptr<PetController> controller;
    FilmRecorder* recorder = nullptr;
    int actions = 0;
    std::vector<int> endings;
    int endedAt = 0;
};

TEST_F(FilmTest, EndsAtTheFourthSettledPictureInARowFromPicture15OrAfterPicture161) {
    struct Case {
        const char* name;
        std::function<bool(int frame)> settled;
        int lastPicture;
    };
    // Judging starts at picture 15, so four settled answers in a row end at 18 at the earliest.
    // Moving at 17 resets the count, and 18, 19, 20 and 21 complete a new one. Alternating answers
    // never reach four and run to the limit.
    const Case cases[] = {
        {"settled at once", [](int) { return true; }, 18},
        {"never settled", [](int) { return false; }, 161},
        {"moves again at picture 17", [](int n) { return n != 17; }, 21},
        {"settles at picture 40", [](int n) { return n >= 40; }, 43},
        {"settled every other picture", [](int n) { return n % 2 == 0; }, 161},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endings.clear();
        std::vector<int> asked;
        // No margin keeps the pictures small; their size has a test of its own.
        FilmRecorder& f = film({.isSettled = [&] {
                                    // Asks through the recorder member because f is still being
                                    // initialised here; film() sets the member before it starts
                                    // the film.
                                    asked.push_back(recorder->frameCounter());
                                    return c.settled(recorder->frameCounter());
                                },
                                .margin = 0},
                               std::string("film-") + std::to_string(&c - cases));
        runFilm();
        EXPECT_EQ(endings, std::vector<int>{0});
        EXPECT_EQ(endedAt, c.lastPicture);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), 15) << "the pets are not judged before picture 15";
        // Comparing the whole list catches gaps, pictures beyond the end and stray files alike.
        EXPECT_EQ(filesIn(*f.folder()), numberedPictures(c.lastPicture));
        EXPECT_EQ(actions, 1);
        actions = 0;

        // Nothing follows the end while the loop winds down.
        stage.advance(5);
        EXPECT_EQ(endings.size(), 1u);
        EXPECT_EQ(filesIn(*f.folder()).size(), static_cast<std::size_t>(c.lastPicture));
    }
}

TEST_F(FilmTest, StartReplacesTheFolderNamesItAndActsOnceAtSixSeconds) {
    const fs::path folder = dir / "duet-greet";
    fs::create_directories(folder / "old");
    for (const char* stale : {"001.png", "019.png", "notes.txt"}) std::ofstream(folder / stale) << "earlier film";
    // Read when a stage is made, so it has to be set before makeStage; the stage from SetUp was
    // built without it. It puts the pet away from the middle, which leaves it a way to walk.
    stage.debugStartX = "0.1";
    makeStage({character("realistic-cats", "ginger")});
    stage::Pet& pet = *probe(*controller).pets().front();

    ::testing::internal::CaptureStdout();
    FilmRecorder& f = film({.isScene = true, .margin = 70}, "duet-greet");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "film: " + folder.string() + "\n");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder)) << "the earlier film's pictures are gone";
    EXPECT_TRUE(std::isinf(pet.engine.setup().config.sleepAfter));

    // Time adds up from the start of the film: at 1.4 seconds two pictures exist and the pet
    // stands, at 1.6 the third has been taken and it walks.
    stage.advance(1.4);
    EXPECT_FALSE(pet.engine.isMoving());
    stage.advance(0.2);
    EXPECT_TRUE(pet.engine.isMoving()) << "a scene film walks the pets to the middle first";
    EXPECT_EQ(f.frameCounter(), 3);
    // This reaches 5.95 seconds, just short of the action, and the next step reaches 6.05, just
    // past it. By then twelve half-second pictures are on disk.
    stage.advance(4.35);
    EXPECT_EQ(actions, 0);
    stage.advance(0.1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(filesIn(folder), numberedPictures(12));
}

TEST_F(FilmTest, APictureFramesThePetsAtTwoPixelsAPointOnLightGray) {
    struct Case {
        const char* name;
        int pets;
        double margin;
    };
    for (const Case& c : {Case{"one pet", 1, 280}, Case{"two pets", 2, 70}}) {
        SCOPED_TRACE(c.name);
        std::vector<stage::PetCharacter> characters{character("realistic-cats", "ginger")};
        if (c.pets == 2) characters.push_back(character("realistic-cats", "grey"));
        makeStage(characters);
        endings.clear();
        film({.margin = c.margin}, c.name);
        stage.advance(0.55);
        const QImage shot = picture(1);
        ASSERT_FALSE(shot.isNull());

        Rect sprites = Rect::null();
        for (const auto& pet : probe(*controller).pets()) sprites = sprites.united(pet->spriteRect());
        // The margin applies to the left and the right, while the height gets 140 points whatever
        // the margin. At two pixels a point, a margin of 280 adds 1120 pixels to the width and 70
        // adds 280; the height gains 280 in both cases.
        EXPECT_EQ(shot.width(), static_cast<int>(2 * (sprites.width() + 2 * c.margin)));
        EXPECT_EQ(shot.height(), static_cast<int>(2 * (sprites.height() + 140)));
        EXPECT_EQ(shot.pixel(0, 0), qRgb(237, 237, 237));
        EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), qRgb(237, 237, 237));

        // Each pet's middle is fur, two pixels a point from the area's top-left.
        const Rect area = filmArea(*controller, c.margin);
        for (const auto& pet : probe(*controller).pets()) {
            const Point over = stage::testing::opaquePointOf(*pet);
            const int x = static_cast<int>(2 * (over.x - area.minX()));
            // Stage y grows upwards and image y downwards, so the row is counted from the area's
            // top: a point 20 below maxY lies in row 40.
            const int y = static_cast<int>(2 * (area.maxY() - over.y));
            EXPECT_NE(shot.pixel(x, y), qRgb(237, 237, 237)) << x << "," << y;
            EXPECT_EQ(qAlpha(shot.pixel(x, y)), 255);
        }
    }
}

TEST_F(FilmTest, TheHoldingBoxIsInThePicturesOnlyWhileItShows) {
    // The pet at the right end of its ground, where the box lives.
    stage.debugStartX = "1";
    makeStage({character("realistic-cats", "ginger")});
    holding_box::ShelfController& shelf = controller->shelf();
    shelf.reposition(false);
    // Something unmistakable in the box's window.
    auto* paint = new QWidget(&shelf.panel());
    paint->setAutoFillBackground(true);
    paint->setPalette(QPalette(Qt::red));
    paint->setGeometry(shelf.panel().rect());

    const auto redPixels = [](const QImage& shot) {
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            // Counts exact red only, so blended edge pixels do not add to it.
            for (int x = 0; x < shot.width(); ++x) count += shot.pixel(x, y) == qRgb(255, 0, 0);
        }
        return count;
    };
    film({.margin = 280});
    stage.advance(0.55);
    const QImage hidden = picture(1);
    ASSERT_FALSE(hidden.isNull());
    EXPECT_EQ(redPixels(hidden), 0) << "a hidden box is left out";

    shelf.panel().show();
    ASSERT_TRUE(shelf.isPanelVisible());
    stage.advance(0.5);
    const QImage shown = picture(2);
    ASSERT_FALSE(shown.isNull());
    // The box's window where its frame lies, two pixels a point, and nowhere else.
    const Rect area = filmArea(*controller, 280);
    // The shelf's frame and the stage panel's frame share one coordinate system, but filmArea is
    // relative to the stage panel, so the panel's origin is subtracted before the two are
    // intersected.
    const Rect box = shelf.panelFrame().offsetBy(-controller->panel().frame().minX(),
                                                 -controller->panel().frame().minY());
    const Rect seen = box.intersection(area);
    ASSERT_FALSE(seen.isEmpty()) << "the box must lie in the picture for this test";
    // QRect takes its bottom right corner as the last pixel inside, hence the - 1: a box from 0 to
    // 50 points covers columns 0 to 99. Its upper edge, maxY, gives the smaller row.
    const QRect expected(QPoint(static_cast<int>(2 * (seen.minX() - area.minX())),
                                static_cast<int>(2 * (area.maxY() - seen.maxY()))),
                         QPoint(static_cast<int>(2 * (seen.maxX() - area.minX())) - 1,
                                static_cast<int>(2 * (area.maxY() - seen.minY())) - 1));
    EXPECT_EQ(shown.pixel(expected.center()), qRgb(255, 0, 0));
    // Grows into the bounding box of the red pixels, starting from a null rectangle that the first
    // one replaces. A red pixel far from the box would stretch it and fail the corner checks,
    // which allow four pixels of horizontal and vertical error together.
    QRect red;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == qRgb(255, 0, 0)) red |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_LE((red.topLeft() - expected.topLeft()).manhattanLength(), 4) << "where the box's frame says";
    EXPECT_LE((red.bottomRight() - expected.bottomRight()).manhattanLength(), 4);
    shelf.panel().hide();
}

// The controller's own films, on the live pets.
TEST_F(FilmTest, AControllerFilmFilmsItsKindAndEndsWhenThePetsSettle) {
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", dir.path().string());
    // The film functions return no recorder here, so it is looked up among the controller's
    // children, where the newest comes last. Hooking the end after the start is early enough
    // because virtual time has not moved yet.
    const auto startedFilm = [&] {
        const auto films = controller->findChildren<FilmRecorder*>();
        recorder = films.isEmpty() ? nullptr : films.back();
        if (recorder) hookEnd();
        return recorder;
    };

    // A scene needs two pets; alone, the pet does nothing and has settled.
    ::testing::internal::CaptureStdout();
    filmDuet(*controller, DuetScene::greet);
    ASSERT_TRUE(startedFilm());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "film: " + (dir / "pelto-films" / "duet-greet").string() + "\n");
    EXPECT_TRUE(recorder->isScene());
    EXPECT_EQ(recorder->margin(), 70);
    runFilm();
    EXPECT_EQ(endings, std::vector<int>{0});
    EXPECT_EQ(endedAt, 18);

    // A command: the pet grooms, and the film runs until it is idle again.
    endings.clear();
    // A fresh stage also removes the duet's recorder along with its controller, so the lookup
    // finds the new film.
    makeStage({character("realistic-cats", "ginger")});
    filmCommand(*controller, Command::groom);
    ASSERT_TRUE(startedFilm());
    EXPECT_EQ(recorder->folder(), dir / "pelto-films" / "command-groom");
    EXPECT_FALSE(recorder->isScene());
    EXPECT_EQ(recorder->margin(), 280);
    const stage::Pet& pet = *probe(*controller).pets().front();
    // Goes past the action at six seconds, so the pet is caught in the middle of its grooming.
    stage.advance(6.5);
    EXPECT_EQ(pet.engine.pose().state, PetState::groom);
    runFilm();
    EXPECT_EQ(endings, std::vector<int>{0});
    // Ending between the two limits shows that the grooming held the film open and that settling,
    // not the picture limit, closed it.
    EXPECT_GT(endedAt, 18);
    EXPECT_LT(endedAt, 161);
    EXPECT_EQ(pet.engine.pose().state, PetState::idle);
    EXPECT_FALSE(pet.engine.isMoving());

    filmToy(*controller, Plaything::balloon);
    ASSERT_TRUE(startedFilm());
    EXPECT_EQ(recorder->name(), "toy-balloon");
    EXPECT_EQ(recorder->margin(), 280);
}

}  // namespace
}  // namespace pelto::selftest
