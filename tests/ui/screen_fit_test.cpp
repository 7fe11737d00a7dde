// Fitting small pieces into the usable screen and off what must stay visible.
#include "engine/ui/screen_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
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

// Clear's search tried the other way round: every pair of candidate coordinates placed and
// tested against every rectangle in full.
Vec2 ClearByEveryPair(Vec2 centre, Vec2 size, const Rect& area, const std::vector<Rect>& keepOut) {
    auto clearOfAll = [&](Vec2 c) {
        for (const Rect& r : keepOut)
            if (fit::Overlap(fit::Box(c, size), r)) return false;
        return true;
    };
    const Vec2 start = fit::Inside(centre, size, area);
    if (clearOfAll(start)) return start;
    const Vec2 half = glm::max(size, Vec2(0)) * 0.5f + 1.0f;
    std::vector<float> xs{start.x}, ys{start.y};
    for (const Rect& r : keepOut) {
        xs.insert(xs.end(), {r.x - half.x, r.x + r.width + half.x});
        ys.insert(ys.end(), {r.y - half.y, r.y + r.height + half.y});
    }
    Vec2 best = start;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (float x : xs)
        for (float y : ys) {
            const Vec2 c = fit::Inside({x, y}, size, area);
            if (!clearOfAll(c)) continue;
            const Vec2 d = c - start;
            if (d.x * d.x + d.y * d.y < bestDistance) {
                bestDistance = d.x * d.x + d.y * d.y;
                best = c;
            }
        }
    return best;
}

// Markers and hint lines must land on the very same pixel (to the bit) whichever way the
// search is done: crowded, empty, degenerate and not-a-number cases, up to past the count
// where the quick search hands over.
TEST(ScreenFitTest, ClearGivesTheSameBitsAsTryingEveryPair) {
    std::mt19937 random(28);
    std::uniform_real_distribution<float> along(-100, 600), extent(-20, 300), small(0, 120);
    const Rect area{0, 0, 450, 800};
    int moved = 0;
    for (int round = 0; round < 3000; ++round) {
        const size_t n = round % 100 == 99 ? 60 + round % 13 : round % 9;
        // Every third round on a 10 px grid, where moves of equal length tie.
        const auto draw = [&](std::uniform_real_distribution<float>& d) {
            const float v = d(random);
            return round % 3 == 0 ? std::round(v / 10) * 10 : v;
        };
        std::vector<Rect> keepOut;
        for (size_t k = 0; k < n; ++k)
            keepOut.push_back({draw(along), draw(along), draw(extent), draw(extent)});
        if (round % 50 == 7 && n > 0) keepOut[0].x = NAN;
        if (round % 70 == 3 && n > 1) keepOut[1] = keepOut[0];  // ties between candidates
        Vec2 centre{draw(along), draw(along)};
        if (round % 60 == 5) centre.y = NAN;
        const Vec2 size{draw(small), round % 40 == 9 ? -5.0f : draw(small)};
        const Vec2 quick = fit::Clear(centre, size, area, keepOut);
        const Vec2 full = ClearByEveryPair(centre, size, area, keepOut);
        ASSERT_EQ(std::memcmp(&quick, &full, sizeof quick), 0)
            << "round " << round << ": (" << quick.x << ", " << quick.y << ") against (" << full.x
            << ", " << full.y << ")";
        if (quick != fit::Inside(centre, size, area)) ++moved;
    }
    EXPECT_GT(moved, 500);  // many rounds had to search, so the search itself was compared
}

}  // namespace
