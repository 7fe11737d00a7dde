/*
 * Turns a surface's walkable and obstacle shapes into world x/z outlines and gets a navigation
 * mesh for them, loaded or built. Awake runs Build and, when that works, makes the surface the one
 * Current returns; OnDestroy gives that place up again. The outlines are computed from the
 * transform at the time of Build, so a later move does not reach the mesh.
 */
#include "engine/kits/nav_mesh_surface.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/core/world_static.h"
#include "engine/kits/nav_mesh_bake.h"

#include <string>

namespace engine {
namespace {

WorldStatic<Ref<NavMeshSurface>> current;

Vec2 ToWorld(const Mat4& t, Vec2 local) {
    // The point is taken at local height 0 and its world y is dropped; BuildInput receives the
    // mesh height separately.
    const Vec3 w(t * Vec4(local.x, 0, local.y, 1));
    return {w.x, w.z};
}

std::vector<Vec2> BoxOutline(const Mat4& t, const NavBox& b) {
    const float rad = glm::radians(b.yaw);
    const float c = std::cos(rad), s = std::sin(rad);
    const Vec2 half = b.size * 0.5f;
    // A yaw turns +x towards -z, as a rotation about up does.
    const Vec2 corners[4] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    std::vector<Vec2> out;
    for (Vec2 k : corners) {
        // The box turns about its own centre before the surface's transform applies: at yaw 90 the
        // offset (1, 0) becomes (0, -1).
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
    // Another surface may have taken the place since, and must keep it.
    if (current.get() == this) current.Reset();
}

NavMeshBuildInput NavMeshSurface::BuildInput(const Mat4& t, float height) const {
    NavMeshBuildInput in;
    // The order of the shapes enters the key of the baked mesh, so changing it here would miss the
    // files already stored.
    for (const NavBox& b : walkableBoxes) in.walkable.push_back(BoxOutline(t, b));
    for (const auto& outline : walkableOutlines) {
        std::vector<Vec2> world;
        for (Vec2 p : outline) world.push_back(ToWorld(t, p));
        in.walkable.push_back(std::move(world));
    }
    for (const NavBox& b : obstacleBoxes) in.obstacles.push_back(BoxOutline(t, b));
    in.height = height;
    in.cellSize = cellSize;
    in.agentRadius = agentRadius;
    return in;
}

bool NavMeshSurface::Build() {
    const World* w = World::Current();
    std::string note, error;
    const NavMeshOrigin origin = LoadOrBuildNavMesh(
        w ? w->assetsDir() : std::string(), BuildInput(transform().localToWorldMatrix(), transform().position().y), mesh_,
        note, error);
    if (!note.empty())
        Log::Warning(gameObject().Path() + ": NavMeshSurface: " + note +
                     "; built it instead");
    if (origin != NavMeshOrigin::Failed) return true;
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
