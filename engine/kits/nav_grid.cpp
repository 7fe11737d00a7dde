/*
 * Turns outlines into a grid of water cells and answers nearest-point and path queries on it.
 * Build fills the walkable outlines row by row, clears the obstacles, measures how far each water
 * cell is from a dry one and drops those too close for the agent. FindPath snaps both ends with
 * Nearest, searches from cell to cell and straightens the result with Visible. The queries are
 * const, yet path searches share mutable arrays and a search number, so two of them must not run
 * on one grid at the same time.
 */
#include "engine/kits/nav_grid.h"

#include "engine/kits/nav_mesh_common.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

namespace engine {
namespace {

// Chamfer distances in thirds of a cell: 3 along an axis, 4 across a diagonal.
constexpr int kAxisStep = 3;
constexpr int kDiagonalStep = 4;
// Length of a diagonal step for the path search; the 4/3 above serves only the clearance.
constexpr float kSqrt2 = 1.41421356f;

// Cell indices along x whose centres lie in [a, b], clamped to the row; the arithmetic is in
// double so that far-away obstacle points cannot overflow the conversion.
std::pair<int, int> CentreSpan(double a, double b, double origin, double cell, int width) {
    // Centres lie at index + 0.5, hence the shift. With origin 0 and cell 1 the span 0.6 to 2.4
    // gives first 1 and last 1, as only centre 1.5 is inside. The clamps let first reach width and
    // last reach -1, so a span off either side of the row gives an empty loop.
    const double first = std::ceil((a - origin) / cell - 0.5);
    const double last = std::floor((b - origin) / cell - 0.5);
    return {static_cast<int>(std::clamp(first, 0.0, static_cast<double>(width))),
            static_cast<int>(std::clamp(last, -1.0, static_cast<double>(width - 1)))};
}

// Sets every cell of row `z` whose centre is inside `outline` (even-odd rule) to `value`.
void FillRow(const std::vector<Vec2>& outline, int z, Vec2 origin, float cell, int width,
             std::uint8_t value, std::vector<std::uint8_t>& cells) {
    const double zc = origin.y + (z + 0.5) * double{cell};
    std::vector<double> xs;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        // Counting a point on the row's line as below it makes a corner there count once, not
        // twice. It also skips level edges, so the division below never meets a zero height.
        if ((p.y <= zc) == (q.y <= zc)) continue;
        // For an edge from (0, 0) to (4, 2) and a row centre at 0.5 this gives x = 0 + 0.5 * 4 / 2
        // = 1.
        xs.push_back(p.x + (zc - p.y) * (double{q.x} - p.x) / (double{q.y} - p.y));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings alternate between entering and leaving the outline, so a concave one leaves
    // the gap between two pairs as it was.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        const auto [first, last] = CentreSpan(xs[k], xs[k + 1], origin.x, cell, width);
        for (int x = first; x <= last; ++x) cells[static_cast<size_t>(z) * width + x] = value;
    }
}

// Distance of every water cell to the nearest dry one, in thirds of a cell (two passes).
std::vector<int> DistanceToDry(const std::vector<std::uint8_t>& water, int width, int depth) {
    // Half the maximum leaves room to add a step without overflowing.
    const int far = std::numeric_limits<int>::max() / 2;
    std::vector<int> d(water.size());
    for (size_t i = 0; i < water.size(); ++i) d[i] = water[i] ? far : 0;
    auto at = [&](int x, int z) -> int {
        // Beyond the grid counts as dry, so water at the border has a finite distance.
        if (x < 0 || z < 0 || x >= width || z >= depth) return 0;
        return d[static_cast<size_t>(z) * width + x];
    };
    // The scan order matters: this pass carries distances from the left and the previous row,
    // which are already updated, and the second pass carries them back from the other side. Next
    // to a dry column the values grow 3, 6, 9.
    for (int z = 0; z < depth; ++z) {
        for (int x = 0; x < width; ++x) {
            int& v = d[static_cast<size_t>(z) * width + x];
            v = std::min({v, at(x - 1, z) + kAxisStep, at(x, z - 1) + kAxisStep,
                          at(x - 1, z - 1) + kDiagonalStep, at(x + 1, z - 1) + kDiagonalStep});
        }
    }
    for (int z = depth - 1; z >= 0; --z) {
        for (int x = width - 1; x >= 0; --x) {
            int& v = d[static_cast<size_t>(z) * width + x];
            v = std::min({v, at(x + 1, z) + kAxisStep, at(x, z + 1) + kAxisStep,
                          at(x + 1, z + 1) + kDiagonalStep, at(x - 1, z + 1) + kDiagonalStep});
        }
    }
    return d;
}

}  // namespace

