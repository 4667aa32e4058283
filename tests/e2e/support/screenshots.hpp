#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <optional>
#include <string>

// Finding what Pelto painted by comparing pictures of the root window.
namespace pelto::testing::e2e {

// How far inside a painted pet a point to click on lies, in pixels.
inline constexpr int kChangeMargin = 3;

// The root window now. The latest picture of each name is kept, and a test
// that fails leaves them as <name>.png in Testing/e2e-pictures/<Suite.Case>
// of the build folder (see keepPicturesOfFailedTests).
QImage screenshot(const std::string& name);

// Has the pictures of each failed test written out; called once from main.
void keepPicturesOfFailedTests();

// The sum of the channel differences of two pixels.
int difference(QRgb a, QRgb b);

// How many pixels inside `area` differ clearly between the pictures.
int changedPixels(const QImage& a, const QImage& b, const QRect& area);

// Whether every pixel within `margin` of `point` differs clearly between the
// pictures: a point that far inside a painted pet stays on it when the pet
// breathes or its outline is smoothed against the background.
bool deepInChange(const QImage& before, const QImage& after, QPoint point, int margin = kChangeMargin);

// Of the pixels inside `area` that differ between the pictures, the one
// nearest to their centre that lies deep in the change (see deepInChange), or
// failing that the nearest changed one: inside a painted pet rather than on
// its outline or a tail that moves. None when fewer than 50 changed.
std::optional<QPoint> middleOfChange(const QImage& before, const QImage& after, const QRect& area);

// The screen once what shows inside `area` holds still (fewer than `moving`
// pixels change) between two pictures and for at least `holdFor`, which
// outlasts a short animation whose frames a slow picture may miss; the test
// fails when it never does.
QImage stillScreen(const QRect& area, const std::string& name = "still",
                   std::chrono::milliseconds holdFor = std::chrono::milliseconds(0), int moving = 300);

}  // namespace pelto::testing::e2e
