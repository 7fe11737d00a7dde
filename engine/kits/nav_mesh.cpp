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
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr float kCellHeight = 0.2f;  // vertical resolution; the water is flat
constexpr int kVertsPerPoly = 6;
// FindPath puts a polygon buffer of this size on the stack. A route through more polygons is cut
// there, so its last polygon is not the target's and the path counts as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 512;
// BuildPolygons sets this flag on the polygons and the query filter in LoadTile asks for it; if
// the two differed, queries would find no polygon.
constexpr unsigned short kWaterFlag = 1;

// Recast and Detour allocate through their own allocators, so an object must go back through the
// matching library function. These deleters let unique_ptr do that on early returns too.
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
    // Triangle indices start at 0 for each outline, so they are shifted by the vertices already
    // stored: after a four-point outline, triangle 0, 1, 2 becomes 4, 5, 6.
    const int base = static_cast<int>(verts.size() / 3);
    for (Vec2 p : outline) verts.insert(verts.end(), {p.x, y, p.y});
    for (const auto& t : TriangulateOutline(outline))
        tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
}

// Bytes a tile with this header takes, laid out as Detour lays it out; -1 for a header whose
// counts are negative.
int64_t TileSize(const dtMeshHeader& h) {
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount,
                          h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                          h.bvNodeCount,     h.offMeshConCount};
    for (int c : counts)
        if (c < 0) return -1;
    // Each part is rounded up to a multiple of four bytes, so 10 bytes take 12. The product is
    // made in 64 bits because a count read from a file may be too large for an int product.
    const auto part = [](size_t item, int count) {
        return (static_cast<int64_t>(item) * count + 3) & ~int64_t{3};
    };
    return part(sizeof(dtMeshHeader), 1) + part(sizeof(float) * 3, h.vertCount) +
           part(sizeof(dtPoly), h.polyCount) + part(sizeof(dtLink), h.maxLinkCount) +
           part(sizeof(dtPolyDetail), h.detailMeshCount) +
           part(sizeof(float) * 3, h.detailVertCount) + part(4, h.detailTriCount) +
           part(sizeof(dtBVNode), h.bvNodeCount) +
           part(sizeof(dtOffMeshConnection), h.offMeshConCount);
}

}  // namespace

struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, NavFree> mesh;
    // The query points into the mesh, so it is declared after it and destroyed before it.
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    dtQueryFilter filter;
    float height = 0;
    int polys = 0;
    // The tile as Detour made it, before loading wrote its links: what Save writes.
    std::vector<unsigned char> tile;

    /// Makes the mesh of `tile` and its query; the mesh owns a copy of the tile.
    bool LoadTile(std::string& error);

    // Snaps p to the nearest polygon, searching a box with half-sizes ext. p.y is ignored: the box
    // is centred on the mesh height, with one unit of slack up and down because the mesh surface
    // is rounded to height cells.
    bool Nearest(Vec3 p, float snap, dtPolyRef& ref, float* out) const {
        const float at[3] = {p.x, height, p.z};
        const float ext[3] = {snap, 1.0f, snap};
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(at, ext, &filter, &ref, out))) return false;
        // Detour reports success with a zero reference when it finds no polygon, so the status
        // alone is not enough.
        return ref != 0;
    }

    // A boat replans towards one end again and again: where the last end asked for snaps is
    // kept (the same x, z and snap bit for bit; the mesh is this Impl's, remade by a build).
    struct Snapped {
        bool kept;
        float x, z, snap;
        bool found;
        dtPolyRef ref;
        float at[3];
    };
    // Const queries write this, and the search nodes inside query as well, so one mesh must not
    // serve two threads at once.
    mutable Snapped lastEnd{false, 0, 0, 0, false, 0, {}};
    bool NearestEnd(Vec3 p, float snap, dtPolyRef& ref, float* out) const {
        // Comparing bits lets a NaN match itself. It also keeps 0 and -0 apart, which costs one
        // more search and changes no result.
        const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        if (lastEnd.kept && same(p.x, lastEnd.x) && same(p.z, lastEnd.z) &&
            same(snap, lastEnd.snap)) {
            // A miss is kept as well: found is then false and out is left untouched.
            ref = lastEnd.ref;
            if (lastEnd.found) std::memcpy(out, lastEnd.at, sizeof lastEnd.at);
            return lastEnd.found;
        }
        const bool found = Nearest(p, snap, ref, out);
        lastEnd = {true, p.x, p.z, snap, found, ref, {}};
        if (found) std::memcpy(lastEnd.at, out, sizeof lastEnd.at);
        return found;
    }
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::valid() const { return impl_ && impl_->query; }
int NavMesh::polygonCount() const { return impl_ ? impl_->polys : 0; }