bool NavGrid::Build(const NavMeshBuildInput& in, std::string& error) {
    *this = NavGrid{};
    if (!CheckNavMeshInput(in, error)) return false;
    // The margin of two cells puts a dry rim around the outermost outline points.
    const float pad = in.cellSize * 2;
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& o : in.walkable) {
        for (Vec2 p : o) {
            lo = glm::min(lo, p - pad);
            hi = glm::max(hi, p + pad);
        }
    }
    const double cellsX = (double{hi.x} - lo.x) / in.cellSize;
    const double cellsZ = (double{hi.y} - lo.y) / in.cellSize;
    // The size is checked while still in double, before the conversions to int and the allocation.
    if (!CheckNavGridSize(in, cellsX, cellsZ, error)) return false;
    const int width = std::max(1, static_cast<int>(std::ceil(cellsX)));
    const int depth = std::max(1, static_cast<int>(std::ceil(cellsZ)));

    // Water inside any walkable outline and outside every obstacle.
    std::vector<std::uint8_t> water(static_cast<size_t>(width) * depth, 0);
    // Each fill writes only its own cells, so overlapping walkable outlines join. Obstacles come
    // second in each row and win wherever they overlap water.
    for (int z = 0; z < depth; ++z) {
        for (const auto& o : in.walkable) FillRow(o, z, lo, in.cellSize, width, 1, water);
        for (const auto& o : in.obstacles) FillRow(o, z, lo, in.cellSize, width, 0, water);
    }

    // A cell stays when its centre keeps the agent's radius from the nearest dry cell's edge.
    const std::vector<int> dist = DistanceToDry(water, width, depth);
    int left = 0;
    for (size_t i = 0; i < water.size(); ++i) {
        if (!water[i]) continue;
        // Distances run from centre to centre, so half a cell is taken off to reach the dry cell's
        // edge. With cellSize 0.3 and agentRadius 0.6, a distance of 6 gives 0.45 and the cell
        // goes, while 9 gives 0.75 and it stays.
        const float clearance = (static_cast<float>(dist[i]) / kAxisStep - 0.5f) * in.cellSize;
        // The thousandth of a cell keeps a cell whose clearance equals the radius but for
        // rounding. Changing water here is harmless to later cells, since dist is already
        // complete.
        water[i] = clearance + in.cellSize * 1e-3f >= in.agentRadius ? 1 : 0;
        left += water[i];
    }
    if (left == 0) {
        error = "no water is left once agentRadius is kept from the edges";
        return false;
    }
    // Members are set only after the last refusal, so a grid with width_ above 0 is complete.
    width_ = width;
    depth_ = depth;
    cells_ = left;
    cellSize_ = in.cellSize;
    height_ = in.height;
    origin_ = lo;
    water_ = std::move(water);
    cost_.assign(water_.size(), 0);
    from_.assign(water_.size(), -1);
    // Stamps start at 0 and the first search is number 1, so no cell looks visited.
    seen_.assign(water_.size(), 0);
    return true;
}

bool NavGrid::Water(int x, int z) const {
    // Callers pass neighbour indices unchecked and rely on this test at the borders.
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) return false;
    return water_[static_cast<size_t>(z) * width_ + x] != 0;
}

Vec2 NavGrid::Centre(int cell) const {
    // In a grid 5 wide, cell 7 is x 2, z 1.
    const int x = cell % width_, z = cell / width_;
    return origin_ + (Vec2(static_cast<float>(x), static_cast<float>(z)) + 0.5f) * cellSize_;
}

