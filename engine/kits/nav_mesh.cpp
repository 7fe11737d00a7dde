// The Recast/Detour backend of the navigation mesh: the only file that includes them.
#include "engine/kits/nav_mesh.h"

#include "engine/kits/nav_mesh_common.h"
#include "engine/kits/outline_triangulate.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kCellHeight = 0.2f;  // vertical resolution; the water is flat
// Detour accepts no more than 6 vertices per polygon, so this cannot be raised.
constexpr int kVertsPerPoly = 6;
// A route through more polygons is cut off here; its last polygon is then not the target's, and
// FindPath reports it as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;
// Set on every polygon and asked for by the query filter; the two must match or no polygon can be
// used.
constexpr unsigned short kWaterFlag = 1;

// These deleters let unique_ptr release objects that come from the libraries' own allocators,
// where a plain delete would be wrong.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Triangles of every outline as Recast input at height y.
void AddOutlineTriangles(const std::vector<Vec2>& outline, float y, std::vector<float>& verts,
                         std::vector<int>& tris) {
    // All outlines share one vertex list, so indices are moved up by the points already there.
    // After an outline of 4 points, triangle 0, 1, 2 of the next one becomes 4, 5, 6.
    const int base = static_cast<int>(verts.size() / 3);
    for (Vec2 p : outline) verts.insert(verts.end(), {p.x, y, p.y});
    for (const auto& t : TriangulateOutline(outline))
        tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
}

}  // namespace

// The query keeps a plain pointer to the mesh. Members are destroyed in reverse order, so
// declaring the mesh first makes it outlive the query.
struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, NavFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    dtQueryFilter filter;
    float height = 0;
    int polys = 0;

    bool Nearest(Vec3 p, float snap, dtPolyRef& ref, float* out) const {
        // The caller's y is replaced by the mesh height, so a point far above or below the water
        // still finds it.
        const float at[3] = {p.x, height, p.z};
        // Half sizes of the search box; 1 unit vertically is enough, as the box is centred on the
        // flat water.
        const float ext[3] = {snap, 1.0f, snap};
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(at, ext, &filter, &ref, out))) return false;
        // Detour also reports success when the box holds no polygon, and only the zero reference
        // tells.
        return ref != 0;
    }
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

// Build stores impl_ only once everything has worked, and a moved-from mesh has none.
bool NavMesh::valid() const { return impl_ && impl_->query; }
int NavMesh::polygonCount() const { return impl_ ? impl_->polys : 0; }

