#include "engine/kits/nav_mesh_surface.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world_static.h"

#include <string>

namespace engine {
namespace {

WorldStatic<Ref<NavMeshSurface>> current;

Vec2 ToWorld(const Transform& t, Vec2 local) {
    const Vec3 w = t.TransformPoint(Vec3(local.x, 0, local.y));
    return {w.x, w.z};
}

std::vector<Vec2> BoxOutline(const Transform& t, const NavBox& b) {
    const float rad = glm::radians(b.yaw);
    const float c = std::cos(rad), s = std::sin(rad);
    const Vec2 half = b.size * 0.5f;
    // A yaw turns +x towards -z, as a rotation about up does.
    const Vec2 corners[4] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    std::vector<Vec2> out;
    for (Vec2 k : corners) {
        const Vec2 turned{k.x * c + k.y * s, -k.x * s + k.y * c};
        out.push_back(ToWorld(t, b.center + turned));
    }
    return out;
}

}  // namespace

NavMeshSurface* NavMeshSurface::Current() { return current.get(); }

void NavMeshSurface::Awake() {
    if (Build()) current = this;
}

void NavMeshSurface::OnDestroy() {
    if (current.get() == this) current.Reset();
}

bool NavMeshSurface::Build() {
    const Transform& t = transform();
    NavMeshBuildInput in;
    for (const NavBox& b : walkableBoxes) in.walkable.push_back(BoxOutline(t, b));
    for (const auto& outline : walkableOutlines) {
        std::vector<Vec2> world;
        for (Vec2 p : outline) world.push_back(ToWorld(t, p));
        in.walkable.push_back(std::move(world));
    }
    for (const NavBox& b : obstacleBoxes) in.obstacles.push_back(BoxOutline(t, b));
    in.height = t.position().y;
    in.cellSize = cellSize;
    in.agentRadius = agentRadius;
    std::string error;
    if (mesh_.Build(in, error)) return true;
    Log::Error(gameObject().Path() + ": NavMeshSurface: " + error);
    return false;
}

CS_RECORD(NavBox) {
    CS_FIELD(center);
    CS_FIELD(size);
    CS_FIELD(yaw);
}

CS_TYPE(NavMeshSurface) {
    CS_FIELD(walkableBoxes);
    CS_FIELD(walkableOutlines);
    CS_FIELD(obstacleBoxes);
    CS_FIELD(cellSize);
    CS_FIELD(agentRadius);
}

}  // namespace engine
