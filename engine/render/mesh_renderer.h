#pragma once
// Draws one mesh at its object's transform: a code-built shape in a plain material colour, or
// a model made by the art scripts (its vertex colours times the material colour). Disabling
// the component (or deactivating its object) hides the mesh.
//
//   {"type": "MeshRenderer", "mesh": "hull", "size": [3, 1, 8], "color": "#e0a030"}
//   {"type": "MeshRenderer", "model": "trucks/Garbage Truck"}

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_library.h"
#include "engine/render/model_library.h"
#include "engine/render/surface_style.h"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

struct RuntimeMesh;
struct SurfaceMask;

class MeshRenderer : public Behaviour {
public:
    MeshRenderer();

    /// A model ("file" or "file/Node", see ModelLibrary) drawn instead of `mesh` when set;
    /// `size`, `sides`, `smooth` and authored blend shapes then do not apply.
    ModelRef model;
    /// Which mesh to build. Default "box".
    MeshKind mesh = MeshKind::Box;
    /// Bounding size in metres (see MeshDesc). Default 1 x 1 x 1.
    Vec3 size{1, 1, 1};
    /// Sides around for round meshes; 0 = the builder's default.
    int sides = 0;
    /// Smooth normals instead of flat faces. Default false (the low-poly look).
    bool smooth = false;
    /// Material colour, RGBA 0..1; alpha below 1 draws in the transparent pass.
    Color color;
    /// Plain colour without lighting. Default false.
    bool unlit = false;
    /// Water, foam or soft spot instead of the plain material. Default "standard".
    SurfaceStyle style = SurfaceStyle::Standard;
    /// Not authored: a mesh made at run time, drawn instead of `mesh` while set.
    std::shared_ptr<const RuntimeMesh> runtimeMesh;
    /// Not authored: hides the parts of the mesh that the mask covers while set.
    std::shared_ptr<const SurfaceMask> surfaceMask;
    /// Not authored: this renderer's record in the render grid (render_grid.h).
    uint32_t gridRecord = UINT32_MAX;

    /// The run-time mesh while one is set; else the mesh for the current fields, rebuilt
    /// (from the shared library) when they change; null for "none". Valid until the fields
    /// (or the run-time mesh) change.
    const MeshData* meshData();
    /// Sphere around meshData() in local space, for culling; worked out again only when the
    /// mesh changes. Radius below 0 without a mesh.
    BoundingSphere localBounds();
    /// The same sphere in world space; worked out again only when the transform (or one
    /// above it) or the mesh changes.
    BoundingSphere worldBounds();
    /// Blend-shape weights to draw with, 0..100 per shape; empty for a plain renderer.
    /// Transient: valid until the weights or the mesh change.
    virtual std::span<const float> blendWeights() { return {}; }

protected:
    /// Adds the parts of the mesh description that subclasses own.
    virtual void DescribeExtra(MeshDesc& /*desc*/) const {}
    virtual bool ExtraChanged(const MeshDesc& /*built*/) const { return false; }

private:
    MeshDesc built_;
    ModelRef builtModel_;
    const MeshData* data_ = nullptr;
    bool hasBuilt_ = false;
    // The mesh (and run-time version) the bounds were worked out for.
    const MeshData* boundsMesh_ = nullptr;
    uint64_t boundsVersion_ = 0;
    BoundingSphere bounds_;
    // The world sphere, and the transform version and local sphere it was made from.
    BoundingSphere world_;
    BoundingSphere worldFrom_;
    uint64_t worldVersion_ = 0;
    bool worldValid_ = false;
};

}  // namespace engine