// The water cell nearest `p` within `snap`, and in `at` the point of that cell nearest `p`
// (a hair inside it, so that the point's own cell is the water cell); -1 when none.
int NavGrid::Nearest(Vec2 p, float snap, Vec2& at) const {
    if (!valid() || !std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
    // A snap that is negative or not finite becomes 0, which leaves only the cell under the point
    // to look at.
    snap = std::isfinite(snap) ? std::max(snap, 0.0f) : 0.0f;
    const Vec2 g = (p - origin_) / cellSize_;
    const double reach = std::ceil(double{snap} / cellSize_);
    auto clampCell = [](double v, int n) {
        // Limiting to -1..n before the conversion keeps far points in int range, and a box wholly
        // off the grid still ends up with an empty loop.
        return static_cast<int>(std::clamp(std::floor(v), -1.0, static_cast<double>(n)));
    };
    const int x0 = std::max(clampCell(g.x - reach, width_), 0);
    const int x1 = std::min(clampCell(g.x + reach, width_), width_ - 1);
    const int z0 = std::max(clampCell(g.y - reach, depth_), 0);
    const int z1 = std::min(clampCell(g.y + reach, depth_), depth_ - 1);
    const float inset = cellSize_ * 1e-3f;
    int best = -1;
    // Starting from the squared snap makes the one comparison below reject cells that are too far
    // as well as cells worse than the best.
    float bestDist = snap * snap;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            if (!Water(x, z)) continue;
            const Vec2 lo =
                origin_ + Vec2(static_cast<float>(x), static_cast<float>(z)) * cellSize_;
            const Vec2 q = glm::clamp(p, lo + inset, lo + cellSize_ - inset);
            const Vec2 d = q - p;
            const float dist = glm::dot(d, d);
            if (dist > bestDist) continue;
            bestDist = dist;
            best = z * width_ + x;
            at = q;
        }
    }
    return best;
}

// True when the segment from `a` to `b` crosses water cells only; where it passes exactly
// through a cell corner, both cells beside the corner must be water.
bool NavGrid::Visible(Vec2 a, Vec2 b) const {
    const Vec2 ga = (a - origin_) / cellSize_, gb = (b - origin_) / cellSize_;
    int x = static_cast<int>(std::floor(ga.x)), z = static_cast<int>(std::floor(ga.y));
    const int endX = static_cast<int>(std::floor(gb.x)), endZ = static_cast<int>(std::floor(gb.y));
    if (!Water(x, z)) return false;
    const Vec2 d = gb - ga;
    // Walks the segment cell by cell. nextX and nextZ are the fractions of the segment at which it
    // meets the next cell border on each axis, and the deltas are the fractions between borders.
    // From (0.5, 0.5) to (2.5, 1.5) they start at 0.25 and 0.5 with deltas 0.5 and 1, so the walk
    // goes x, z, x.
    const int stepX = d.x > 0 ? 1 : -1, stepZ = d.y > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    // An axis without movement gets infinity and is never chosen.
    const float deltaX = d.x != 0 ? std::abs(1 / d.x) : inf;
    const float deltaZ = d.y != 0 ? std::abs(1 / d.y) : inf;
    float nextX = d.x != 0
                      ? (stepX > 0 ? std::floor(ga.x) + 1 - ga.x : ga.x - std::floor(ga.x)) * deltaX
                      : inf;
    float nextZ = d.y != 0
                      ? (stepZ > 0 ? std::floor(ga.y) + 1 - ga.y : ga.y - std::floor(ga.y)) * deltaZ
                      : inf;
    // The count of border crossings bounds the loop, should rounding make the walk miss the end
    // cell.
    const int steps = std::abs(endX - x) + std::abs(endZ - z);
    for (int i = 0; i < steps && (x != endX || z != endZ); ++i) {
        const float tie = 1e-5f;
        if (nextX + tie < nextZ) {
            x += stepX;
            nextX += deltaX;
        } else if (nextZ + tie < nextX) {
            z += stepZ;
            nextZ += deltaZ;
        } else {
            // The same corner rule as in FindPath, so straightening cannot cut a corner that the
            // search had to go round.
            if (!Water(x + stepX, z) || !Water(x, z + stepZ)) return false;
            x += stepX;
            z += stepZ;
            nextX += deltaX;
            nextZ += deltaZ;
            // A corner crossing uses up two of the counted steps.
            ++i;
        }
        if (!Water(x, z)) return false;
    }
    return true;
}

