#include "core/engine/trackers/stroke_detector.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pelto {
namespace {

struct Sample {
    double x;
    bool over;
    double now;
    bool expected;
};

void feed(StrokeDetector& detector, const std::vector<Sample>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        EXPECT_EQ(detector.update(s.x, s.over, s.now), s.expected) << "sample " << i;
    }
}

TEST(StrokeDetector, RubbingBackAndForthIsAStrokeAtTheThirdReversal) {
    StrokeDetector detector;
    feed(detector, {{100, true, 0.0, false},   // sets the turning point
                    {110, true, 0.2, false},   // sets the direction
                    {100, true, 0.4, false},   // reversal 1
                    {110, true, 0.6, false},   // reversal 2
                    {100, true, 0.8, true}});  // reversal 3
    EXPECT_EQ(detector.reversals(), (std::vector<double>{0.4, 0.6, 0.8}));

    // Reporting does not clear it: a small movement still reports the stroke.
    EXPECT_TRUE(detector.update(103, true, 0.9));
    // A movement further the same way only moves the turning point.
    EXPECT_TRUE(detector.update(95, true, 1.0));
    EXPECT_EQ(detector.turningPoint(), 95);
    EXPECT_EQ(detector.direction(), -1);
}

TEST(StrokeDetector, AReversalNeedsTheFullMinimumBackFromTheFarthestPoint) {
    StrokeDetector detector;
    detector.update(100, true, 0);
    detector.update(120, true, 0.1);  // direction +1, turning point 120
    detector.update(112.1, true, 0.2);  // 7.9 back: nothing
    EXPECT_EQ(detector.turningPoint(), 120);
    EXPECT_EQ(detector.direction(), 1);
    EXPECT_TRUE(detector.reversals().empty());

    detector.update(112, true, 0.3);  // exactly 8 back: a reversal
    EXPECT_EQ(detector.turningPoint(), 112);
    EXPECT_EQ(detector.direction(), -1);
    EXPECT_EQ(detector.reversals(), std::vector<double>{0.3});
}

TEST(StrokeDetector, TheFirstDirectionNeedsTheMinimumMovementToo) {
    StrokeDetector detector;
    detector.update(100, true, 0);
    detector.update(92.5, true, 0.1);
    EXPECT_EQ(detector.direction(), 0);
    EXPECT_EQ(detector.turningPoint(), 100);
    detector.update(92, true, 0.2);
    EXPECT_EQ(detector.direction(), -1);
    EXPECT_EQ(detector.turningPoint(), 92);
}

TEST(StrokeDetector, LeavingThePetForgetsTheReversals) {
    StrokeDetector detector;
    feed(detector, {{100, true, 0.0, false},
                    {110, true, 0.1, false},
                    {100, true, 0.2, false},
                    {110, true, 0.3, false},
                    {110, false, 0.4, false},
                    {100, true, 0.5, false},
                    {110, true, 0.6, false},
                    {100, true, 0.7, false},
                    {110, true, 0.8, false}});
    EXPECT_EQ(detector.reversals().size(), 2u);
}

TEST(StrokeDetector, ReversalsExactlyAWindowOldStillCount) {
    StrokeDetector detector;
    feed(detector, {{100, true, -0.2, false},
                    {110, true, -0.1, false},
                    {100, true, 0.0, false},    // reversal at 0
                    {110, true, 0.5, false},    // reversal at 0.5
                    {100, true, 1.5, true},     // reversal at 1.5; the one at 0 is exactly 1.5 old
                    {102, true, 1.6, false}});  // now 1.6 old: dropped, two left
    EXPECT_EQ(detector.reversals(), (std::vector<double>{0.5, 1.5}));
}

}  // namespace
}  // namespace pelto
