// The hint's pointer: over a target on screen, at the safe area's edge towards one off it.
#include "game/ui/hint_pointer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;
using engine::Vec3;

TEST(HintPointerTest, PointsDownOntoATargetOnScreenAndFromTheEdgeTowardsOneOffIt) {
    // A 450 x 800 screen with a 40 px notch at the top; 50 px kept inside it.
    const engine::Vec4 safe(0, 0, 450, 760);
    const struct {
        const char* name;
        Vec3 projected;
        bool onScreen;
        Vec2 at;
        float angle;
    } cases[] = {
        {"on screen", {200, 300, 40}, true, {200, 300}, -90},
        {"off to the right", {900, 380, 40}, false, {400, 380}, 0},
        {"under the notch", {225, 790, 40}, false, {225, 710}, 90},
        {"behind, mirrored", {225, 100, -40}, false, {225, 710}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float angle = 0;
        bool onScreen = false;
        const Vec2 at = game::HintPointer::Place(c.projected, safe, 50, angle, onScreen);
        EXPECT_EQ(onScreen, c.onScreen);
        EXPECT_NEAR(at.x, c.at.x, 1e-3f);
        EXPECT_NEAR(at.y, c.at.y, 1e-3f);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
    }
    float angle = 0;
    bool onScreen = true;
    const Vec2 at = game::HintPointer::Place({NAN, NAN, 1}, safe, 50, angle, onScreen);
    EXPECT_FALSE(onScreen);
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
}

}  // namespace
