// Tweens: every ease's ends and a few inner points, stepping with exact time steps, bad steps
// ignored, and the punch bump.
#include "engine/kits/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Ease;

// Checks the easing curves, the tween stepper and the punch bump against known values. Single
// points and both curve ends are read straight from the functions, while one tween is walked
// through a whole run so that its value, its return flag and its done state are seen together.
struct EaseCase {
    Ease ease;
    float t;
    float want;
};

TEST(TweenTest, EasesStartAtZeroEndAtOneAndBendAsNamed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Times past either end clamp: Linear at 2 gives 1 and OutQuad at -1 gives 0, while NaN counts
    // as 0.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},  {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},  {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::Linear, 2, 1},
        {Ease::OutQuad, -1, 0},        {Ease::InQuad, nan, 0},
    };
    for (const EaseCase& c : cases) EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, c.t), c.want) << c.t;
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack}) {
        EXPECT_NEAR(engine::EaseValue(e, 0), 0, 1e-6);
        EXPECT_NEAR(engine::EaseValue(e, 1), 1, 1e-6);
    }
    EXPECT_GT(engine::EaseValue(Ease::OutBack, 0.6f), 1.05f) << "overshoots before settling";
}

TEST(TweenTest, RunsForItsDurationAndIgnoresBadSteps) {
    // Four steps of 0.125 make exactly 0.5 in binary, so no rounding blurs the last step. After
    // two, the value is 10 + 0.5 * 10 = 15.
    engine::Tween<float> t{10, 20, 0.5f, Ease::Linear};
    EXPECT_FLOAT_EQ(t.Value(), 10);
    EXPECT_TRUE(t.Advance(0.125f));
    EXPECT_TRUE(t.Advance(0.125f));
    EXPECT_FLOAT_EQ(t.Value(), 15);
    // The result stays true because the tween is still running, not because the step was accepted.
    EXPECT_TRUE(t.Advance(-1));
    EXPECT_TRUE(t.Advance(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(t.Advance(std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(t.Value(), 15) << "bad steps move nothing";
    EXPECT_TRUE(t.Advance(0.125f));
    EXPECT_FALSE(t.Advance(0.125f)) << "done on the step that reaches the duration";
    EXPECT_TRUE(t.Done());
    EXPECT_FALSE(t.Advance(1));
    EXPECT_FLOAT_EQ(t.Value(), 20) << "and stays at the end";

    // A zero duration is done before any Advance and gives the end value.
    engine::Tween<float> instant{1, 2, 0};
    EXPECT_TRUE(instant.Done());
    EXPECT_FLOAT_EQ(instant.Value(), 2);
}

TEST(TweenTest, PunchRisesToOneAndFallsBackToZero) {
    EXPECT_FLOAT_EQ(engine::PunchValue(0), 0);
    // The peak comes at 0.3, not halfway.
    EXPECT_FLOAT_EQ(engine::PunchValue(0.3f), 1);
    EXPECT_NEAR(engine::PunchValue(1), 0, 1e-6);
    EXPECT_GT(engine::PunchValue(0.15f), 0.5f);
    EXPECT_NEAR(engine::PunchValue(5), 0, 1e-6);
}

}  // namespace
