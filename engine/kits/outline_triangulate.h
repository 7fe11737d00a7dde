#pragma once
// Triangles of a simple closed outline (convex or not) by ear clipping.

#include "engine/core/math.h"

#include <array>
#include <vector>

namespace engine {

/// Splits the outline `points` (either winding, no repeated end point needed) into
/// triangles of point indices. Consecutive duplicate points are skipped. A self-crossing
/// outline still yields triangles covering it roughly (its rest is fanned). Empty for fewer
/// than three distinct points.
std::vector<std::array<int, 3>> TriangulateOutline(const std::vector<Vec2>& points);

/// Twice the signed area: positive for a counter-clockwise outline in (x, y).
float SignedArea2(const std::vector<Vec2>& points);

}  // namespace engine