namespace {

// What the Recast stages hand on to each other; the library's own free functions release it.
struct Stages {
    rcContext ctx{false};
    float bmin[3] = {};
    float bmax[3] = {};
    int width = 0, depth = 0;
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh;
};

constexpr int kWalkableHeight = 2;  // cells; the water has no ceilings
constexpr int kWalkableClimb = 1;

// Bounds of the water in x/z around the mesh height, and a grid that is not too large.
bool PlanGrid(const NavMeshBuildInput& in, Stages& st, std::string& error) {
    // Two cells of margin on each side keep the water's outer edge inside the grid even after its
    // size is rounded to whole cells.
    const float pad = in.cellSize * 2;
    st.bmin[0] = st.bmin[2] = std::numeric_limits<float>::max();
    st.bmax[0] = st.bmax[2] = std::numeric_limits<float>::lowest();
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
    // The widths are taken in double and checked before rcCalcGridSize turns them into int, which
    // a huge width would not fit. Water 10 units wide with cells of 0.3 spans 11.2 with its
    // margin, or 37.33 cells, and gets 37.
    const double cellsX = (double{st.bmax[0]} - st.bmin[0]) / in.cellSize;
    const double cellsZ = (double{st.bmax[2]} - st.bmin[2]) / in.cellSize;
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
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_WALKABLE_AREA);
    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf ||
        !rcCreateHeightfield(&st.ctx, *hf, st.width, st.depth, st.bmin, st.bmax, in.cellSize,
                             kCellHeight) ||
        !rcRasterizeTriangles(&st.ctx, verts.data(), static_cast<int>(verts.size() / 3),
                              tris.data(), areas.data(), triCount, *hf, 1)) {
        error = "rasterizing the water area failed";
        return false;
    }
    st.chf.reset(rcAllocCompactHeightfield());
    if (!st.chf ||
        !rcBuildCompactHeightfield(&st.ctx, kWalkableHeight, kWalkableClimb, *hf, *st.chf)) {
        error = "building the compact heightfield failed";
        return false;
    }
    // Obstacles are cut before eroding, so the clearance holds around them too.
    for (const auto& o : in.obstacles) {
        // rcMarkConvexPolyArea takes convex shapes only, so an obstacle is cut one triangle at a
        // time. The range of one unit above and below takes in the flat water.
        for (const auto& t : TriangulateOutline(o)) {
            float tri[9];
            for (int k = 0; k < 3; ++k) {
                const Vec2 p = o[static_cast<size_t>(t[k])];
                tri[k * 3 + 0] = p.x;
                tri[k * 3 + 1] = in.height;
                tri[k * 3 + 2] = p.y;
            }
            rcMarkConvexPolyArea(&st.ctx, tri, 3, in.height - 1, in.height + 1, RC_NULL_AREA,
                                 *st.chf);
        }
    }
    // Rounded up to whole cells: a radius of 0.7 with cells of 0.3 is 2.33, so 3 cells are eroded,
    // or 0.9 units. A radius of 0 skips the step.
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
    // The longest contour edge, 12 units, in cells: 24 at a cell size of 0.5. The cap keeps the
    // conversion to int in range for tiny cells.
    const int maxEdge = static_cast<int>(std::min(12.0f / in.cellSize, 1e6f));
    // Each stage reads what earlier ones made, the regions needing the distance field first, and
    // the chain stops at the first failure. Isolated regions of fewer than 8 cells are dropped, so
    // a very small pond vanishes; regions under 400 cells are merged into a neighbour where
    // possible.
    if (!cset || !st.pmesh || !st.dmesh || !rcBuildDistanceField(&st.ctx, *st.chf) ||
        !rcBuildRegions(&st.ctx, *st.chf, 0, 8, 400) ||
        !rcBuildContours(&st.ctx, *st.chf, 1.3f, maxEdge, *cset) ||
        !rcBuildPolyMesh(&st.ctx, *cset, kVertsPerPoly, *st.pmesh) ||
        !rcBuildPolyMeshDetail(&st.ctx, *st.pmesh, *st.chf, in.cellSize * 6, kCellHeight,
                               *st.dmesh)) {
        error = "building the navigation polygons failed (too many vertices?)";
        return false;
    }
    // The stages can succeed with nothing left to walk on, for instance when the water is narrower
    // than twice the radius, so this gets its own error.
    if (st.pmesh->npolys == 0) {
        error = "no water is left once agentRadius is kept from the edges";
        return false;
    }
    for (int i = 0; i < st.pmesh->npolys; ++i) st.pmesh->flags[i] = kWaterFlag;
    return true;
}

