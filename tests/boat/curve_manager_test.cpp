// The quadratic arc used by every flight.
#include "game/boat/curve_manager.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::CurveManager;

TEST(CurveManagerTest, PointsAlongTheArc) {
    const Vec3 a(0, 0, 0), b(0, 2, 0), c(4, 0, 0);
    struct Case {
        float t;
        Vec3 clamped, unclamped;
    };
    // The weights are (1 - t)^2 for a, 2t(1 - t) for b and t^2 for c. At t = -0.5 the unclamped
    // point is therefore (1, -3, 0), while the clamped one stays at a.
    const Case cases[] = {
        {0, a, a},
        {0.5f, {1, 1, 0}, {1, 1, 0}},
        {1, c, c},
        {1.3f, c, {1.3f * 1.3f * 4, 2 * 1.3f * (1 - 1.3f) * 2, 0}},
        {-0.5f, a, {0.25f * 4, 2 * -0.5f * 1.5f * 2, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        const Vec3 p = CurveManager::Curve(a, b, c, k.t);
        const Vec3 q = CurveManager::CurveUnclamped(a, b, c, k.t);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i], k.clamped[i], 1e-5f);
            EXPECT_NEAR(q[i], k.unclamped[i], 1e-5f);
        }
    }
    // Exactly the end point past t = 1, and the mid-point rule (a + 2b + c) / 4.
    EXPECT_EQ(CurveManager::Curve(a, b, c, 1.3f), c);
    // With a at the origin its weight never shows in the table above, so these points have no zero
    // coordinate: x at the middle is (3 - 4 + 6) / 4 = 1.25.
    const Vec3 d(3, -1, 7), e(-2, 5, 1), f(6, 6, -4);
    const Vec3 mid = CurveManager::Curve(d, e, f, 0.5f);
    const Vec3 want = (d + 2.0f * e + f) / 4.0f;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(mid[i], want[i], 1e-5f);
}

}  // namespace