bool NavGrid::ClosestPoint(Vec3 p, Vec3& out, float snap) const {
    Vec2 at;
    if (Nearest({p.x, p.z}, snap, at) < 0) return false;
    out = {at.x, height_, at.y};
    return true;
}

bool NavGrid::FindPath(Vec3 from, Vec3 to, NavPath& out, float snap) const {
    out = {};
    Vec2 start, end;
    const int first = Nearest({from.x, from.z}, snap, start);
    const int goal = first < 0 ? -1 : Nearest({to.x, to.z}, snap, end);
    if (first < 0 || goal < 0) return false;

    // A* over the cells, 8 neighbours; a diagonal step needs both cells beside it.
    {
        // A cell belongs to this search only if its stamp equals search_, which saves clearing the
        // arrays. When the counter wraps to 0, old stamps could match again, so they are wiped.
        if (++search_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            search_ = 1;
        }
        const int gx = goal % width_, gz = goal / width_;
        // Diagonal steps for the shorter axis and straight ones for the rest: 5 by 2 cells gives 3
        // + 2 * 1.414 = 5.83 cells. It does not exceed the real cost, which A* needs to find a
        // shortest route.
        auto estimate = [&](int cell) {
            const int dx = std::abs(cell % width_ - gx), dz = std::abs(cell / width_ - gz);
            return (static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) +
                    kSqrt2 * static_cast<float>(std::min(dx, dz))) *
                   cellSize_;
        };
        using Entry = std::pair<float, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        cost_[first] = 0;
        from_[first] = -1;
        seen_[first] = search_;
        open.push({estimate(first), first});
        int nearest = first;
        float nearestDist = glm::distance(Centre(first), end);
        bool reached = false;
        while (!open.empty()) {
            const auto [f, cell] = open.top();
            open.pop();
            // A cheaper route pushes the cell again instead of changing its old entry; the small
            // allowance is for rounding.
            if (f > cost_[cell] + estimate(cell) + 1e-4f) continue;  // a stale entry
            const float dist = glm::distance(Centre(cell), end);
            if (dist < nearestDist) {
                nearestDist = dist;
                nearest = cell;
            }
            if (cell == goal) {
                reached = true;
                break;
            }
            const int x = cell % width_, z = cell / width_;
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dz == 0) || !Water(x + dx, z + dz)) continue;
                    if (dx != 0 && dz != 0 && (!Water(x + dx, z) || !Water(x, z + dz))) continue;
                    const int next = (z + dz) * width_ + x + dx;
                    const float g = cost_[cell] + (dx != 0 && dz != 0 ? kSqrt2 : 1.0f) * cellSize_;
                    if (seen_[next] == search_ && g >= cost_[next]) continue;
                    seen_[next] = search_;
                    cost_[next] = g;
                    from_[next] = cell;
                    open.push({g + estimate(next), next});
                }
            }
        }
        out.complete = reached;
        // The queue ran empty, so the whole area reachable from the start was visited and
        // `nearest` is the best cell in it. The target is pulled into that cell, and the query
        // still succeeds with complete false.
        if (!reached) {
            // Ends at the reachable point nearest the target.
            const Vec2 lo = Centre(nearest) - 0.5f * cellSize_;
            const float inset = cellSize_ * 1e-3f;
            end = glm::clamp(end, lo + inset, lo + cellSize_ - inset);
        }
        std::vector<Vec2> points;
        // The start's parent is -1, which ends the walk back.
        for (int c = reached ? goal : nearest; c >= 0; c = from_[c]) points.push_back(Centre(c));
        std::reverse(points.begin(), points.end());
        points.front() = start;
        // With start and end in one cell, a second point keeps the end from overwriting the start.
        if (points.size() == 1) points.push_back(end);
        points.back() = end;

        // Straightened: a corner is kept only where the line of sight breaks.
        out.corners.push_back({start.x, height_, start.y});
        Vec2 anchor = start;
        for (size_t k = 1; k + 1 < points.size(); ++k) {
            // If the anchor sees point 2 but not point 3, point 2 becomes a corner and the next
            // anchor.
            if (Visible(anchor, points[k + 1])) continue;
            anchor = points[k];
            out.corners.push_back({anchor.x, height_, anchor.y});
        }
        out.corners.push_back({end.x, height_, end.y});
    }
    return true;
}

}  // namespace engine
