/*
 * Writes throwaway packs to disk, loads them back and checks the drawn scale and sprite size that
 * a saved size step leads to. The pack's filter picks the rule: "linear" multiplies the default
 * scale by powers of 1.25, while "nearest" moves through whole scales from 1 to 10. A step outside
 * the range acts like the nearest end of it.
 */
#include "app/stage/pet_character.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::stage {
namespace {

using testing::PackFixture;
using testing::TempDir;

Pack packWith(const TempDir& dir, const std::string& filter, double defaultScale, int width = 8, int height = 8) {
    // The folder name carries filter and scale, so cases that differ in either can share one
    // TempDir.
    PackFixture fixture(dir / ("pack-" + filter + std::to_string(defaultScale)));
    fixture.manifest["render"]["filter"] = filter;
    fixture.manifest["render"]["defaultScale"] = defaultScale;
    for (auto& [name, clip] : fixture.manifest["states"].items()) clip["frameSize"] = {width, height};
    fixture.write();
    return Pack::load(fixture.folder, false);
}

TEST(PetTuning, SizeStepsFollowTheRenderFilter) {
    TempDir dir;
    struct Case {
        std::string filter;
        double defaultScale;
        int step;
        ClosedRange<int> range;
        double scale;
    };
    // For "nearest" the default is rounded to r and the range runs from min(0, 1 - r) to max(0, 10
    // - r), so step 0 stays inside it. A default of 12 gives {-11, 0}, and step 0 then draws at
    // 10.
    const Case cases[] = {
        {"linear", 0.5, 2, {-4, 4}, 0.78125},
        {"linear", 1.0, 9, {-4, 4}, 1.0 * 1.25 * 1.25 * 1.25 * 1.25},  // beyond the range: its end
        {"linear", 1.0, -4, {-4, 4}, 1.0 / (1.25 * 1.25 * 1.25 * 1.25)},
        {"nearest", 3, 0, {-2, 7}, 3},
        {"nearest", 3, 7, {-2, 7}, 10},
        {"nearest", 3, 8, {-2, 7}, 10},  // 7 and 8 look alike
        {"nearest", 3, -5, {-2, 7}, 1},
        {"nearest", 2.5, 0, {-2, 7}, 3},  // halves round away from zero
        {"nearest", 12, 0, {-11, 0}, 10},
        {"nearest", 0.4, 0, {0, 10}, 1},
        // A hand-edited step must not overflow r + step.
        {"nearest", 3, INT_MAX, {-2, 7}, 10},
        {"nearest", 3, INT_MIN, {-2, 7}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter + " " + std::to_string(c.defaultScale) + " step " + std::to_string(c.step));
        const Pack pack = packWith(dir, c.filter, c.defaultScale);
        EXPECT_EQ(PetTuning::sizeStepRange(pack), c.range);
        EXPECT_DOUBLE_EQ(PetTuning::scale(pack, c.step), c.scale);
    }
}

TEST(PetTuning, SpriteSidesRoundHalfAwayFromZero) {
    TempDir dir;
    const Pack pack = packWith(dir, "linear", 0.5, 100, 80);
    const double scale = PetTuning::scale(pack, 2);
    EXPECT_EQ(spriteSize(pack, scale), (Size{78, 63}));  // 78.125 x 62.5
}

}  // namespace
}  // namespace pelto::stage
