#include "game/level/canal.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/nav_mesh_surface.h"
#include "engine/physics/collider_shapes.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/canal_props.h"
#include "game/level/canal_theme.h"
#include "game/level/prop_clearance.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

const engine::Color kWater{0.13f, 0.47f, 0.76f, 1};
const engine::Color kFoam{1, 1, 1, 0.8f};

// Land reaches past the camera's far plane, so no turn of the view shows the world's edge.
constexpr float kLandMargin = 1200;
constexpr float kLandOverlap = 0.05f;  // land pieces reach under their neighbours
constexpr float kWallThickness = 1.2f;
constexpr float kFoamWidth = 2.2f;
constexpr float kFoamHeight = -0.31f;  // just above the water's top
constexpr float kCopingHeight = 0.18f;
constexpr float kPropShadowHeight = -0.4f;  // just above the bank paths
constexpr float kShadowedPropRadius = 1.9f;

Vec2 Lo(const CanalBox& b) { return {std::min(b.from.x, b.to.x), std::min(b.from.y, b.to.y)}; }
Vec2 Hi(const CanalBox& b) { return {std::max(b.from.x, b.to.x), std::max(b.from.y, b.to.y)}; }

bool Inside(const CanalBox& b, Vec2 p) {
    const Vec2 lo = Lo(b), hi = Hi(b);
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
}

std::vector<float> Edges(const std::vector<CanalBox>& a, const std::vector<CanalBox>& b, bool x) {
    std::vector<float> out;
    for (const auto* list : {&a, &b})
        for (const CanalBox& c : *list) {
            out.push_back(x ? c.from.x : c.from.y);
            out.push_back(x ? c.to.x : c.to.y);
        }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

engine::Object* Child(engine::Object& parent, std::string name, Vec3 position) {
    engine::Object* o = engine::CreateObject(std::move(name));
    o->transform().SetParent(&parent.transform(), false);
    o->transform().SetLocalPosition(position);
    return o;
}

engine::MeshRenderer* AddBox(engine::Object& o, Vec3 size, engine::Color color) {
    auto* m = o.AddComponent<engine::MeshRenderer>();
    m->mesh = engine::MeshKind::Box;
    m->size = size;
    m->color = color;
    return m;
}

// A strip of foam along the bank from a to b on the water side (the left of a to b), its
// local -z edge at the wall's face and its +z edge out on the water.
void AddFoam(engine::Object& bank, size_t k, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float length = glm::length(d);
    if (length <= 0) return;
    const Vec2 water = Vec2(-d.y, d.x) / length;
    const Vec2 mid = (a + b) * 0.5f + water * (kWallThickness * 0.5f + kFoamWidth * 0.5f);
    engine::Object* o = Child(bank, "Foam" + std::to_string(k), {mid.x, kFoamHeight, mid.y});
    const float yaw = glm::degrees(std::atan2(water.x, water.y));
    o->transform().SetLocalRotation(engine::EulerDegrees({0, yaw, 0}));
    o->transform().SetLocalScale({length + kWallThickness, 1, kFoamWidth});
    auto* m = o->AddComponent<engine::MeshRenderer>();
    m->mesh = engine::MeshKind::Quad;
    m->color = kFoam;
    m->unlit = true;
    m->style = engine::SurfaceStyle::FoamStrip;
}

// A strip of path on the land side of the bank from a to b (the water lies on its left).
void AddPath(engine::Object& bank, size_t k, Vec2 a, Vec2 b, const CanalLook& look) {
    if (look.pathWidth <= 0) return;
    const Vec2 d = b - a;
    const float length = glm::length(d);
    if (length <= 0) return;
    const Vec2 land = Vec2(d.y, -d.x) / length;
    const Vec2 mid = (a + b) * 0.5f + land * (kWallThickness * 0.5f + look.pathWidth * 0.5f);
    engine::Object* o = Child(bank, "Path" + std::to_string(k), {mid.x, -0.47f, mid.y});
    const float yaw = glm::degrees(std::atan2(land.x, land.y));
    o->transform().SetLocalRotation(engine::EulerDegrees({0, yaw, 0}));
    // Along the bank and round the corners' ends, so neighbouring strips meet.
    AddBox(*o, {length + 2 * look.pathWidth + kWallThickness, 0.1f, look.pathWidth}, look.path)
        ->style = engine::SurfaceStyle::Ground;
}

}  // namespace

