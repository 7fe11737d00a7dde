/*
 * Flattens 3D collider shapes into circles, convex polygons and chains by mapping points through
 * `toFrame` and keeping x and z. Boxes and the middle part of capsules go through AddHull, which
 * cleans up and orders the points. The adders append to `out` without clearing it, so one
 * Footprint can gather several shapes. They reject values that are not finite, but the distance
 * limit is a separate test, WithinReach, on the finished outline.
 */
#include "engine/physics/footprint.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec2 Project(const Mat4& m, Vec3 local) {
    const Vec4 p = m * Vec4(local, 1);
    return {p.x, p.z};
}

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Twice the signed area of triangle o, a, b: positive when the path turns counter-clockwise at
// `a`, zero when the points are in line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Length of the matrix column, which rotation leaves unchanged.
float AxisScale(const Mat4& m, int axis) { return glm::length(Vec3(m[axis])); }

}  // namespace

void Footprint::Clear() {
    circles.clear();
    polygons.clear();
    chains.clear();
}

Mat4 PlanarFrame(PlanarPose pose) {
    const float c = std::cos(pose.angle);
    const float s = std::sin(pose.angle);
    Mat4 m(1);
    // The x axis maps to (c, s) in the plane, so a quarter turn sends local +x to +z.
    m[0] = Vec4(c, 0, s, 0);
    m[2] = Vec4(-s, 0, c, 0);
    m[3] = Vec4(pose.position.x, 0, pose.position.y, 1);
    return m;
}

PlanarPose PlanarPoseOf(const Mat4& world) {
    PlanarPose pose;
    pose.position = {world[3].x, world[3].z};
    // An axis pointing straight up has almost no length in the plane and its angle would be noise,
    // hence the threshold on squared length. The z axis of PlanarFrame is (-s, c), which is why
    // the fallback takes atan2(-z.x, z.y). If neither axis is usable the angle stays 0.
    const Vec2 x{world[0].x, world[0].z};
    const Vec2 z{world[2].x, world[2].z};
    if (glm::dot(x, x) > 1e-12f)
        pose.angle = std::atan2(x.y, x.x);
    else if (glm::dot(z, z) > 1e-12f)
        pose.angle = std::atan2(-z.x, z.y);
    return pose;
}

bool NearlyEqual(const Mat4& a, const Mat4& b, float tolerance) {
    // The test is written as a negated <= so that a NaN element counts as a difference.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!(std::abs(a[c][r] - b[c][r]) <= tolerance)) return false;
    return true;
}

