// The world's render scale follows the frame times: down when they run long, up after fast
// ones, and settling rather than see-sawing.
#include "engine/render/render_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

float Feed(RenderScaleGovernor& g, double seconds, int frames) {
    for (int i = 0; i < frames; ++i) g.Update(seconds);
    return g.scale();
}

TEST(RenderScaleGovernorTest, FollowsTheFrameTimes) {
    RenderScaleGovernor g;
    EXPECT_FLOAT_EQ(Feed(g, 1.0 / 60, 600), 1.0f) << "fast frames keep full scale";
    EXPECT_FLOAT_EQ(Feed(g, 1.0 / 30, 30), 0.9f) << "one window of long frames, one step down";
    EXPECT_FLOAT_EQ(Feed(g, 1.0 / 30, 300), RenderScaleGovernor::kMinScale) << "never below";
    EXPECT_FLOAT_EQ(Feed(g, 1.0 / 52, 600), RenderScaleGovernor::kMinScale)
        << "frames between long and fast hold the scale";
    // Four seconds of fast frames raise it a step.
    EXPECT_FLOAT_EQ(Feed(g, 1.0 / 60, 60 * 4 + 30), 0.6f);
}

TEST(RenderScaleGovernorTest, ARaiseThatFailsWaitsLongerNextTime) {
    RenderScaleGovernor g;
    Feed(g, 1.0 / 30, 30);
    ASSERT_FLOAT_EQ(g.scale(), 0.9f);
    Feed(g, 1.0 / 60, 60 * 4 + 30);
    ASSERT_FLOAT_EQ(g.scale(), 1.0f);
    Feed(g, 1.0 / 30, 30);  // long again at once
    EXPECT_FLOAT_EQ(g.scale(), 0.9f);
    EXPECT_DOUBLE_EQ(g.raiseWait(), 8);
    EXPECT_FLOAT_EQ(Feed(g, 1.0 / 60, 60 * 5), 0.9f) << "five fast seconds are not yet enough";
    EXPECT_FLOAT_EQ(Feed(g, 1.0 / 60, 60 * 4), 1.0f);
}

TEST(RenderScaleGovernorTest, GapsAndNonsenseAreNotFrames) {
    RenderScaleGovernor g;
    for (double bad : {0.0, -1.0, 0.5, 30.0, std::nan(""), std::numeric_limits<double>::infinity()})
        Feed(g, bad, 100);
    EXPECT_FLOAT_EQ(g.scale(), 1.0f);
}

}  // namespace
}  // namespace engine
