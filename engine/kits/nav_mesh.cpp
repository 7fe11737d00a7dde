// The Recast/Detour backend of the navigation mesh: the only file that includes them.
#include "engine/kits/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/kits/outline_triangulate.h"

namespace engine {
namespace {

constexpr int kMaxGridSide = 4096;     // cells per side of the build grid
constexpr float kCellHeight = 0.2f;    // vertical resolution; the water is flat
constexpr int kVertsPerPoly = 6;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;
constexpr unsigned short kWaterFlag = 1;

struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };
struct NavFree { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
struct QueryFree { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool CheckOutlines(const std::vector<std::vector<Vec2>>& list, const char* what,
                   std::string& error) {
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& o = list[i];
        const std::string name = std::string(what) + "[" + std::to_string(i) + "]";
        if (o.size() < 3) {
            error = name + " has fewer than 3 points";
            return false;
        }
        if (!std::all_of(o.begin(), o.end(), Finite)) {
            error = name + " has a point that is not a finite number";
            return false;
        }
    }
    return true;
}

bool CheckInput(const NavMeshBuildInput& in, std::string& error) {
    if (in.walkable.empty()) {
        error = "no walkable area";
        return false;
    }
    if (!std::isfinite(in.cellSize) || in.cellSize <= 0) {
        error = "cellSize must be a number above 0";
        return false;
    }
    if (!std::isfinite(in.agentRadius) || in.agentRadius < 0) {
        error = "agentRadius must be a number of at least 0";
        return false;
    }
    if (!std::isfinite(in.height)) {
        error = "height is not a finite number";
        return false;
    }
    return CheckOutlines(in.walkable, "walkable", error) &&
           CheckOutlines(in.obstacles, "obstacles", error);
}

// Triangles of every outline as Recast input at height y.
void AddOutlineTriangles(const std::vector<Vec2>& outline, float y, std::vector<float>& verts,
                         std::vector<int>& tris) {
    const int base = static_cast<int>(verts.size() / 3);
    for (Vec2 p : outline) verts.insert(verts.end(), {p.x, y, p.y});
    for (const auto& t : TriangulateOutline(outline))
        tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
}

}  // namespace

struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, NavFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    dtQueryFilter filter;
    float height = 0;
    int polys = 0;

    bool Nearest(Vec3 p, float snap, dtPolyRef& ref, float* out) const {
        const float at[3] = {p.x, height, p.z};
        const float ext[3] = {snap, 1.0f, snap};
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(at, ext, &filter, &ref, out))) return false;
        return ref != 0;
    }
};

float NavPath::Length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::valid() const { return impl_ && impl_->query; }
int NavMesh::polygonCount() const { return impl_ ? impl_->polys : 0; }

bool NavMesh::Build(const NavMeshBuildInput& in, std::string& error) {
    impl_.reset();
    if (!CheckInput(in, error)) return false;
    rcContext ctx(false);
    const float cs = in.cellSize;
    const int radiusCells = static_cast<int>(std::ceil(in.agentRadius / cs));
    const float pad = cs * 2;

    // Bounds of the water in x/z, around the mesh height.
    float bmin[3] = {std::numeric_limits<float>::max(), in.height - 1,
                     std::numeric_limits<float>::max()};
    float bmax[3] = {std::numeric_limits<float>::lowest(), in.height + 1,
                     std::numeric_limits<float>::lowest()};
    for (const auto& o : in.walkable) {
        for (Vec2 p : o) {
            bmin[0] = std::min(bmin[0], p.x - pad);
            bmin[2] = std::min(bmin[2], p.y - pad);
            bmax[0] = std::max(bmax[0], p.x + pad);
            bmax[2] = std::max(bmax[2], p.y + pad);
        }
    }
    const double cellsX = (double{bmax[0]} - bmin[0]) / cs;
    const double cellsZ = (double{bmax[2]} - bmin[2]) / cs;
    if (!(cellsX <= kMaxGridSide && cellsZ <= kMaxGridSide)) {
        error = "the water area needs a grid of " + std::to_string(static_cast<long long>(
                    std::min(cellsX, 1e12))) + " x " +
                std::to_string(static_cast<long long>(std::min(cellsZ, 1e12))) +
                " cells, more than " + std::to_string(kMaxGridSide) + " per side: raise cellSize";
        return false;
    }
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, cs, &w, &h);

    // Rasterize the water.
    std::vector<float> verts;
    std::vector<int> tris;
    for (const auto& o : in.walkable) AddOutlineTriangles(o, in.height, verts, tris);
    const int triCount = static_cast<int>(tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_WALKABLE_AREA);
    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, w, h, bmin, bmax, cs, kCellHeight) ||
        !rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), triCount, *hf, 1)) {
        error = "rasterizing the water area failed";
        return false;
    }
    const int walkableHeight = 2, walkableClimb = 1;
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf)) {
        error = "building the compact heightfield failed";
        return false;
    }
    hf.reset();

    // Obstacles are cut before eroding, so the clearance holds around them too.
    for (const auto& o : in.obstacles) {
        for (const auto& t : TriangulateOutline(o)) {
            float tri[9];
            for (int k = 0; k < 3; ++k) {
                tri[k * 3 + 0] = o[static_cast<size_t>(t[k])].x;
                tri[k * 3 + 1] = in.height;
                tri[k * 3 + 2] = o[static_cast<size_t>(t[k])].y;
            }
            rcMarkConvexPolyArea(&ctx, tri, 3, in.height - 1, in.height + 1, RC_NULL_AREA, *chf);
        }
    }
    if (radiusCells > 0 && !rcErodeWalkableArea(&ctx, radiusCells, *chf)) {
        error = "eroding the water area failed";
        return false;
    }

    // Regions, contours and polygons.
    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    const int maxEdge = static_cast<int>(12.0f / cs);
    if (!cset || !pmesh || !dmesh || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, 8, 400) ||
        !rcBuildContours(&ctx, *chf, 1.3f, maxEdge, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, kVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6, kCellHeight, *dmesh)) {
        error = "building the navigation polygons failed (too many vertices?)";
        return false;
    }
    if (pmesh->npolys == 0) {
        error = "no water is left once agentRadius is kept from the edges";
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = kWaterFlag;

    // Detour tile.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = walkableHeight * kCellHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = walkableClimb * kCellHeight;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = kCellHeight;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "creating the navigation tile failed";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "loading the navigation tile failed";
        return false;
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), 2048))) {
        error = "making the path query failed";
        return false;
    }
    impl->filter.setIncludeFlags(kWaterFlag);
    impl->height = in.height;
    impl->polys = pmesh->npolys;
    impl_ = std::move(impl);
    return true;
}

bool NavMesh::ClosestPoint(Vec3 p, Vec3& out, float snap) const {
    if (!valid()) return false;
    dtPolyRef ref = 0;
    float at[3];
    if (!impl_->Nearest(p, snap, ref, at)) return false;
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
    const dtStatus status =
        m.query->findPath(startRef, endRef, start, end, &m.filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount <= 0) return false;
    out.complete = polys[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!out.complete) {
        // Ends at the reachable point nearest the target.
        float closest[3];
        if (dtStatusSucceed(m.query->closestPointOnPoly(polys[polyCount - 1], end, closest, nullptr)))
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
