/*
 * Draws the QML photo backdrop and a glass card in a real window and judges the result by its
 * pixels. writeSquares makes a photo full of hard edges, BackdropView loads it into a small scene,
 * and neighbourDifference turns an area of the grabbed window into one number: low where the
 * picture is blurred, high where it is sharp. Blurring finishes some time after the window is
 * shown, so the tests run the event loop until drawnBlurred holds before they grab. The desktop's
 * colour scheme is state shared by the whole process, so the first test sets it before building a
 * view and clears it at its end.
 */
#include <cstdlib>
#include <memory>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include "app/choice/appearance_state.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/app/shell/event_wait.hpp"

// A statically linked QML plugin needs this import, at global scope, to be pulled into the
// program; the scene's `import Pelto.Choice` is resolved only at run time.
Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)

namespace pelto::choice {
namespace {

// Squares of six pixels, black and white: every edge as sharp as a photo's can be.
void writeSquares(const std::filesystem::path& file) {
    // With squares of six, pixel (5, 0) gives 0 + 0 and is black, (6, 0) gives 1 + 0 and is white,
    // and (6, 6) gives 1 + 1 and is black again.
    QImage squares(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < squares.height(); ++y) {
        for (int x = 0; x < squares.width(); ++x) {
            squares.setPixel(x, y, ((x / 6 + y / 6) % 2) ? 0xffffffff : 0xff000000);
        }
    }
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(squares.save(QString::fromStdString(file.string()), "PNG"));
}

// How much a picture changes from one pixel to the next within `area`: the
// mean absolute difference of each pixel's colour channels from those of its
// right and lower neighbours, from 0 to 255.
double neighbourDifference(const QImage& picture, QRect area) {
    double sum = 0;
    long count = 0;
    // QRect's bottom() and right() are the last row and column inside it, so stopping before them
    // keeps x + 1 and y + 1 within the area, even at the picture's edge.
    for (int y = area.top(); y < area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x) {
            const QRgb here = picture.pixel(x, y);
            for (const QRgb next : {picture.pixel(x + 1, y), picture.pixel(x, y + 1)}) {
                // Where unscaled squares of six are drawn, about one neighbour in six differs, by
                // 255, so the mean is near 42. A flat colour gives 0.
                sum += std::abs(qRed(here) - qRed(next)) + std::abs(qGreen(here) - qGreen(next)) +
                       std::abs(qBlue(here) - qBlue(next));
                count += 3;
            }
        }
    }
    return count ? sum / count : 0;
}

using pelto::testing::runEventsUntil;

// Walks the visual tree depth first and returns the first match. The class name must carry its
// namespace, and `item` must not be null.
QQuickItem* findItem(QQuickItem* item, const char* type) {
    if (item->inherits(type)) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, type)) return found;
    }
    return nullptr;
}

// The backdrop as the picker uses it, in a window of 400 by 260, with a glass
// card over its sharp trailing side; `tick` is a square the test recolours to
// make the window draw again.
class BackdropView {
public:
    explicit BackdropView(const std::filesystem::path& photo) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import Pelto.Choice
Item {
    width: 400; height: 260
    property alias source: backdrop.source
    PhotoBackdrop { id: backdrop; anchors.fill: parent; leadingDarkness: 0.7 }
    GlassBackground { objectName: "card"; x: 300; y: 40; width: 90; height: 140; radius: 22; behind: backdrop }
    Rectangle { objectName: "tick"; width: 2; height: 2; color: "red" }
}
)",
                          QUrl());
        // The source goes in as an initial property, so it is set before the scene is complete. If
        // creation fails the cast gives null.
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("source"), QString::fromStdString(photo.string())}})));
        EXPECT_TRUE(root) << component.errorString().toStdString();
        // A constructor cannot use ASSERT, so a failed load leaves `root` null and each test
        // asserts on it before going further.
        if (!root) return;
        // This sets the visual parent only; `root` still owns the item.
        root->setParentItem(window.contentItem());
        window.resize(400, 260);
        window.show();
    }

    QQuickItem* photo() const { return findItem(root.get(), "pelto::choice::PhotoImage"); }
    QQuickItem* frost() const { return findItem(root.get(), "pelto::choice::BackdropFrost"); }
    // Both blurs are made separately, the photo's own and the card's, so both have to be ready. An
    // item that is not found counts as not ready.
    bool drawnBlurred() const {
        return photo() && photo()->property("blurred").toBool() && frost() && frost()->property("frosted").toBool();
    }
    void drawAgain() {
        // The colour has to change for the window to be redrawn, hence the switch between red and
        // blue.
        auto* tick = root->findChild<QQuickItem*>("tick");
        tick->setProperty("color", tick->property("color").value<QColor>() == Qt::red ? QColor(Qt::blue)
                                                                                       : QColor(Qt::red));
    }

    // Members are destroyed in reverse order, so the scene goes before the window that shows it
    // and the engine that made it.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST(PhotoBackdropView, TheLeadingSideIsBlurredTheTrailingSharpAndTheGlassFrostedInBothLooks) {
    pelto::testing::TempDir dir;
    writeSquares(dir / "squares.png");
    for (const unsigned look : {2u, 1u}) {  // light, then dark
        SCOPED_TRACE(look == 1u ? "dark" : "light");
        desktopAppearance().setPortalColorScheme(look);
        BackdropView view(dir / "squares.png");
        ASSERT_TRUE(view.root);
        ASSERT_TRUE(runEventsUntil([&] { return view.drawnBlurred(); }))
            << "the photo and its blurred copy were made: " << view.photo()->property("loaded").toBool()
            << view.photo()->property("blurred").toBool() << view.frost()->property("frosted").toBool();
        const QImage shown = view.window.grabWindow();
        // The areas below are in window units, which match the image's pixels only at this size.
        ASSERT_EQ(shown.size(), QSize(400, 260));

        // A blank window would pass the low limits too; the high one on the trailing side rules
        // that out.
        EXPECT_LT(neighbourDifference(shown, QRect(0, 0, 40, 260)), 1.5) << "the leading tenth";
        // The card ends at y = 40 + 140 = 180, so an area starting at 190 is clear of it.
        EXPECT_GT(neighbourDifference(shown, QRect(300, 190, 100, 70)), 40) << "the trailing quarter, below the card";
        // The card's inside, clear of its rim and corners, over sharp squares.
        EXPECT_LT(neighbourDifference(shown, QRect(310, 60, 70, 100)), 1.5) << "the glass card";
    }
    desktopAppearance().setPortalColorScheme(std::nullopt);
}

TEST(PhotoBackdropView, APhotoThatFailedIsReadAgainAtTheNextDrawing) {
    pelto::testing::TempDir dir;
    BackdropView view(dir / "later.png");
    ASSERT_TRUE(view.root);
    // The file is written only once the first read has failed. Written earlier, it might be found
    // by that read and the test would show nothing.
    ASSERT_TRUE(runEventsUntil([&] { return view.photo() && view.photo()->property("failed").toBool(); }));

    writeSquares(dir / "later.png");
    view.drawAgain();
    ASSERT_TRUE(runEventsUntil([&] { return view.drawnBlurred(); })) << "the window drew again, so the photo was read again";
    EXPECT_GT(neighbourDifference(view.window.grabWindow(), QRect(300, 190, 100, 70)), 40);
}

}  // namespace
}  // namespace pelto::choice