// The Detour tile of the polygons, as bytes.
bool MakeTile(const NavMeshBuildInput& in, const Stages& st, std::vector<unsigned char>& tile,
              std::string& error) {
    const rcPolyMesh& pm = *st.pmesh;
    const rcPolyMeshDetail& dm = *st.dmesh;
    // params only borrows the arrays of the two meshes, which must stay alive until the tile is
    // made. Height and climb are wanted in world units, not cells: 2 cells of 0.2 give 0.4.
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
    params.walkableHeight = kWalkableHeight * kCellHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = kWalkableClimb * kCellHeight;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = in.cellSize;
    params.ch = kCellHeight;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "creating the navigation tile failed";
        return false;
    }
    tile.assign(data, data + dataSize);
    dtFree(data);
    return true;
}

}  // namespace

// The old mesh goes first and the new one is stored last, so any failure leaves the object without
// a mesh and with the reason of the first failing step. The fresh Impl also starts with no kept
// end, whose polygon reference would belong to the old mesh.
bool NavMesh::Build(const NavMeshBuildInput& in, std::string& error) {
    impl_.reset();
    Stages st;
    if (!CheckNavMeshInput(in, error) || !PlanGrid(in, st, error) || !BuildField(in, st, error) ||
        !BuildPolygons(in, st, error))
        return false;
    auto impl = std::make_unique<Impl>();
    if (!MakeTile(in, st, impl->tile, error) || !impl->LoadTile(error)) return false;
    impl->height = in.height;
    impl->polys = st.pmesh->npolys;
    impl_ = std::move(impl);
    return true;
}

// Shared by Build and Load, so the bytes are checked as if they came from a file. A failure can
// leave the Impl half filled; both callers then drop it.
bool NavMesh::Impl::LoadTile(std::string& error) {
    dtMeshHeader header;
    if (tile.size() < sizeof header || tile.size() > size_t{INT32_MAX}) {
        error = "the navigation tile has a wrong size";
        return false;
    }
    std::memcpy(&header, tile.data(), sizeof header);
    // Detour lays its pointers over the block by the counts in the header, so the size they imply
    // must equal the size there is. Otherwise a tile cut short would be read past its end.
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION ||
        TileSize(header) != static_cast<int64_t>(tile.size())) {
        error = "the navigation tile is not one this Detour reads";
        return false;
    }
    // Detour writes links into the block and later frees it with dtFree, so it gets a copy from
    // dtAlloc while the tile stays as Save needs it.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        error = "out of memory for the navigation tile";
        return false;
    }
    std::memcpy(data, tile.data(), tile.size());
    // The mesh frees the tile once it holds it; a failed init leaves it to us.
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "loading the navigation tile failed";
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    // A search may use at most 2048 nodes. One that runs out gives the path to the best polygon
    // reached, which FindPath returns as partial.
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) {
        error = "making the path query failed";
        return false;
    }
    filter.setIncludeFlags(kWaterFlag);
    return true;
}

