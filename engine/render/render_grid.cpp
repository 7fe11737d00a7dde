#include "engine/render/render_grid.h"

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world_static.h"
#include "engine/render/component_list.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/runtime_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace engine {
namespace {

constexpr float kCellSize = 4;
constexpr int kBlockCells = 16;  // a block is 16 x 16 cells
constexpr uint32_t kNone = UINT32_MAX;
// Records the sweep looks at each frame: a level of 8,000 renderers is swept in half a second.
constexpr size_t kSweepPerFrame = 256;
// Placement of a record: in a cell (its index), in the list looked at every frame, or
// nowhere yet.
constexpr uint32_t kLoose = UINT32_MAX - 1;

/// A box that starts empty and grows round spheres.
struct Box {
    Vec3 lo{std::numeric_limits<float>::max()};
    Vec3 hi{std::numeric_limits<float>::lowest()};
    void Grow(const BoundingSphere& s) {
        lo = glm::min(lo, s.center - Vec3(s.radius));
        hi = glm::max(hi, s.center + Vec3(s.radius));
    }
    bool empty() const { return lo.x > hi.x; }
};

// 56 bytes.
struct Record {
    Ref<MeshRenderer> renderer;
    bool live = false;      // holds a renderer (not on the free list)
    uint64_t serial = 0;    // creation order
    BoundingSphere placed;  // world bounds when placed
    uint32_t where = kNone; // cell index, kLoose or kNone
    uint32_t slot = 0;      // index in the cell's or the loose list
    uint64_t stamp = 0;     // the last Visible that re-placed it
};

struct Cell {
    std::vector<uint32_t> records;
    Box box;
};

struct Block {
    std::vector<uint32_t> cells;
    Box box;
};

struct Grid {
    std::vector<Record> records;
    std::vector<uint32_t> freeRecords;
    std::vector<Ref<MeshRenderer>> incoming;
    std::vector<uint32_t> loose;
    std::vector<Cell> cells;
    std::vector<Block> blocks;
    std::unordered_map<uint64_t, uint32_t> cellAt, blockAt;
    std::vector<Transform*> moves, taken;
    std::vector<uint32_t> replace;
    std::vector<std::pair<uint64_t, MeshRenderer*>> found;
    uint64_t nextSerial = 0;
    uint64_t stamp = 0;
    bool used = false;  // false until the first list: runs that never draw keep nothing
    size_t sweep = 0;

    Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;
    ~Grid() {
        if (Transform::moveLog() == &moves) Transform::SetMoveLog(nullptr);
    }

