/*
 * Tests the search for a cat in a photo, from the box arithmetic up to whole photo files. The
 * geometry tests give hand-worked boxes to the functions that map a find back to the photo, grow a
 * face into a body and trim a flat canvas. The detector tests then save copies of real photos to a
 * temporary folder and pass each file to photoOutcome, whose result is an analysis, a photo error
 * or a failure; verdict turns that into one word to compare. Synthetic gradients and broken
 * cascade files cover the cases without a cat or a detector.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <variant>

#include <QImage>
#include <QPainter>

#include "app/choice/cat_face_detector.hpp"
#include "app/choice/detector_geometry.hpp"
#include "app/choice/photo_analyzer.hpp"
#include "core/photo/fur_colors.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::choice {
namespace {

::testing::AssertionResult sameBox(const Rect& actual, const Rect& expected) {
    // Two null boxes match; a null box against a real one falls through to the failure below. The
    // tolerance absorbs rounding from scaling.
    if (actual.isNull() || expected.isNull()) {
        if (actual.isNull() == expected.isNull()) return ::testing::AssertionSuccess();
    } else if (std::abs(actual.minX() - expected.minX()) < 1e-9 && std::abs(actual.minY() - expected.minY()) < 1e-9 &&
               std::abs(actual.width() - expected.width()) < 1e-9 &&
               std::abs(actual.height() - expected.height()) < 1e-9) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.minX() << ", " << actual.minY() << ", " << actual.width()
                                         << ", " << actual.height() << ")";
}

TEST(DetectorGeometry, BoxesFoundInThePaddedOrHalvedPhotoMapBackAndAreClipped) {
    // A 600 x 300 photo gets a border of 100: padded 800 x 500, halved 400 x 250.
    ASSERT_EQ(searchBorder(600, 300), 100);
    const Size padded{800, 500};
    const Size halved{400, 250};
    struct Case {
        const char* name;
        Rect found;
        Size searched;
        Rect inPhoto;
    };
    // Halved: (330, 180, 60, 60) doubles to (660, 360, 120, 120), less the border of 100 is (560,
    // 260), and clipping at 600 by 300 leaves 40 by 40. The border is in full-size pixels, so it
    // comes off after the scaling.
    const std::vector<Case> cases{
        {"inside, full size", Rect(150, 120, 60, 60), padded, Rect(50, 20, 60, 60)},
        {"inside, halved", Rect(75, 60, 30, 30), halved, Rect(50, 20, 60, 60)},
        {"over the top-left border", Rect(40, 50, 100, 100), padded, Rect(0, 0, 40, 50)},
        {"over the bottom-right border, halved", Rect(330, 180, 60, 60), halved, Rect(560, 260, 40, 40)},
        {"wholly in the border", Rect(0, 0, 90, 90), padded, Rect::null()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameBox(photoBoxOf(c.found, padded, c.searched, 100, 600, 300), c.inPhoto)) << c.name;
    }
    // An odd size does not halve exactly: the true ratio maps back.
    EXPECT_TRUE(sameBox(photoBoxOf(Rect(0, 0, 10, 10), Size{801, 501}, Size{401, 251}, 0, 801, 501),
                        Rect(0, 0, 10 * 801.0 / 401, 10 * 501.0 / 251)));
}

TEST(DetectorGeometry, TheLargestFaceWinsAndGrowsIntoABodyInsideThePhoto) {
    // The second and third boxes tie at an area of 600, and the earlier one wins. The null box is
    // passed over.
    EXPECT_EQ(largestBox({Rect(0, 0, 10, 10), Rect(50, 50, 30, 20), Rect(5, 5, 20, 30), Rect::null()}),
              Rect(50, 50, 30, 20));
    EXPECT_TRUE(largestBox({}).isNull());

    // A 1000 x 1000 photo: a body spans at least 600 each way.
    struct Case {
        const char* name;
        Rect face;
        Rect body;
    };
    // The expected bodies are three faces wide and four high, starting half a face above it. For
    // the face of 250 that is 750 wide from x = 425 - 375 = 50, and from y = 75 down to 1075, cut
    // at 1000 to leave 925. The face of 60 gives just 180 by 240, so 600 each way is used about
    // the same centre, (500, 390). By the corner that square would start at (-280, 710), and it is
    // moved to (0, 400) at its full size.
    const std::vector<Case> cases{
        {"a large face: head and body around it", Rect(300, 200, 250, 250), Rect(50, 75, 750, 925)},
        {"a small face: the least share, about it", Rect(470, 300, 60, 60), Rect(200, 90, 600, 600)},
        {"a small face by the corner: moved inside", Rect(0, 950, 40, 40), Rect(0, 400, 600, 600)},
        {"a face as large as the photo", Rect(0, 0, 1000, 1000), Rect(0, 0, 1000, 1000)},
    };
    for (const auto& c : cases) EXPECT_TRUE(sameBox(bodyBoxAround(c.face, 1000, 1000), c.body)) << c.name;

    // The ratio of 4 to 3 is kept, so a height of 240 goes with a long side of 320. A photo
    // already smaller than that, as in the next line, is not enlarged.
    EXPECT_EQ(liftSize(640, 480), (PixelBox{0, 0, kLiftLongSide, 240}));
    EXPECT_EQ(liftSize(200, 100), (PixelBox{0, 0, 200, 100}));
    EXPECT_TRUE(sameBox(normalizedBox(Rect(20, 50, 100, 30), 200, 100), Rect(0.1, 0.2, 0.5, 0.3)));
}

// Declared ahead because the canvas cases below use it before its definition.
Bitmap gradient(int width, int height);

TEST(DetectorGeometry, AFlatCanvasAroundThePhotoIsLeftOut) {
    // Lays a 40 by 30 gradient on a canvas of one grey with its top-left corner at (x, y). Nothing
    // is clipped, so the gradient must fit inside the canvas.
    const auto onCanvas = [](int width, int height, int x, int y, std::uint8_t grey) {
        Bitmap canvas(width, height);
        for (std::size_t i = 0; i < canvas.bgra.size(); i += 4) {
            canvas.bgra[i] = canvas.bgra[i + 1] = canvas.bgra[i + 2] = grey;
            canvas.bgra[i + 3] = 255;
        }
        const Bitmap photo = gradient(40, 30);
        for (int row = 0; row < photo.height(); ++row) {
            // Copies one row at a time, four bytes to a pixel, since the canvas and the photo have
            // rows of different lengths.
            std::copy_n(photo.bgra.begin() + 4 * row * photo.width(), 4 * photo.width(),
                        canvas.bgra.begin() + 4 * ((y + row) * width + x));
        }
        return canvas;
    };
    struct Case {
        const char* name;
        Bitmap photo;
        PixelBox content;
    };
    // The last case has no edge to trim to, and the whole picture is kept rather than an empty
    // box.
    const std::vector<Case> cases{
        {"no canvas", gradient(40, 30), {0, 0, 40, 30}},
        {"white on both sides", onCanvas(80, 30, 20, 0, 255), {20, 0, 40, 30}},
        {"black, off centre", onCanvas(70, 50, 0, 12, 0), {0, 12, 40, 30}},
        {"grey all round", onCanvas(60, 50, 10, 10, 128), {10, 10, 40, 30}},
        {"all flat", Bitmap(8, 6), {0, 0, 8, 6}},
    };
    for (const auto& c : cases) EXPECT_EQ(contentBox(c.photo), c.content) << c.name;
}

// Red grows to the right and green downwards, so neither the border rows nor the columns are of
// one colour and they cannot pass for canvas. Dividing by the full width keeps the values below
// 255: at width 40 the last column has 255 * 39 / 40 = 248.
Bitmap gradient(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto i = 4 * static_cast<std::size_t>(y * width + x);
            bitmap.bgra[i + Bitmap::red] = static_cast<std::uint8_t>(255 * x / width);
            bitmap.bgra[i + Bitmap::green] = static_cast<std::uint8_t>(255 * y / height);
            bitmap.bgra[i + Bitmap::blue] = 128;
            bitmap.bgra[i + Bitmap::alpha] = 255;
        }
    }
    return bitmap;
}

TEST(CatFaceDetector, APlainPictureHasNoCat) {
    EXPECT_TRUE(CatFaceDetector().detect(gradient(400, 300)).objects.empty());
    // The detector reports no cat as an empty list, while the analysis built on it throws. FAIL
    // covers the case where it returns normally.
    try {
        analyzeThumbnail(gradient(200, 150), cascadeFolder());
        FAIL() << "a cat was found";
    } catch (const PhotoError& error) {
        EXPECT_EQ(error, PhotoError::notACatOrDog());
    }
}

const std::filesystem::path kPhotos = PELTO_TEST_PHOTOS;

// An analysis gives its species, a photo error its own name, and a failure its message after a
// prefix, so a mismatch in a test says which of the three came back.
std::string verdict(const PhotoOutcome& outcome) {
    if (const auto* analysis = std::get_if<PhotoAnalysis>(&outcome)) {
        return analysis->species == Species::cat ? "cat" : "dog";
    }
    if (const auto* error = std::get_if<PhotoError>(&outcome)) return error->what();
    return "failure: " + std::get<PhotoFailure>(outcome).message;
}

// The cat fixture as a user might hold it: each copy made and saved as a file,
// then read as the picker reads it.
struct HeldCopy {
    // The name labels failures and is also the file's name in savedCopy, so it has to be unique
    // and usable as one.
    const char* name;
    std::function<QImage(const QImage&)> make;
    const char* format = "PNG";
};

QImage scaledBy(const QImage& photo, double factor) {
    // The factor is already applied to both sides, each rounded on its own, so Qt is told not to
    // fit the aspect ratio again.
    return photo.scaled(QSize(int(std::lround(photo.width() * factor)), int(std::lround(photo.height() * factor))),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage onCanvas(const QImage& photo, int width, int height, QColor canvas, QPoint at) {
    QImage wider(width, height, QImage::Format_RGB32);
    wider.fill(canvas);
    // The temporary painter is destroyed at the end of this statement, which ends the painting
    // before the image is returned.
    QPainter(&wider).drawImage(at, photo);
    return wider;
}

const std::vector<HeldCopy>& heldCopies() {
    // The white canvas is half as wide again, so a quarter of the width on the left centres the
    // photo. The black one is a quarter higher, with an eighth above, but the photo sits against
    // its left edge.
    static const std::vector<HeldCopy> copies{
        {"as it is", [](const QImage& p) { return p; }},
        {"mirrored", [](const QImage& p) { return p.mirrored(true, false); }},
        {"0.5x", [](const QImage& p) { return scaledBy(p, 0.5); }},
        {"0.6x", [](const QImage& p) { return scaledBy(p, 0.6); }},
        {"0.8x", [](const QImage& p) { return scaledBy(p, 0.8); }},
        {"0.9x", [](const QImage& p) { return scaledBy(p, 0.9); }},
        {"1.25x", [](const QImage& p) { return scaledBy(p, 1.25); }},
        {"2x", [](const QImage& p) { return scaledBy(p, 2); }},
        {"3x", [](const QImage& p) { return scaledBy(p, 3); }},
        {"on a wider white canvas",
         [](const QImage& p) { return onCanvas(p, p.width() * 3 / 2, p.height(), Qt::white, {p.width() / 4, 0}); }},
        {"on a larger black canvas, off centre",
         [](const QImage& p) { return onCanvas(p, p.width() * 3 / 2, p.height() * 5 / 4, Qt::black, {0, p.height() / 8}); }},
        {"as a JPEG", [](const QImage& p) { return p; }, "JPEG"},
        {"mirrored, as a JPEG", [](const QImage& p) { return p.mirrored(true, false); }, "JPEG"},
        {"2x, as a JPEG", [](const QImage& p) { return scaledBy(p, 2); }, "JPEG"},
    };
    return copies;
}

std::filesystem::path savedCopy(const HeldCopy& copy, const QImage& photo, const std::filesystem::path& folder) {
    // Wrapping one side in std::string compares the text; two plain char pointers would compare
    // addresses.
    const std::filesystem::path file = folder / (std::string(copy.name) + (copy.format == std::string("JPEG") ? ".jpg" : ".png"));
    // Quality 90 loses detail in a JPEG only. PNG is lossless, so there it affects just the
    // compression.
    EXPECT_TRUE(copy.make(photo).save(QString::fromStdString(file.string()), copy.format, 90)) << copy.name;
    return file;
}

TEST(CatFaceDetector, TheCatIsFoundHoweverItsPhotoIsHeld) {
    testing::TempDir dir;
    const QImage cat(QString::fromStdString((kPhotos / "chelsea.png").string()));
    ASSERT_FALSE(cat.isNull());
    for (const HeldCopy& copy : heldCopies()) {
        // EXPECT lets the loop go on, so one run names all the copies in which the cat is missed.
        EXPECT_EQ(verdict(photoOutcome(savedCopy(copy, cat, dir.path()))), "cat") << copy.name;
    }
}

// The same photo saved as PNG and as JPEG gives the same fur, though the cascades
// find its muzzle in one, its whole face in another and an eye in a third.
TEST(CatFaceDetector, APhotoAsPngOrJpegGivesTheSameFirstColor) {
    testing::TempDir dir;
    for (const char* name : {"chelsea.png"}) {
        const QImage cat(QString::fromStdString((kPhotos / name).string()));
        ASSERT_FALSE(cat.isNull()) << name;
        struct Encoding {
            const char* format;
            int quality;
        };
        std::vector<RGB> firsts;
        // The PNG has to come first, as its colour is the reference for the rest. Its quality of
        // -1 asks Qt for the default.
        for (const Encoding& encoding : {Encoding{"PNG", -1}, Encoding{"JPEG", 95}, Encoding{"JPEG", 90},
                                         Encoding{"JPEG", 85}, Encoding{"JPEG", 75}, Encoding{"JPEG", 60}}) {
            const std::string label = std::string(name) + " as " + encoding.format + " " + std::to_string(encoding.quality);
            // The quality is part of the file name, so the five JPEGs do not overwrite one
            // another.
            const auto file = dir / (std::to_string(encoding.quality) + "." + encoding.format);
            ASSERT_TRUE(cat.save(QString::fromStdString(file.string()), encoding.format, encoding.quality)) << label;
            const PhotoOutcome outcome = photoOutcome(file);
            const auto* analysis = std::get_if<PhotoAnalysis>(&outcome);
            // front() needs at least one colour, so an empty list stops the test here.
            ASSERT_TRUE(analysis != nullptr && !analysis->colors.empty()) << label << ": " << verdict(outcome);
            if (!firsts.empty()) {
                // One fur in another light or another lift: a muzzle-sized box
                // used to flip between tan and a dark brown.
                EXPECT_LT(labDifference(analysis->colors.front(), firsts.front()), 12)
                    << label << " gives " << analysis->colors.front().hex() << " against the PNG's "
                    << firsts.front().hex();
            }
            firsts.push_back(analysis->colors.front());
        }
    }
}

TEST(CatFaceDetector, RealPhotosWithoutACatHaveNone) {
    for (const char* name : {"astronaut.jpg", "coffee.jpg", "motorcycle.jpg", "rocket.jpg"}) {
        EXPECT_EQ(verdict(photoOutcome(kPhotos / name)), "notACatOrDog") << name;
    }
}

TEST(CatFaceDetector, AMissingCascadeIsTheDetectorsOwnError) {
    testing::TempDir empty;
    EXPECT_THROW(CatFaceDetector{empty.path()}, DetectorError);
    // An unreadable cascade too.
    std::ofstream(empty / "haarcascade_frontalcatface.xml") << "<opencv_storage>";
    // These temporary streams close at the end of their statements, so both files are fully
    // written before the detector opens them.
    std::ofstream(empty / "haarcascade_frontalcatface_extended.xml") << "not xml";
    EXPECT_THROW(CatFaceDetector{empty.path()}, DetectorError);
}

}  // namespace
}  // namespace pelto::choice