bool AddHull(Footprint& out, const Vec2* points, int count) {
    // Monotone chain; merged and collinear points are dropped so Box2D gets a clean hull.
    std::array<Vec2, 8> p{};
    int n = 0;
    // An upright box projects its 8 corners onto 4 places, so merging leaves 4 points here.
    for (int i = 0; i < count && n < 8; ++i) {
        if (!Finite(points[i])) return false;
        bool near = false;
        for (int j = 0; j < n && !near; ++j)
            near = glm::distance(points[i], p[j]) < kMinPointSpacing;
        if (!near) p[n++] = points[i];
    }
    if (n < 3) return false;
    std::sort(p.begin(), p.begin() + n,
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::array<Vec2, 16> h{};
    int k = 0;
    // Lower side, left to right; popping every turn that is not strictly counter-clockwise also
    // removes points in line.
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Upper side, back from right to left. `lower` keeps the pops from eating into the finished
    // lower side.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    const int m = k - 1;  // the last point repeats the first
    if (m < 3) return false;
    float area2 = 0;
    for (int i = 0; i < m; ++i) area2 += Cross(h[0], h[i], h[(i + 1) % m]);
    // area2 is twice the area, so the hull must cover more than 0.0001 square units; the negated
    // form also rejects NaN.
    if (!(area2 > 2 * kMinPointSpacing * kMinPointSpacing)) return false;
    Footprint::Polygon poly;
    poly.count = m;
    std::copy(h.begin(), h.begin() + m, poly.points.begin());
    out.polygons.push_back(poly);
    return true;
}

bool AddBox(Footprint& out, const Mat4& toFrame, Vec3 center, Vec3 size) {
    // A negative size gives the same box as its positive value.
    const Vec3 half = glm::abs(size) * 0.5f;
    std::array<Vec2, 8> corners{};
    int i = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                corners[i++] = Project(toFrame, center + half * Vec3(sx, sy, sz));
    return AddHull(out, corners.data(), 8);
}

bool AddSphere(Footprint& out, const Mat4& toFrame, Vec3 center, float radius) {
    const float scale =
        std::max({AxisScale(toFrame, 0), AxisScale(toFrame, 1), AxisScale(toFrame, 2)});
    const float r = std::abs(radius) * scale;
    const Vec2 c = Project(toFrame, center);
    if (!Finite(c) || !std::isfinite(r) || r < kMinPointSpacing) return false;
    out.circles.push_back({c, r});
    return true;
}

bool AddCapsule(Footprint& out, const Mat4& toFrame, Vec3 center, float radius, float height,
                int axis) {
    axis = std::clamp(axis, 0, 2);
    // The radius follows the larger scale of the two axes across the segment, while the length
    // follows the segment's own axis through the tip below.
    float side = 0;
    for (int a = 0; a < 3; ++a)
        if (a != axis) side = std::max(side, AxisScale(toFrame, a));
    const float r = std::abs(radius) * side;
    Vec3 dir(0);
    dir[axis] = 1;
    // Cap centres in frame space: the tips pulled in by one radius.
    const Vec3 c = Vec3(toFrame * Vec4(center, 1));
    const Vec3 tipA = Vec3(toFrame * Vec4(center + dir * (std::abs(height) * 0.5f), 1));
    const float halfLength = glm::length(tipA - c);
    if (!std::isfinite(r) || !std::isfinite(halfLength) || r < kMinPointSpacing) return false;
    // Too short for a straight part, so it becomes a sphere. The centre and radius are already in
    // frame space, hence the identity matrix.
    if (halfLength <= r) return AddSphere(out, Mat4(1), c, r);
    const Vec3 u = (tipA - c) / halfLength;
    // With radius 0.5, height 2 and no scale, halfLength is 1 and the cap centres sit 0.5 either
    // side of the middle.
    const Vec2 a{c.x + u.x * (halfLength - r), c.z + u.z * (halfLength - r)};
    const Vec2 b{c.x - u.x * (halfLength - r), c.z - u.z * (halfLength - r)};
    const float length = glm::distance(a, b);
    out.circles.push_back({a, r});
    // An upright capsule has both cap centres on one spot, and a single circle is its whole
    // outline.
    if (length < kMinPointSpacing) return true;
    out.circles.push_back({b, r});
    // Sideways offset of one radius. For a = (0.5, 0), b = (-0.5, 0), r = 0.5 it is (0, -0.5), and
    // the rectangle spans 1 by 1 between the caps.
    const Vec2 n = Vec2(-(b - a).y, (b - a).x) / length * r;
    const std::array<Vec2, 4> box{a + n, a - n, b - n, b + n};
    AddHull(out, box.data(), 4);
    return true;
}

bool AddChain(Footprint& out, const Mat4& toFrame, const std::vector<Vec2>& points, bool loop) {
    // Built aside and moved into `out` only on success, so a rejected chain leaves `out`
    // unchanged.
    Footprint::Chain chain;
    chain.loop = loop;
    for (Vec2 local : points) {
        const Vec2 p = Project(toFrame, Vec3(local.x, 0, local.y));
        if (!Finite(p)) return false;
        if (!chain.points.empty() && glm::distance(chain.points.back(), p) < kMinPointSpacing)
            continue;
        chain.points.push_back(p);
    }
    // Points that already repeat the first one at the end would make a closing edge of almost no
    // length, so the repeat is dropped.
    if (loop && chain.points.size() > 1 &&
        glm::distance(chain.points.front(), chain.points.back()) < kMinPointSpacing)
        chain.points.pop_back();
    if (chain.points.size() < (loop ? 3u : 2u)) return false;
    out.chains.push_back(std::move(chain));
    return true;
}

bool WithinReach(const Footprint& f) {
    // Comparisons with NaN are false, so such points fail here without a separate test. An empty
    // footprint passes.
    auto near = [](Vec2 p) {
        return std::abs(p.x) <= kMaxFootprintReach && std::abs(p.y) <= kMaxFootprintReach;
    };
    for (const Footprint::Circle& c : f.circles)
        if (!near(c.center) || !(c.radius <= kMaxFootprintReach)) return false;
    for (const Footprint::Polygon& p : f.polygons)
        for (int i = 0; i < p.count; ++i)
            if (!near(p.points[static_cast<size_t>(i)])) return false;
    for (const Footprint::Chain& c : f.chains)
        for (Vec2 p : c.points)
            if (!near(p)) return false;
    return true;
}

}  // namespace engine