bool Canal::IsWater(const std::vector<CanalBox>& water, const std::vector<CanalBox>& islands,
                    Vec2 p) {
    const auto in = [p](const CanalBox& b) { return Inside(b, p); };
    return std::any_of(water.begin(), water.end(), in) &&
           std::none_of(islands.begin(), islands.end(), in);
}

std::vector<CanalBox> Canal::LandPieces(const std::vector<CanalBox>& water,
                                       const std::vector<CanalBox>& islands, float margin) {
    if (water.empty()) return {};
    const std::vector<float> xs = Edges(water, islands, true);
    const std::vector<float> zs = Edges(water, islands, false);
    const float x0 = xs.front(), x1 = xs.back(), z0 = zs.front(), z1 = zs.back();
    const float m = std::isfinite(margin) ? std::max(margin, 0.0f) : 0.0f;
    // Two slabs the full depth left and right of the grid, two between them before and after.
    std::vector<CanalBox> out = {{{x0 - m, z0 - m}, {x0 + kLandOverlap, z1 + m}},
                                 {{x1 - kLandOverlap, z0 - m}, {x1 + m, z1 + m}},
                                 {{x0, z0 - m}, {x1, z0 + kLandOverlap}},
                                 {{x0, z1 - kLandOverlap}, {x1, z1 + m}}};
    // Inside the grid, each row's runs of cells that are neither water nor island.
    const auto land = [&](size_t i, size_t j) {
        const Vec2 c{(xs[i] + xs[i + 1]) / 2, (zs[j] + zs[j + 1]) / 2};
        const auto in = [c](const CanalBox& b) { return Inside(b, c); };
        return !IsWater(water, islands, c) && std::none_of(islands.begin(), islands.end(), in);
    };
    for (size_t j = 0; j + 1 < zs.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size();) {
            if (!land(i, j)) {
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end + 1 < xs.size() && land(end, j)) ++end;
            out.push_back({{xs[i] - kLandOverlap, zs[j] - kLandOverlap},
                           {xs[end] + kLandOverlap, zs[j + 1] + kLandOverlap}});
            i = end;
        }
    }
    return out;
}

