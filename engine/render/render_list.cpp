/*
 * Turns the current world into one flat list of draw items for a frame. The camera is read first,
 * because its matrices give the frustum that later steps cull against; with no camera that frustum
 * is ignored and nothing is culled. Renderers, particles and blob shadows are then appended in
 * that order. Renderers and particles are tested before they are added, while shadows are appended
 * first and filtered afterwards. Items borrow meshes, masks and blend weights by pointer or span,
 * so the list has to be used before those change.
 */
#include "engine/render/render_list.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world_static.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/component_list.h"
#include "engine/render/frustum.h"
#include "engine/render/highlight.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_grid.h"
#include "engine/render/runtime_mesh.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

// Resets only the flag and the items. The camera matrices and colours keep their last values, so
// they mean something only while hasCamera is true.
void RenderList::Clear() {
    hasCamera = false;
    items.clear();
}

namespace {

using HighlightMap = std::unordered_map<const Object*, const Highlight*>;

void AddCamera(RenderList& out) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    out.hasCamera = true;
    out.view = cam->worldToCameraMatrix();
    out.projection = cam->projectionMatrix();
    out.cameraPosition = cam->transform().position();
    out.clearColor = cam->backgroundColor;
}

/// The enabled highlights by the object that carries them; most scenes have a handful.
HighlightMap CollectHighlights() {
    HighlightMap map;
    // emplace keeps the first entry, so a second active highlight on the same object is ignored.
    ComponentList<Highlight>::ForEachActive(
        [&map](Highlight& h) { map.emplace(&h.gameObject(), &h); });
    return map;
}

// Walks from the object up to the root and takes the nearest highlight that applies. One on an
// ancestor without includeChildren is passed over and the search goes on, so a grandparent's can
// still win.
const Highlight* FindHighlight(const HighlightMap& map, const Object& own) {
    for (const Object* o = &own; o; o = o->parentObject()) {
        auto it = map.find(o);
        if (it == map.end()) continue;
        if (o == &own || it->second->includeChildren) return it->second;
    }
    return nullptr;
}

void AddRenderers(RenderList& out, const Frustum* view) {
    const HighlightMap highlights = CollectHighlights();
    const auto add = [&](MeshRenderer& r) {
        const MeshData* mesh = r.meshData();
        if (!mesh) return;
        // Culled before the world matrix is worked out: most of a level is out of view.
        if (view && !view->Intersects(r.worldBounds())) return;
        DrawItem item;
        item.mesh = mesh;
        item.world = r.transform().localToWorldMatrix();
        item.color = r.color;
        item.unlit = r.unlit;
        item.style = r.style;
        item.blendWeights = r.blendWeights();
        // Library meshes leave both numbers at 0, which marks them as not being run-time meshes.
        if (r.runtimeMesh) {
            item.meshSerial = r.runtimeMesh->serial;
            item.meshVersion = r.runtimeMesh->version;
        }
        item.mask = r.surfaceMask.get();
        if (!highlights.empty()) {
            if (const Highlight* h = FindHighlight(highlights, r.gameObject())) {
                item.outline = true;
                item.outlineColor = h->outlineColor;
                item.outlineWidth = h->outlineWidth;
            }
        }
        out.items.push_back(item);
    };
    if (!view) return ComponentList<MeshRenderer>::ForEachActive(add);
    // With a camera only the grid cells in view are looked at.
    static WorldStatic<std::vector<MeshRenderer*>> visible;
    // The grid answers by whole cells and ignores activity, so the loop checks the enabled state
    // and add tests each sphere.
    RenderGrid::Visible(*view, visible.value());
    for (MeshRenderer* r : visible.value())
        if (r->isActiveAndEnabled()) add(*r);
}

void AddParticles(RenderList& out, const Frustum* view) {
    ComponentList<ParticleSystem>::ForEachActive([&](ParticleSystem& ps) {
        if (ps.particles().empty()) return;
        MeshDesc desc;
        desc.kind = ps.particleMesh;
        const MeshData* mesh = MeshLibrary::Get(desc);
        if (!mesh) return;
        const BoundingSphere bounds = BoundsOf(*mesh);
        // Local particles follow the object's full matrix, including its scale; world ones are
        // already in world coordinates.
        const Mat4 space = ps.simulationSpace == ParticleSpace::Local
                               ? ps.transform().localToWorldMatrix()
                               : Mat4(1);
        for (const Particle& p : ps.particles()) {
            DrawItem item;
            item.mesh = mesh;
            const float s = ps.SizeOf(p);
            // Scale applies first, then the tumble, then the move, so a particle spins about its
            // own centre. With s = 0.2 and particleScale (1, 0.05, 0.6) the mesh is scaled by
            // (0.2, 0.01, 0.12).
            item.world = glm::scale(glm::translate(space, p.position) * glm::mat4_cast(p.rotation),
                                    ps.particleScale * s);
            if (view && !view->Intersects(Transformed(bounds, item.world))) continue;
            item.color = ps.ColorOf(p);
            item.unlit = true;
            item.style = ps.particleStyle;
            out.items.push_back(item);
        }
    });
}

/// Drops the items from `first` on that the view cannot reach.
void CullFrom(RenderList& out, size_t first, const Frustum& view) {
    // Bounds are worked out again only when the mesh differs from the previous item's, which saves
    // work on runs of one mesh.
    const MeshData* last = nullptr;
    BoundingSphere bounds;
    auto outside = [&](const DrawItem& item) {
        if (item.mesh != last) {
            last = item.mesh;
            bounds = BoundsOf(*item.mesh);
        }
        return !view.Intersects(Transformed(bounds, item.world));
    };
    // remove_if keeps the survivors in order and leaves everything before `first` untouched.
    out.items.erase(std::remove_if(out.items.begin() + static_cast<std::ptrdiff_t>(first),
                                   out.items.end(), outside),
                    out.items.end());
}

}  // namespace

void BuildRenderList(RenderList& out, bool shadowMap) {
    out.Clear();
    AddCamera(out);
    // Without a camera nothing is drawn; the list then holds everything (tools, tests).
    const Frustum frustum(out.projection * out.view);
    const Frustum* view = out.hasCamera ? &frustum : nullptr;
    // A third wider and taller: a tall prop's shadow reaches a few metres past its foot.
    const Frustum casters(glm::scale(Mat4(1), Vec3(0.75f, 0.75f, 1)) * out.projection * out.view);
    // Scaling clip x and y by 0.75 moves the edge from 1 to about 1.33: a point at 1.2 becomes 0.9
    // and stays. Particles below still use the plain view.
    AddRenderers(out, view && shadowMap ? &casters : view);
    AddParticles(out, view);
    // Taken before the shadows are appended, so the cull below spares renderers kept only for the
    // shadows they cast.
    const size_t shadows = out.items.size();
    AddBlobShadows(out, !shadowMap);
    if (view) CullFrom(out, shadows, *view);
    out.time = static_cast<float>(Time::unscaledTime());
}

}  // namespace engine
