/*
 * Cuts an outline into triangles by clipping one convex corner at a time. CleanRing drops repeated
 * points and makes the order counter-clockwise, which the sign tests in IsEar and InTriangle rely
 * on. The results are indices into the caller's list, and no point is moved or added.
 */
#include "engine/kits/outline_triangulate.h"

#include <cmath>

namespace engine {
namespace {

// Twice the signed area of triangle oab, positive when b lies to the left of the line from o to a:
// (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edges of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Indices of the distinct points, counter-clockwise.
std::vector<int> CleanRing(const std::vector<Vec2>& points) {
    std::vector<int> ring;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (!ring.empty() && points[ring.back()] == points[i]) continue;
        ring.push_back(i);
    }
    while (ring.size() > 1 && points[ring.front()] == points[ring.back()]) ring.pop_back();
    std::vector<Vec2> clean;
    for (int i : ring) clean.push_back(points[i]);
    if (SignedArea2(clean) < 0) return {ring.rbegin(), ring.rend()};
    return ring;
}

bool IsEar(const std::vector<Vec2>& pts, const std::vector<int>& ring, size_t i) {
    const size_t n = ring.size();
    const Vec2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
    if (Cross(a, b, c) <= 0) return false;  // reflex or flat corner
    for (size_t j = 0; j < n; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        const Vec2 p = pts[ring[j]];
        // Where an outline touches itself, another corner can share this position. InTriangle
        // counts edges as inside, so without this skip it would block the ear.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) return false;
    }
    return true;
}

}  // namespace

// The unit square taken counter-clockwise gives 2; an empty list gives 0.
float SignedArea2(const std::vector<Vec2>& points) {
    float sum = 0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Each clip shortens the ring by one, so the loop ends; a ring of n corners gives n - 2 triangles,
// whether clipped or fanned. The search restarts at the first corner after each clip, so the time
// can grow with the cube of n.
std::vector<std::array<int, 3>> TriangulateOutline(const std::vector<Vec2>& points) {
    std::vector<std::array<int, 3>> tris;
    std::vector<int> ring = CleanRing(points);
    while (ring.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            if (!IsEar(points, ring, i)) continue;
            const size_t n = ring.size();
            tris.push_back({ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (clipped) continue;
        // No ear: a self-crossing or degenerate rest; fan it so it is not lost.
        for (size_t i = 1; i + 1 < ring.size(); ++i)
            tris.push_back({ring[0], ring[i], ring[i + 1]});
        return tris;
    }
    if (ring.size() == 3) tris.push_back({ring[0], ring[1], ring[2]});
    return tris;
}

}  // namespace engine