namespace {

// What Save writes before the tile. 16 bytes.
struct BakedHeader {
    char magic[4];
    uint32_t version;
    float height;
    int32_t polys;
};
constexpr char kBakedMagic[4] = {'C', 'S', 'N', 'V'};
// Save copies BakedHeader out whole, so its layout is the file format. Raise this number when the
// header or what follows it changes, and Load will refuse the older files.
constexpr uint32_t kBakedVersion = 1;

}  // namespace

bool NavMesh::SupportsBaked() { return true; }

std::vector<unsigned char> NavMesh::Save() const {
    if (!valid()) return {};
    BakedHeader h{};
    std::memcpy(h.magic, kBakedMagic, sizeof h.magic);
    h.version = kBakedVersion;
    h.height = impl_->height;
    h.polys = impl_->polys;
    std::vector<unsigned char> out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    out.insert(out.end(), impl_->tile.begin(), impl_->tile.end());
    return out;
}

bool NavMesh::Load(const std::vector<unsigned char>& bytes, std::string& error) {
    impl_.reset();
    BakedHeader h{};
    if (bytes.size() < sizeof h) {
        error = "too short for a baked navigation mesh";
        return false;
    }
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kBakedMagic, sizeof h.magic) != 0 || h.version != kBakedVersion) {
        error = "not a baked navigation mesh of this version";
        return false;
    }
    // The height centres each search and goes into every returned point, so a NaN here would spoil
    // them all.
    if (!std::isfinite(h.height) || h.polys < 0) {
        error = "the baked navigation mesh has a bad height or polygon count";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->tile.assign(bytes.begin() + sizeof h, bytes.end());
    if (!impl->LoadTile(error)) return false;
    impl->height = h.height;
    impl->polys = h.polys;
    impl_ = std::move(impl);
    return true;
}

bool NavMesh::ClosestPoint(Vec3 p, Vec3& out, float snap) const {
    if (!valid()) return false;
    dtPolyRef ref = 0;
    float at[3];
    if (!impl_->Nearest(p, snap, ref, at)) return false;
    // at[1] is dropped because it lies on a surface rounded to height cells; callers get the
    // height given to the build.
    out = {at[0], impl_->height, at[2]};
    return true;
}

bool NavMesh::FindPath(Vec3 from, Vec3 to, NavPath& out, float snap) const {
    out = {};
    if (!valid()) return false;
    const Impl& m = *impl_;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (!m.Nearest(from, snap, startRef, start) || !m.NearestEnd(to, snap, endRef, end))
        return false;
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const dtStatus status = m.query->findPath(startRef, endRef, start, end, &m.filter, polys,
                                              &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount <= 0) return false;
    // A path cut at kMaxPathPolys fails the first test, a target that cannot be reached fails
    // both.
    out.complete = polys[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!out.complete) {
        // Ends at the reachable point nearest the target.
        float closest[3];
        if (dtStatusSucceed(
                m.query->closestPointOnPoly(polys[polyCount - 1], end, closest, nullptr)))
            rcVcopy(end, closest);
    }
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    // The polygons form a corridor; this pulls a string through it from start to end and keeps the
    // points where it bends. With nothing in the way, the corners are just the two ends.
    if (dtStatusFailed(m.query->findStraightPath(start, end, polys, polyCount, corners, nullptr,
                                                 nullptr, &cornerCount, kMaxCorners)))
        return false;
    for (int i = 0; i < cornerCount; ++i)
        out.corners.emplace_back(corners[i * 3], m.height, corners[i * 3 + 2]);
    return !out.corners.empty();
}

}  // namespace engine
