#pragma once
// What the 3D scene wants drawn this frame, as plain data: the main camera and one item per
// visible mesh instance (renderers and particles). Built without GL, so tests can check what
// would be drawn; the render system hands it to the GL renderer.

#include "engine/core/math.h"
#include "engine/render/mesh_data.h"
#include "engine/render/surface_style.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// One mesh instance.
struct SurfaceMask;

struct DrawItem {
    /// From MeshLibrary (lives for the whole program), or a run-time mesh (this frame only).
    const MeshData* mesh = nullptr;
    /// Non-zero for a run-time mesh: its cache key and version (see RuntimeMesh).
    uint64_t meshSerial = 0;
    uint64_t meshVersion = 0;
    /// Coverage mask hiding parts of the mesh, or null. Valid for this frame.
    const SurfaceMask* mask = nullptr;
    Mat4 world{1};                   ///< Object to world.
    Color color;                     ///< Material colour, RGBA 0..1.
    bool unlit = false;
    SurfaceStyle style = SurfaceStyle::Standard;
    bool outline = false;  ///< Drawn with the highlight outline.
    Color outlineColor;
    float outlineWidth = 3;  ///< Pixels.
    /// Blend-shape weights 0..100 by morph target. Transient: valid until the renderer's
    /// weights change (read it in the same frame).
    std::span<const float> blendWeights;
};

struct RenderList {
    bool hasCamera = false;  ///< False when no camera is enabled: nothing 3D is drawn.
    Mat4 view{1};            ///< World to view (OpenGL conventions).
    Mat4 projection{1};
    Vec3 cameraPosition{0, 0, 0};
    Color clearColor{0, 0, 0, 1};
    float time = 0;  ///< Real seconds of the world, for animated surfaces.
    std::vector<DrawItem> items;  ///< Renderers in creation order, then particles.

    void Clear();
};

/// Fills `out` from the main camera, every enabled mesh renderer on an active object (with
/// the outline of its highlight), every live particle of enabled particle systems and the
/// blob shadows. With a camera, only what its view can reach: the rest is culled by bounding
/// sphere. With `shadowMap` (the renderer draws shadows from the sun) the blob shadows bring
/// only their foam rings, and meshes a little outside the view stay, since their shadows may
/// fall inside it.
void BuildRenderList(RenderList& out, bool shadowMap = false);

}  // namespace engine
