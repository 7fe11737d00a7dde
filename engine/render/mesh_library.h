#pragma once
// Meshes named in content ("box", "hull", ...) with their authored size, built once on the CPU
// and shared by every renderer that asks for the same thing. Plain data: no GL.

#include "engine/core/math.h"
#include "engine/render/mesh_data.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The code-built meshes a renderer can show. Content writes the lower-case names.
enum class MeshKind {
    None,      ///< "none": nothing is drawn.
    Box,       ///< "box": centred on the origin.
    Cylinder,  ///< "cylinder": base at y = 0.
    Cone,      ///< "cone": base at y = 0.
    Sphere,    ///< "sphere": centred; radius = size.x / 2.
    Quad,      ///< "quad": flat in x/z facing +y; size.x by size.z.
    Hull,      ///< "hull": keel at y = 0, bow at +z.
    Bottle,    ///< "bottle": base at y = 0.
    Log,       ///< "log": lying along x, centred; radius = size.y / 2, length = size.x.
    Truck,     ///< "truck": facing +z, wheels on y = 0.
    Barrel,    ///< "barrel": base at y = 0.
    Cargo,     ///< "cargo": a load heap with built-in blend shape "fill" (index 0).
};

/// An extra blend shape made from a simple deformation of the built mesh: at weight 100 each
/// vertex p moves to pivot + (p - pivot) * scale + offset.
struct BlendShapeDesc {
    static constexpr bool kIsRecord = true;
    std::string name;      ///< For lookups by name; may be empty.
    Vec3 scale{1, 1, 1};   ///< Per axis, about `pivot`.
    Vec3 pivot{0, 0, 0};   ///< Mesh space, metres.
    Vec3 offset{0, 0, 0};  ///< Metres, added after scaling.
    bool operator==(const BlendShapeDesc&) const = default;
};

/// What to build. `size` is the mesh's bounding size in metres for every kind: radius comes
/// from size.x / 2 (size.y / 2 for logs), height from size.y, length from size.z (size.x for
/// logs).
struct MeshDesc {
    MeshKind kind = MeshKind::Box;
    Vec3 size{1, 1, 1};
    int sides = 0;        ///< Round kinds: sides around; 0 = the builder's default (3..64).
    bool smooth = false;  ///< Smooth normals instead of the flat low-poly look.
    std::vector<BlendShapeDesc> blendShapes;  ///< Appended after any built-in shapes.
    bool operator==(const MeshDesc&) const = default;
};

namespace MeshLibrary {
/// The mesh for `desc`, built on first use and kept for the whole program; null for
/// MeshKind::None. The pointer stays valid until exit. Triangles are wound for the world's
/// left-handed view (see Camera): counter-clockwise as seen on screen from outside.
/// NOTE: every distinct desc is kept, so mesh sizes are meant to be authored, not animated:
/// animate the transform's scale instead.
const MeshData* Get(const MeshDesc& desc);
/// Number of distinct meshes built so far.
int CachedCount();
}  // namespace MeshLibrary

}  // namespace engine
