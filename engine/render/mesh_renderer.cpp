/*
 * Registers the renderer components and keeps a renderer's mesh and culling spheres up to date on
 * demand. Nothing is worked out when a field changes; each getter compares its inputs with those
 * of its last result instead. worldBounds asks localBounds, which asks meshData, so a new mesh
 * reaches the world sphere on the next call.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/reflect.h"
#include "engine/render/component_list.h"
#include "engine/render/model_ref_codec.h"
#include "engine/render/render_grid.h"
#include "engine/render/runtime_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

CS_ENUM(SurfaceStyle, "standard", "water", "softDisc", "foamRing", "foamStrip", "ground",
        "oilSheen");

namespace {
template <class T>
void AddRendererFields(TypeBuilder<T>& r) {
    CS_FIELD(model);
    CS_FIELD(mesh);
    CS_FIELD(size);
    CS_FIELD(sides);
    CS_FIELD(smooth);
    CS_FIELD(color);
    CS_FIELD(unlit);
    CS_FIELD(style);
}
}  // namespace

// Both here: registrations in one file run in order, so nothing depends on which file's
// static initialisers run first.
CS_TYPE(MeshRenderer) { AddRendererFields(r); }
CS_TYPE(SkinnedMeshRenderer) {
    AddRendererFields(r);
    CS_FIELD(blendShapes);
    CS_FIELD(blendShapeWeights);
    CS_FIELD(maxBlendWeight);
}

MeshRenderer::MeshRenderer() {
    ComponentList<MeshRenderer>::Add(this);
    RenderGrid::Add(this);
}

const MeshData* MeshRenderer::meshData() {
    if (runtimeMesh) return &runtimeMesh->data;
    if (!model.name.empty()) {
        if (hasBuilt_ && builtModel_ == model) return data_;
        // A broken model was reported when the content loaded; it draws nothing.
        data_ = ModelLibrary::Mesh(model.name);
        // Remembered even when data_ is null, so a broken model is looked up once and not on every
        // call.
        builtModel_ = model;
        hasBuilt_ = true;
        return data_;
    }
    // Going from box to model and back leaves built_ still describing the box while data_ is the
    // model's mesh; clearing hasBuilt_ forces a new lookup.
    if (!builtModel_.name.empty()) {
        builtModel_ = {};
        hasBuilt_ = false;
    }
    const bool same = hasBuilt_ && built_.kind == mesh && built_.size == size &&
                      built_.sides == sides && built_.smooth == smooth && !ExtraChanged(built_);
    if (same) return data_;
    built_ = MeshDesc{mesh, size, sides, smooth, {}};
    DescribeExtra(built_);
    data_ = MeshLibrary::Get(built_);
    hasBuilt_ = true;
    return data_;
}

BoundingSphere MeshRenderer::localBounds() {
    const MeshData* data = meshData();
    if (!data) return {};
    const uint64_t version = runtimeMesh ? runtimeMesh->version : 0;
    // The version catches a run-time mesh whose contents changed at the same address.
    if (data != boundsMesh_ || version != boundsVersion_) {
        boundsMesh_ = data;
        boundsVersion_ = version;
        bounds_ = BoundsOf(*data);
    }
    return bounds_;
}

BoundingSphere MeshRenderer::worldBounds() {
    const BoundingSphere local = localBounds();
    const uint64_t version = transform().WorldVersion();
    // The local sphere is compared too, as the mesh can change while the transform stands still.
    const bool same = worldValid_ && version == worldVersion_ && local.radius == worldFrom_.radius &&
                      local.center == worldFrom_.center;
    if (same) return world_;
    world_ = Transformed(local, transform().localToWorldMatrix());
    worldFrom_ = local;
    worldVersion_ = version;
    worldValid_ = true;
    return world_;
}

}  // namespace engine
