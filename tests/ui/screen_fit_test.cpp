// Fitting small pieces into the usable screen and off what must stay visible.
#include "engine/ui/screen_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Rect;
using engine::Vec2;
namespace fit = engine::ScreenFit;

TEST(ScreenFitTest, InsideMovesTheLeastAndCentresWhatCannotFit) {
    const Rect area{0, 0, 450, 760};
    const struct {
        const char* name;
        Vec2 centre, size, want;
    } cases[] = {
        {"already inside", {200, 300}, {60, 60}, {200, 300}},
        {"over the left edge", {10, 300}, {60, 60}, {30, 300}},
        {"over the top corner", {449, 800}, {60, 40}, {420, 740}},
        {"wider than the area", {100, 300}, {500, 40}, {225, 300}},
        {"not a number", {NAN, 300}, {60, 60}, {225, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 at = fit::Inside(c.centre, c.size, area);
        EXPECT_NEAR(at.x, c.want.x, 1e-3f);
        EXPECT_NEAR(at.y, c.want.y, 1e-3f);
    }
}

// Pieces moved off a rectangle keep a pixel of gap.
TEST(ScreenFitTest, ClearTakesTheShortestMoveOffEveryRectangleThatStaysInside) {
    const Rect area{0, 0, 450, 800};
    const Rect boat{180, 300, 90, 160};
    const Rect notice{90, 640, 270, 50};
    const struct {
        const char* name;
        Vec2 centre, size;
        std::vector<Rect> keepOut;
        Vec2 want;
    } cases[] = {
        {"nothing in the way", {100, 100}, {40, 40}, {boat}, {100, 100}},
        {"over the boat's top", {225, 450}, {40, 40}, {boat}, {225, 481}},
        {"over the boat's left side", {190, 380}, {40, 40}, {boat}, {159, 380}},
        {"a wide line over the boat goes above or below it", {225, 440}, {400, 50}, {boat}, {225, 486}},
        {"between the boat and the notice", {225, 470}, {200, 60}, {boat, notice}, {225, 491}},
        {"at the edge beside the boat, kept inside", {440, 380}, {40, 40}, {Rect{400, 300, 50, 160}},
         {379, 380}},
        {"no room anywhere: inside only", {225, 400}, {40, 40}, {area}, {225, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 at = fit::Clear(c.centre, c.size, area, c.keepOut);
        EXPECT_NEAR(at.x, c.want.x, 1e-3f);
        EXPECT_NEAR(at.y, c.want.y, 1e-3f);
        EXPECT_TRUE(fit::Within(fit::Box(at, c.size), area));
    }
}

}  // namespace
