#include "tests/e2e/support/screenshots.hpp"

#include <QLineF>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {

QImage screenshot(const std::string& name) {
    const char* folder = std::getenv("PELTO_XSTACK_DIR");
    const std::string file = std::string(folder ? folder : "/tmp") + "/" + name + ".png";
    run({"import", "-window", "root", file});
    return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

int difference(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

int changedPixels(const QImage& a, const QImage& b, const QRect& area) {
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) changed += difference(a.pixel(x, y), b.pixel(x, y)) > 60;
    return changed;
}

std::optional<QPoint> middleOfChange(const QImage& before, const QImage& after, const QRect& area) {
    std::vector<QPoint> changed;
    double sx = 0, sy = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (difference(before.pixel(x, y), after.pixel(x, y)) <= 60) continue;
            changed.emplace_back(x, y);
            sx += x;
            sy += y;
        }
    }
    if (changed.size() < 50) return std::nullopt;
    const QPointF centre(sx / static_cast<double>(changed.size()), sy / static_cast<double>(changed.size()));
    return *std::min_element(changed.begin(), changed.end(), [&](QPoint a, QPoint b) {
        return QLineF(centre, a).length() < QLineF(centre, b).length();
    });
}

QImage stillScreen(const QRect& area, const std::string& name) {
    QImage now = screenshot(name);
    EXPECT_TRUE(waitUntil([&] {
        const QImage next = screenshot(name);
        const bool settled = changedPixels(now, next, area) < 300;
        now = next;
        return settled;
    })) << "the picture holds still";
    return now;
}

}  // namespace pelto::testing::e2e
