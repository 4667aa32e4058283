#include "tests/e2e/support/screenshots.hpp"

#include <QLineF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {

namespace {

// The latest picture of each name in the running test. Writing every picture
// out would cost more than taking it (a wait takes dozens a second), so they
// are written only for a test that failed, for a person to look at.
std::map<std::string, QImage>& picturesOfThisTest() {
    static std::map<std::string, QImage> pictures;
    return pictures;
}

class FailedTestPictures : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { picturesOfThisTest().clear(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        auto& pictures = picturesOfThisTest();
        // Beside ctest's own logs, where they outlive the test's X stack.
        const auto folder = std::filesystem::path(PELTO_TEST_BIN_DIR) / "../Testing/e2e-pictures" /
                            (std::string(test.test_suite_name()) + "." + test.name());
        std::error_code error;
        // Those of an earlier failure would pass for this run's.
        std::filesystem::remove_all(folder, error);
        if (test.result()->Failed() && !pictures.empty()) {
            std::filesystem::create_directories(folder, error);
            for (const auto& [name, picture] : pictures) {
                picture.save(QString::fromStdString((folder / (name + ".png")).string()), "PNG", 80);
            }
            std::printf("pictures of the failed test: %s\n", std::filesystem::weakly_canonical(folder, error).c_str());
            std::fflush(stdout);
        }
        pictures.clear();
    }
};

}  // namespace

void keepPicturesOfFailedTests() { ::testing::UnitTest::GetInstance()->listeners().Append(new FailedTestPictures); }

QImage screenshot(const std::string& name) {
    QImage picture = grabRootWindow();
    picturesOfThisTest()[name] = picture;
    return picture;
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

bool deepInChange(const QImage& before, const QImage& after, QPoint point, int margin) {
    const QRect around(point.x() - margin, point.y() - margin, 2 * margin + 1, 2 * margin + 1);
    if (!before.rect().contains(around) || !after.rect().contains(around)) return false;
    return changedPixels(before, after, around) == around.width() * around.height();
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
    const auto nearer = [&](QPoint a, QPoint b) { return QLineF(centre, a).length() < QLineF(centre, b).length(); };
    // The centre of a sitting cat can fall between its legs; the changed
    // pixel nearest to it is then on an outline that moves with each breath.
    std::sort(changed.begin(), changed.end(), nearer);
    const auto deep = std::find_if(changed.begin(), changed.end(),
                                   [&](QPoint p) { return deepInChange(before, after, p); });
    return deep != changed.end() ? *deep : changed.front();
}

QImage stillScreen(const QRect& area, const std::string& name, std::chrono::milliseconds holdFor, int moving) {
    using Clock = std::chrono::steady_clock;
    QImage held = screenshot(name);
    auto since = Clock::now();
    int alike = 0;  // pictures since `held` that match it
    EXPECT_TRUE(waitUntil([&] {
        const QImage next = screenshot(name);
        if (changedPixels(held, next, area) >= moving) {
            held = next;
            since = Clock::now();
            alike = 0;
            return false;
        }
        // A hold is seen in two pictures at least: on a slow machine one
        // picture can span a pose that only pauses.
        ++alike;
        return Clock::now() - since >= holdFor && (holdFor.count() == 0 || alike >= 2);
    }, {}, holdFor.count() > 0 ? startupDeadline() : reactionDeadline())) << "the picture holds still";
    return held;
}

}  // namespace pelto::testing::e2e