namespace {

// What the Recast stages hand on to each other; the library's own free functions release it.
struct Stages {
    // False turns off Recast's logging and timers.
    rcContext ctx{false};
    float bmin[3] = {};
    float bmax[3] = {};
    int width = 0, depth = 0;
    // BuildField fills this and BuildPolygons reads it; the two meshes below go from BuildPolygons
    // to MakeTile. They must live until the tile data is made, because its parameters only point
    // into them.
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh;
};

constexpr int kWalkableHeight = 2;  // cells; the water has no ceilings
constexpr int kWalkableClimb = 1;

// Bounds of the water in x/z around the mesh height, and a grid that is not too large.
bool PlanGrid(const NavMeshBuildInput& in, Stages& st, std::string& error) {
    // Two spare cells on each side keep the outlines off the border of the grid.
    const float pad = in.cellSize * 2;
    st.bmin[0] = st.bmin[2] = std::numeric_limits<float>::max();
    st.bmax[0] = st.bmax[2] = std::numeric_limits<float>::lowest();
    // The water is flat, so one unit either way gives the grid a height: 2 / 0.2 = 10 vertical
    // cells.
    st.bmin[1] = in.height - 1;
    st.bmax[1] = in.height + 1;
    for (const auto& o : in.walkable) {
        for (Vec2 p : o) {
            st.bmin[0] = std::min(st.bmin[0], p.x - pad);
            st.bmin[2] = std::min(st.bmin[2], p.y - pad);
            st.bmax[0] = std::max(st.bmax[0], p.x + pad);
            st.bmax[2] = std::max(st.bmax[2], p.y + pad);
        }
    }
    const double cellsX = (double{st.bmax[0]} - st.bmin[0]) / in.cellSize;
    const double cellsZ = (double{st.bmax[2]} - st.bmin[2]) / in.cellSize;
    // Must come before the grid size is worked out in int, where a huge area would not fit.
    if (!CheckNavGridSize(in, cellsX, cellsZ, error)) return false;
    rcCalcGridSize(st.bmin, st.bmax, in.cellSize, &st.width, &st.depth);
    return true;
}

// Rasterizes the water, cuts the obstacles and keeps the agent's clearance from every edge.
bool BuildField(const NavMeshBuildInput& in, Stages& st, std::string& error) {
    std::vector<float> verts;
    std::vector<int> tris;
    for (const auto& o : in.walkable) AddOutlineTriangles(o, in.height, verts, tris);
    const int triCount = static_cast<int>(tris.size() / 3);
    // Triangles are marked walkable directly instead of by their slope, so their winding does not
    // matter.
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_WALKABLE_AREA);
    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    // The order of the conditions matters: each call works on what the one before it made, and a
    // failure skips the rest.
    if (!hf ||
        !rcCreateHeightfield(&st.ctx, *hf, st.width, st.depth, st.bmin, st.bmax, in.cellSize,
                             kCellHeight) ||
        !rcRasterizeTriangles(&st.ctx, verts.data(), static_cast<int>(verts.size() / 3),
                              tris.data(), areas.data(), triCount, *hf, 1)) {
        error = "rasterizing the water area failed";
        return false;
    }
    // The compact field describes the open space above the water and is what later stages use; the
    // plain heightfield is released when this function returns.
    st.chf.reset(rcAllocCompactHeightfield());
    if (!st.chf ||
        !rcBuildCompactHeightfield(&st.ctx, kWalkableHeight, kWalkableClimb, *hf, *st.chf)) {
        error = "building the compact heightfield failed";
        return false;
    }
    // Obstacles are cut before eroding, so the clearance holds around them too.
    for (const auto& o : in.obstacles) {
        // Recast marks convex shapes only, so an obstacle, which may be concave, is cut triangle
        // by triangle.
        for (const auto& t : TriangulateOutline(o)) {
            float tri[9];
            for (int k = 0; k < 3; ++k) {
                const Vec2 p = o[static_cast<size_t>(t[k])];
                tri[k * 3 + 0] = p.x;
                tri[k * 3 + 1] = in.height;
                tri[k * 3 + 2] = p.y;
            }
            // The range of one unit either side of the height takes in the water surface, and the
            // marked cells stop being walkable.
            rcMarkConvexPolyArea(&st.ctx, tri, 3, in.height - 1, in.height + 1, RC_NULL_AREA,
                                 *st.chf);
        }
    }
    // Rounded up so that the clearance is not cut short by whole cells: 0.6 / 0.3 gives 2 cells,
    // 0.7 / 0.3 gives 3. The size check in PlanGrid has already bounded this ratio. A radius of 0
    // skips the erosion.
    const int radiusCells = static_cast<int>(std::ceil(in.agentRadius / in.cellSize));
    if (radiusCells > 0 && !rcErodeWalkableArea(&st.ctx, radiusCells, *st.chf)) {
        error = "eroding the water area failed";
        return false;
    }
    return true;
}

// Regions, contours and convex polygons of what is left.
bool BuildPolygons(const NavMeshBuildInput& in, Stages& st, std::string& error) {
    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    st.pmesh.reset(rcAllocPolyMesh());
    st.dmesh.reset(rcAllocPolyMeshDetail());
    // Longest border edge, 12 world units turned into cells: 24 for a cell size of 0.5. The cap
    // keeps a tiny cell size from overflowing the int.
    const int maxEdge = static_cast<int>(std::min(12.0f / in.cellSize, 1e6f));
    // Each stage needs the result of the one before: distances, regions, contours, polygons, then
    // height detail. Isolated regions of fewer than 8 cells are dropped, so tiny pools vanish, and
    // regions under 400 cells may be merged into a neighbour.
    if (!cset || !st.pmesh || !st.dmesh || !rcBuildDistanceField(&st.ctx, *st.chf) ||
        !rcBuildRegions(&st.ctx, *st.chf, 0, 8, 400) ||
        !rcBuildContours(&st.ctx, *st.chf, 1.3f, maxEdge, *cset) ||
        !rcBuildPolyMesh(&st.ctx, *cset, kVertsPerPoly, *st.pmesh) ||
        !rcBuildPolyMeshDetail(&st.ctx, *st.pmesh, *st.chf, in.cellSize * 6, kCellHeight,
                               *st.dmesh)) {
        error = "building the navigation polygons failed (too many vertices?)";
        return false;
    }
    // The stages can succeed with nothing left, so this is tested apart and gets its own reason
    // instead of a vague failure when the tile is made.
    if (st.pmesh->npolys == 0) {
        error = "no water is left once agentRadius is kept from the edges";
        return false;
    }
    // Recast leaves the flags at 0, and the filter would pass over such polygons.
    for (int i = 0; i < st.pmesh->npolys; ++i) st.pmesh->flags[i] = kWaterFlag;
    return true;
}