std::vector<std::vector<Vec2>> Canal::BankLoops(const std::vector<CanalBox>& water,
                                                const std::vector<CanalBox>& islands) {
    // Every box edge becomes a grid line; a grid cell is wholly water or wholly land, so the
    // banks are the cell sides between the two, traced into loops on grid indices (exact).
    const std::vector<float> xs = Edges(water, islands, true);
    const std::vector<float> zs = Edges(water, islands, false);
    if (xs.size() < 2 || zs.size() < 2) return {};
    const int nx = static_cast<int>(xs.size()) - 1, nz = static_cast<int>(zs.size()) - 1;
    std::vector<char> cell(static_cast<size_t>(nx) * static_cast<size_t>(nz), 0);
    const auto at = [&](int i, int j) -> bool {
        if (i < 0 || j < 0 || i >= nx || j >= nz) return false;
        return cell[static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i)];
    };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i)
            cell[static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i)] =
                IsWater(water, islands, {(xs[i] + xs[i + 1]) / 2, (zs[j] + zs[j + 1]) / 2});

    // Sides run counter-clockwise around each water cell, so the water is on their left.
    using Corner = std::pair<int, int>;
    std::multimap<Corner, Corner> sides;
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            if (!at(i, j)) continue;
            if (!at(i, j - 1)) sides.insert({{i, j}, {i + 1, j}});
            if (!at(i + 1, j)) sides.insert({{i + 1, j}, {i + 1, j + 1}});
            if (!at(i, j + 1)) sides.insert({{i + 1, j + 1}, {i, j + 1}});
            if (!at(i - 1, j)) sides.insert({{i, j + 1}, {i, j}});
        }

    std::vector<std::vector<Vec2>> loops;
    while (!sides.empty()) {
        std::vector<Corner> corners;
        auto it = sides.begin();
        const Corner first = it->first;
        Corner next = it->second;
        corners.push_back(first);
        sides.erase(it);
        while (next != first) {
            corners.push_back(next);
            it = sides.find(next);
            if (it == sides.end()) break;  // cannot happen for closed cell sides
            next = it->second;
            sides.erase(it);
        }
        // Keep only the corners where the bank turns.
        std::vector<Vec2> loop;
        const size_t n = corners.size();
        for (size_t k = 0; k < n; ++k) {
            const Corner& a = corners[(k + n - 1) % n];
            const Corner& b = corners[k];
            const Corner& c = corners[(k + 1) % n];
            const bool straight = (a.first == b.first && b.first == c.first) ||
                                  (a.second == b.second && b.second == c.second);
            if (!straight) loop.push_back({xs[b.first], zs[b.second]});
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

engine::NavMeshBuildInput Canal::NavInput(Vec3 origin) const {
    engine::NavMeshBuildInput in;
    const Vec2 o{origin.x, origin.z};
    const auto outline = [o](const CanalBox& b) {
        const Vec2 a = Lo(b) + o, c = Hi(b) + o;
        return std::vector<Vec2>{a, {c.x, a.y}, c, {a.x, c.y}};
    };
    for (const CanalBox& b : water) in.walkable.push_back(outline(b));
    for (const CanalBox& b : islands) in.obstacles.push_back(outline(b));
    in.height = origin.y;
    in.cellSize = navCellSize;
    in.agentRadius = navAgentRadius;
    return in;
}

void Canal::Awake() {
    if (water.empty()) {
        engine::Log::Warning(gameObject().Path() + ": Canal has no water boxes");
        return;
    }
    engine::Object& self = gameObject();

    const CanalLook& look = LookOf(theme);
    // Land round the water, water boxes a little higher, islands standing out of the water.
    // The land pieces share one unit box scaled to size, so they draw as one batch.
    const std::vector<CanalBox> land = LandPieces(water, islands, kLandMargin);
    for (size_t i = 0; i < land.size(); ++i) {
        const Vec2 a = Lo(land[i]), b = Hi(land[i]);
        engine::Object* o =
            Child(self, "Land" + std::to_string(i), {(a.x + b.x) / 2, -1.5f, (a.y + b.y) / 2});
        o->transform().SetLocalScale({b.x - a.x, 2, b.y - a.y});
        AddBox(*o, {1, 1, 1}, look.land)->style = engine::SurfaceStyle::Ground;
    }
    for (size_t i = 0; i < water.size(); ++i) {
        const Vec2 a = Lo(water[i]), b = Hi(water[i]);
        AddBox(*Child(self, "Water" + std::to_string(i), {(a.x + b.x) / 2, -0.45f, (a.y + b.y) / 2}),
               {b.x - a.x, 0.2f, b.y - a.y}, kWater)
            ->style = engine::SurfaceStyle::Water;
    }
    for (size_t i = 0; i < islands.size(); ++i) {
        const Vec2 a = Lo(islands[i]), b = Hi(islands[i]);
        AddBox(*Child(self, "Island" + std::to_string(i), {(a.x + b.x) / 2, -1.3f, (a.y + b.y) / 2}),
               {b.x - a.x, 2, b.y - a.y}, look.land)
            ->style = engine::SurfaceStyle::Ground;
    }

    // One collider ring per bank loop, with a stone wall along each straight stretch.
    const auto loops = BankLoops(water, islands);
    for (size_t l = 0; l < loops.size(); ++l) {
        const auto& loop = loops[l];
        engine::Object* bank = Child(self, "Bank" + std::to_string(l), {0, 0, 0});
        auto* ring = bank->AddComponent<engine::PolygonCollider>();
        ring->points = loop;
        ring->loop = true;
        for (size_t k = 0; k < loop.size(); ++k) {
            const Vec2 a = loop[k], b = loop[(k + 1) % loop.size()];
            const float length = std::abs(b.x - a.x) + std::abs(b.y - a.y);
            const Vec3 size = a.y == b.y ? Vec3(length + kWallThickness, 1, kWallThickness)
                                         : Vec3(kWallThickness, 1, length + kWallThickness);
            const Vec2 mid = (a + b) * 0.5f;
            AddBox(*Child(*bank, "Wall" + std::to_string(k), {mid.x, -0.1f, mid.y}), size, look.wall)
                ->style = engine::SurfaceStyle::Ground;
            const Vec3 coping = size + Vec3(0.3f, 0, 0.3f);
            AddBox(*Child(*bank, "Coping" + std::to_string(k), {mid.x, 0.4f + kCopingHeight / 2, mid.y}),
                   {coping.x, kCopingHeight, coping.z}, look.coping)
                ->style = engine::SurfaceStyle::Ground;
            AddPath(*bank, k, a, b, look);
            AddFoam(*bank, k, a, b);
        }
    }

    // The surface builds when it wakes, so it wakes only once it is filled in.
    engine::Object* nav = Child(self, "Navigation", {0, 0, 0});
    nav->SetActive(false);
    FillNavSurface(*nav->AddComponent<engine::NavMeshSurface>());
    nav->SetActive(true);
}

void Canal::FillNavSurface(engine::NavMeshSurface& surface) const {
    surface.cellSize = navCellSize;
    surface.agentRadius = navAgentRadius;
    for (const CanalBox& b : water) {
        const Vec2 a = Lo(b), c = Hi(b);
        surface.walkableBoxes.push_back({(a + c) * 0.5f, c - a, 0});
    }
    for (const CanalBox& b : islands) {
        const Vec2 a = Lo(b), c = Hi(b);
        surface.obstacleBoxes.push_back({(a + c) * 0.5f, c - a, 0});
    }
}

engine::NavMeshBuildInput Canal::SurfaceInput() const {
    // The "Navigation" child sits at the canal's origin unturned, so it has the canal's
    // placement; its height is where the canal's origin lands.
    engine::NavMeshSurface surface;
    FillNavSurface(surface);
    const engine::Transform& t = transform();
    return surface.BuildInput(t.localToWorldMatrix(), t.TransformPoint(Vec3(0, 0, 0)).y);
}

void Canal::Start() {
    if (water.empty()) return;
    engine::Object& self = gameObject();
    const Vec3 origin = self.transform().position();
    std::vector<CanalClearBox> keepClear;
    for (PropClearance* c : engine::FindObjectsOfType<PropClearance>()) {
        const Vec3 p = c->gameObject().transform().position() - origin;
        keepClear.push_back({{p.x, p.z}, c->size});
    }
    // The same level always gets the same banks: the seed comes from its shape.
    std::uint64_t seed = 1469598103934665603ull + static_cast<std::uint64_t>(theme);
    for (const auto* list : {&water, &islands})
        for (const CanalBox& b : *list)
            for (float f : {b.from.x, b.from.y, b.to.x, b.to.y})
                seed = (seed ^ static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(
                                   std::clamp(f, -1e6f, 1e6f) * 16)))) *
                       1099511628211ull;
    engine::Object* props = Child(self, "Props", {0, 0, 0});
    const auto placed = PlaceCanalProps(water, islands, theme, seed, keepClear);
    for (size_t i = 0; i < placed.size(); ++i) {
        const CanalProp& p = placed[i];
        engine::Object* o = Child(*props, "Prop" + std::to_string(i), {p.at.x, -0.5f, p.at.y});
        o->transform().SetLocalRotation(engine::EulerDegrees({0, p.yaw, 0}));
        auto* m = o->AddComponent<engine::MeshRenderer>();
        m->model.name = p.model;
        m->color = p.colour;
        // A soft spot on the ground under each big prop, where no shadow map is drawn; small
        // ones go without, each spot being a blended quad.
        if (p.radius < kShadowedPropRadius) continue;
        auto* shadow = o->AddComponent<engine::BlobShadow>();
        shadow->size = Vec2(p.radius * 2.3f);
        shadow->opacity = 0.35f;
        shadow->surfaceHeight = kPropShadowHeight;
        shadow->castHeight = p.radius * 1.5f;
    }
}

CS_RECORD(CanalBox) {
    CS_FIELD(from);
    CS_FIELD(to);
}

CS_ENUM(CanalTheme, "town", "park", "harbour", "works");

CS_TYPE(Canal) {
    CS_FIELD(theme);
    CS_FIELD(water);
    CS_FIELD(islands);
    CS_FIELD(navCellSize);
    CS_FIELD(navAgentRadius);
}

}  // namespace game