    void Unplace(uint32_t id);
    void Place(uint32_t id);
    void Forget(uint32_t id);
    void MarkSubtree(const Object& o);
    void Mark(uint32_t id);
    void TakeMoves();
    void Sweep();
};

WorldStatic<Grid> gGrid;

/// The cell or block coordinate of `v` at `size` metres, clamped to what an int32 holds.
int32_t Coord(float v, float size) {
    const float c = std::floor(v / size);
    return static_cast<int32_t>(std::clamp(c, -2147483520.0f, 2147483520.0f));
}

uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

bool Finite(const BoundingSphere& s) {
    return std::isfinite(s.radius) && std::isfinite(s.center.x) && std::isfinite(s.center.y) &&
           std::isfinite(s.center.z);
}

void RemoveAt(std::vector<uint32_t>& list, uint32_t slot, std::vector<Record>& records) {
    const uint32_t last = list.back();
    list[slot] = last;
    records[last].slot = slot;
    list.pop_back();
}

void Grid::Unplace(uint32_t id) {
    Record& r = records[id];
    if (r.where == kLoose)
        RemoveAt(loose, r.slot, records);
    else if (r.where != kNone)
        RemoveAt(cells[r.where].records, r.slot, records);
    r.where = kNone;
}

void Grid::Place(uint32_t id) {
    Unplace(id);
    Record& r = records[id];
    MeshRenderer* m = r.renderer.get();
    if (!m) return Forget(id);
    r.placed = m->worldBounds();
    // Meshes that change under the renderer, and spheres a cell cannot hold, are looked at
    // every frame.
    if (m->runtimeMesh || r.placed.radius < 0 || r.placed.radius > kCellSize || !Finite(r.placed)) {
        r.where = kLoose;
        r.slot = static_cast<uint32_t>(loose.size());
        loose.push_back(id);
        return;
    }
    const int32_t cx = Coord(r.placed.center.x, kCellSize), cz = Coord(r.placed.center.z, kCellSize);
    auto [cell, madeCell] = cellAt.try_emplace(Key(cx, cz), static_cast<uint32_t>(cells.size()));
    if (madeCell) {
        cells.emplace_back();
        const int32_t bx = Coord(r.placed.center.x, kCellSize * kBlockCells);
        const int32_t bz = Coord(r.placed.center.z, kCellSize * kBlockCells);
        auto [block, madeBlock] = blockAt.try_emplace(Key(bx, bz), static_cast<uint32_t>(blocks.size()));
        if (madeBlock) blocks.emplace_back();
        blocks[block->second].cells.push_back(cell->second);
    }
    Cell& c = cells[cell->second];
    r.where = cell->second;
    r.slot = static_cast<uint32_t>(c.records.size());
    c.records.push_back(id);
    c.box.Grow(r.placed);
    const int32_t bx = Coord(r.placed.center.x, kCellSize * kBlockCells);
    const int32_t bz = Coord(r.placed.center.z, kCellSize * kBlockCells);
    blocks[blockAt.at(Key(bx, bz))].box.Grow(r.placed);
}

void Grid::Forget(uint32_t id) {
    if (!records[id].live) return;
    Unplace(id);
    records[id] = Record{};
    freeRecords.push_back(id);
}

void Grid::Mark(uint32_t id) {
    if (records[id].stamp == stamp) return;
    records[id].stamp = stamp;
    replace.push_back(id);
}

void Grid::MarkSubtree(const Object& o) {
    for (const auto& b : o.behaviours()) {
        auto* m = ComponentAs<MeshRenderer>(b.get());
        if (m && m->gridRecord < records.size() && records[m->gridRecord].renderer.get() == m)
            Mark(m->gridRecord);
    }
    for (const auto& child : o.children()) MarkSubtree(*child);
}

void Grid::TakeMoves() {
    // Another world's grid took the log meanwhile: what moved is unknown, so all is placed
    // again.
    if (Transform::moveLog() != &moves) {
        Transform::SetMoveLog(&moves);
        for (uint32_t id = 0; id < records.size(); ++id)
            if (records[id].live) Mark(id);
    }
    Transform::TakeMoves(taken);
    for (const Transform* t : taken)
        if (t) MarkSubtree(t->gameObject());
}

void Grid::Sweep() {
    if (records.empty()) return;
    const size_t n = std::min<size_t>(records.size(), kSweepPerFrame);
    for (size_t i = 0; i < n && i < records.size(); ++i) {
        sweep = (sweep + 1) % records.size();
        Record& r = records[sweep];
        if (!r.live) continue;
        MeshRenderer* m = r.renderer.get();
        if (!m) {
            Forget(static_cast<uint32_t>(sweep));
            continue;
        }
        if (r.where == kLoose) continue;
        const BoundingSphere now = m->worldBounds();
        if (now.center != r.placed.center || now.radius != r.placed.radius) Mark(static_cast<uint32_t>(sweep));
    }
}

}  // namespace

namespace RenderGrid {

void Add(MeshRenderer* renderer) {
    Grid& g = gGrid.value();
    if (g.used) g.incoming.emplace_back(renderer);
}

void Visible(const Frustum& view, std::vector<MeshRenderer*>& out) {
    out.clear();
    Grid& g = gGrid.value();
    if (!g.used) {
        // Every renderer made so far, in the order they were made.
        g.used = true;
        for (const Ref<MeshRenderer>& r : ComponentList<MeshRenderer>::All()) g.incoming.push_back(r);
    }
    ++g.stamp;
    g.replace.clear();
    g.TakeMoves();
    for (const Ref<MeshRenderer>& in : g.incoming) {
        MeshRenderer* m = in.get();
        if (!m) continue;
        uint32_t id;
        if (!g.freeRecords.empty()) {
            id = g.freeRecords.back();
            g.freeRecords.pop_back();
        } else {
            id = static_cast<uint32_t>(g.records.size());
            g.records.emplace_back();
        }
        g.records[id].renderer = m;
        g.records[id].live = true;
        g.records[id].serial = g.nextSerial++;
        m->gridRecord = id;
        g.Mark(id);
    }
    g.incoming.clear();
    g.Sweep();
    for (uint32_t id : g.replace) g.Place(id);

    g.found.clear();
    const auto take = [&g](uint32_t id) {
        if (MeshRenderer* m = g.records[id].renderer.get()) g.found.emplace_back(g.records[id].serial, m);
    };
    for (uint32_t id : g.loose) take(id);
    for (const Block& b : g.blocks) {
        if (b.box.empty() || !view.IntersectsBox(b.box.lo, b.box.hi)) continue;
        for (uint32_t c : b.cells) {
            const Cell& cell = g.cells[c];
            if (cell.records.empty() || !view.IntersectsBox(cell.box.lo, cell.box.hi)) continue;
            for (uint32_t id : cell.records) take(id);
        }
    }
    std::sort(g.found.begin(), g.found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(g.found.size());
    for (const auto& f : g.found) out.push_back(f.second);
}

}  // namespace RenderGrid
}  // namespace engine