// The Detour tile and its query; the mesh owns the tile data once it is loaded.
std::unique_ptr<dtNavMesh, NavFree> MakeTile(const NavMeshBuildInput& in, const Stages& st,
                                             std::string& error) {
    const rcPolyMesh& pm = *st.pmesh;
    const rcPolyMeshDetail& dm = *st.dmesh;
    // Zeroed first, so the fields not set below, such as the off-mesh links, count as absent.
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = dm.meshes;
    params.detailVerts = dm.verts;
    params.detailVertsCount = dm.nverts;
    params.detailTris = dm.tris;
    params.detailTriCount = dm.ntris;
    // Recast counts in cells but Detour wants world units: 2 * 0.2 = 0.4 here and 1 * 0.2 = 0.2
    // for the climb.
    params.walkableHeight = kWalkableHeight * kCellHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = kWalkableClimb * kCellHeight;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = in.cellSize;
    params.ch = kCellHeight;
    // The tree lets Detour find the polygons near a point without testing them all.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "creating the navigation tile failed";
        return nullptr;
    }
    std::unique_ptr<dtNavMesh, NavFree> mesh(dtAllocNavMesh());
    // The flag hands the data over to the mesh when init succeeds. Until then it belongs to this
    // function, so both failures, no mesh and no init, free it here.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "loading the navigation tile failed";
        return nullptr;
    }
    return mesh;
}

}  // namespace

bool NavMesh::Build(const NavMeshBuildInput& in, std::string& error) {
    // The old mesh goes first, so a failed build leaves none. The stages run in order and stop at
    // the first failure, which has already filled `error`.
    impl_.reset();
    Stages st;
    if (!CheckNavMeshInput(in, error) || !PlanGrid(in, st, error) || !BuildField(in, st, error) ||
        !BuildPolygons(in, st, error))
        return false;
    auto impl = std::make_unique<Impl>();
    impl->mesh = MakeTile(in, st, error);
    if (!impl->mesh) return false;
    impl->query.reset(dtAllocNavMeshQuery());
    // A search may use at most 2048 nodes; one that runs out gives its best path so far, which
    // FindPath marks as partial.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), 2048))) {
        error = "making the path query failed";
        return false;
    }
    impl->filter.setIncludeFlags(kWaterFlag);
    impl->height = in.height;
    impl->polys = st.pmesh->npolys;
    impl_ = std::move(impl);
    return true;
}

bool NavMesh::ClosestPoint(Vec3 p, Vec3& out, float snap) const {
    if (!valid()) return false;
    dtPolyRef ref = 0;
    float at[3];
    if (!impl_->Nearest(p, snap, ref, at)) return false;
    // Detour's y comes from the rounded height grid, so the exact build height is returned
    // instead.
    out = {at[0], impl_->height, at[2]};
    return true;
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, NavPath& out, float snap) const {
    out = {};
    if (!valid()) return false;
    const Impl& m = *impl_;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (!m.Nearest(from, snap, startRef, start) || !m.Nearest(to, snap, endRef, end)) return false;
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    // Works in two steps: this finds the chain of polygons from start to end, and findStraightPath
    // then pulls a line tight through it to get the corners.
    const dtStatus status = m.query->findPath(startRef, endRef, start, end, &m.filter, polys,
                                              &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount <= 0) return false;
    // Both tests are needed: the last polygon shows whether the chain arrived, and the status
    // shows whether the search gave up early.
    out.complete = polys[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!out.complete) {
        // Ends at the reachable point nearest the target.
        float closest[3];
        // The end is moved onto the last polygon reached, so that the straight path ends inside
        // the chain.
        if (dtStatusSucceed(
                m.query->closestPointOnPoly(polys[polyCount - 1], end, closest, nullptr)))
            rcVcopy(end, closest);
    }
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(m.query->findStraightPath(start, end, polys, polyCount, corners, nullptr,
                                                 nullptr, &cornerCount, kMaxCorners)))
        return false;
    for (int i = 0; i < cornerCount; ++i)
        out.corners.emplace_back(corners[i * 3], m.height, corners[i * 3 + 2]);
    return !out.corners.empty();
}

}  // namespace engine
