#pragma once
// Render data that game-time code changes: a mesh generated at run time (a tube along a
// spline) and a coverage mask that hides parts of a surface (painted-away oil). A renderer
// holds them through shared pointers; the render system uploads each again only when its
// version has moved, and frees it once no renderer draws it any more.

#include "engine/core/math.h"
#include "engine/render/mesh_data.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A program-wide unique, never-zero id for the cache keys of run-time render data.
uint64_t NextRuntimeSerial();

/// A mesh built by code at run time. Bump `version` after every change of `data`.
struct RuntimeMesh {
    MeshData data;
    const uint64_t serial = NextRuntimeSerial();
    uint64_t version = 0;
};

/// A coverage mask in a surface's own planar UV space: u runs along the mesh's local x from
/// `uvMin.x` to `uvMax.x`, v along local z from `uvMin.y` to `uvMax.y`; texel (0, 0) is at
/// the low corner. Texels of 128 or more hide the surface there. Bump `version` after writing.
struct SurfaceMask {
    int width = 0;                ///< Texels along u, 1..1024.
    int height = 0;               ///< Texels along v, 1..1024.
    std::vector<uint8_t> texels;  ///< width x height, row by row (v), 0 = shown.
    Vec2 uvMin{0, 0};             ///< Local x/z of uv (0, 0), metres.
    Vec2 uvMax{1, 1};             ///< Local x/z of uv (1, 1), metres.
    const uint64_t serial = NextRuntimeSerial();
    uint64_t version = 0;

    /// Texel value from which the surface is hidden.
    static constexpr uint8_t kHidden = 128;
};

}  // namespace engine
