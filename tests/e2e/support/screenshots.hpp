#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>
#include <string>

// Finding what Pelto painted by comparing pictures of the root window.
namespace pelto::testing::e2e {

// The root window now, saved as <name>.png in the test stack's folder.
QImage screenshot(const std::string& name);

// The sum of the channel differences of two pixels.
int difference(QRgb a, QRgb b);

// How many pixels inside `area` differ clearly between the pictures.
int changedPixels(const QImage& a, const QImage& b, const QRect& area);

// Of the pixels inside `area` that differ between the pictures, the one
// nearest to their centre: inside a painted pet rather than on its outline or
// a tail that moves. None when fewer than 50 changed.
std::optional<QPoint> middleOfChange(const QImage& before, const QImage& after, const QRect& area);

// The screen once what shows inside `area` holds still between two pictures
// (fewer than 300 pixels change); the test fails when it never does.
QImage stillScreen(const QRect& area, const std::string& name = "still");

}  // namespace pelto::testing::e2e
