#include "engine/ui/screen_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine::ScreenFit {
namespace {

float InsideAxis(float c, float half, float lo, float hi) {
    if (!std::isfinite(c)) c = (lo + hi) * 0.5f;
    if (hi - lo < 2 * half) return (lo + hi) * 0.5f;
    return std::clamp(c, lo + half, hi - half);
}

bool ClearOfAll(Vec2 centre, Vec2 size, std::span<const Rect> keepOut) {
    const Rect box = Box(centre, size);
    for (const Rect& r : keepOut)
        if (Overlap(box, r)) return false;
    return true;
}

// Past this many rectangles the quick search's overlap bits do not fit a word.
constexpr size_t kMaxQuick = 64;

// Every pair of candidate coordinates tried in full.
Vec2 ClearSlowly(Vec2 start, Vec2 size, const Rect& area, std::span<const Rect> keepOut,
                 Vec2 half) {
    std::vector<float> xs, ys;
    xs.reserve(1 + 2 * keepOut.size());
    ys.reserve(1 + 2 * keepOut.size());
    xs.push_back(start.x);
    ys.push_back(start.y);
    for (const Rect& r : keepOut) {
        xs.push_back(r.x - half.x);
        xs.push_back(r.x + r.width + half.x);
        ys.push_back(r.y - half.y);
        ys.push_back(r.y + r.height + half.y);
    }
    Vec2 best = start;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (float x : xs)
        for (float y : ys) {
            const Vec2 c = Inside({x, y}, size, area);
            if (!ClearOfAll(c, size, keepOut)) continue;
            const Vec2 d = c - start;
            const float distance = d.x * d.x + d.y * d.y;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = c;
            }
        }
    return best;
}

}  // namespace

Rect Box(Vec2 centre, Vec2 size) {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Within(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

Vec2 Inside(Vec2 centre, Vec2 size, const Rect& area) {
    const Vec2 half = glm::max(size, Vec2(0)) * 0.5f;
    return {InsideAxis(centre.x, half.x, area.x, area.x + area.width),
            InsideAxis(centre.y, half.y, area.y, area.y + area.height)};
}

Vec2 Clear(Vec2 centre, Vec2 size, const Rect& area, std::span<const Rect> keepOut) {
    const Vec2 start = Inside(centre, size, area);
    if (ClearOfAll(start, size, keepOut)) return start;
    // The clear places nearest to the wanted one have each axis either where it was wanted
    // or just beside one of the rectangles; try every such pair.
    // A pixel of gap, so rounding on the way to canvas units and back cannot touch.
    constexpr float kGap = 1;
    const Vec2 half = glm::max(size, Vec2(0)) * 0.5f + kGap;
    const size_t n = keepOut.size();
    if (n > kMaxQuick) return ClearSlowly(start, size, area, keepOut, half);
    // Inside and the overlap test work axis by axis, so each candidate x (and y) is placed and
    // tested against every rectangle once; a pair is clear when no rectangle overlaps it on
    // both axes. Same numbers and the same visiting order as trying each pair in full.
    float cx[1 + 2 * kMaxQuick], cy[1 + 2 * kMaxQuick];
    uint64_t overlapX[1 + 2 * kMaxQuick], overlapY[1 + 2 * kMaxQuick];
    const size_t count = 1 + 2 * n;
    auto place = [&](size_t i, float x, float y) {
        const Vec2 c = Inside({x, y}, size, area);
        const Rect box = Box(c, size);
        cx[i] = c.x;
        cy[i] = c.y;
        uint64_t mx = 0, my = 0;
        for (size_t k = 0; k < n; ++k) {
            const Rect& r = keepOut[k];
            if (box.x < r.x + r.width && r.x < box.x + box.width) mx |= uint64_t{1} << k;
            if (box.y < r.y + r.height && r.y < box.y + box.height) my |= uint64_t{1} << k;
        }
        overlapX[i] = mx;
        overlapY[i] = my;
    };
    place(0, start.x, start.y);
    for (size_t k = 0; k < n; ++k) {
        const Rect& r = keepOut[k];
        place(1 + 2 * k, r.x - half.x, r.y - half.y);
        place(2 + 2 * k, r.x + r.width + half.x, r.y + r.height + half.y);
    }
    Vec2 best = start;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < count; ++j) {
            if (overlapX[i] & overlapY[j]) continue;
            const Vec2 d = Vec2(cx[i], cy[j]) - start;
            const float distance = d.x * d.x + d.y * d.y;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = {cx[i], cy[j]};
            }
        }
    return best;
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.width <= 0 && a.height <= 0) return b;
    const Vec2 lo = glm::min(a.min(), b.min());
    const Vec2 hi = glm::max(a.max(), b.max());
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine::ScreenFit
