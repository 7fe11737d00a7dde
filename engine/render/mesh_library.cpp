/*
 * Turns a mesh description into finished mesh data and keeps one copy per distinct description.
 * Get makes a text key from the description and returns the stored mesh on a hit; on a miss it
 * builds the shape, adds the authored blend shapes, rewinds the triangles and stores the result.
 * The cache is one program-wide map from which nothing is removed, so the pointers handed out keep
 * their targets.
 */
#include "engine/render/mesh_library.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/render/mesh_builder.h"

#include <cstdio>
#include <map>
#include <utility>

namespace engine {

CS_ENUM(MeshKind, "none", "box", "cylinder", "cone", "sphere", "quad", "hull", "bottle", "log",
        "truck", "barrel", "cargo");

CS_RECORD(BlendShapeDesc) {
    CS_FIELD(name);
    CS_FIELD(scale);
    CS_FIELD(pivot);
    CS_FIELD(offset);
}

namespace {

// Past this many distinct meshes something is probably animating a mesh size.
constexpr size_t kCacheWarning = 1000;

// Made on the first call, so Get also works from another file's static initialiser.
std::map<std::string, std::unique_ptr<MeshData>>& Cache() {
    static std::map<std::string, std::unique_ptr<MeshData>> cache;
    return cache;
}

// %a writes the exact value in hex; %f would give 0.1234561 and 0.1234562 the same key.
void AppendFloats(std::string& key, Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%a,%a,%a", double(v.x), double(v.y), double(v.z));
    key += buf;
}

// Must cover every field of MeshDesc: one left out would make different descriptions share a mesh.
std::string KeyOf(const MeshDesc& d) {
    std::string key = std::to_string(static_cast<int>(d.kind)) + "|" + std::to_string(d.sides) +
                      (d.smooth ? "|s" : "|f");
    AppendFloats(key, d.size);
    for (const BlendShapeDesc& b : d.blendShapes) {
        // The length prefix ("4:fill") keeps a name that contains '|' from imitating the fields
        // after it.
        key += "|" + std::to_string(b.name.size()) + ":" + b.name;
        AppendFloats(key, b.scale);
        AppendFloats(key, b.pivot);
        AppendFloats(key, b.offset);
    }
    return key;
}

int SidesOr(int sides, int fallback) { return sides > 0 ? sides : fallback; }

MeshData Build(const MeshDesc& d) {
    const Shading shading = d.smooth ? Shading::Smooth : Shading::Flat;
    const Vec3 s = d.size;
    switch (d.kind) {
        case MeshKind::None:
            return {};
        case MeshKind::Box:
            return MeshBuilder::Box(s);
        case MeshKind::Cylinder:
            return MeshBuilder::Cylinder(s.x / 2, s.y, SidesOr(d.sides, 8), shading);
        case MeshKind::Cone:
            return MeshBuilder::Cone(s.x / 2, s.y, SidesOr(d.sides, 8), shading);
        case MeshKind::Sphere:
            // For spheres `sides` is the subdivision count, so the default 0 becomes 1.
            return MeshBuilder::Sphere(s.x / 2, SidesOr(d.sides, 1), shading);
        case MeshKind::Quad:
            return MeshBuilder::Quad({s.x, s.z});
        case MeshKind::Hull:
            // Size (3, 1, 8) gives length 8, beam 3 and height 1.
            return MeshBuilder::Hull(s.z, s.x, s.y, shading);
        case MeshKind::Bottle:
            return MeshBuilder::Bottle(s.x / 2, s.y, SidesOr(d.sides, 8), shading);
        case MeshKind::Log:
            return MeshBuilder::Log(s.y / 2, s.x, SidesOr(d.sides, 7), shading);
        case MeshKind::Truck:
            return MeshBuilder::Truck(s);
        case MeshKind::Barrel:
            return MeshBuilder::Barrel(s.x / 2, s.y, SidesOr(d.sides, 10), shading);
        case MeshKind::Cargo:
            return MeshBuilder::CargoLoad(s);
    }
    return {};
}

void AddBlendShapes(MeshData& mesh, const std::vector<BlendShapeDesc>& shapes) {
    for (const BlendShapeDesc& b : shapes) {
        MeshBuilder::AddMorphTarget(mesh, b.name, [&b](glm::vec3 p) {
            // A displacement, not the target point: per axis, pivot 0, scale 2 and offset 1 send 3
            // to 7, so the delta is 4.
            return b.pivot + (p - b.pivot) * b.scale + b.offset - p;
        });
    }
}

// The builders wind front faces counter-clockwise in right-handed terms. Our world reads
// left-handed (+x is right of +z on screen), which the camera's view mirrors; swapping two
// corners of every triangle keeps front faces counter-clockwise on screen.
void Rewind(MeshData& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
}

}  // namespace

const MeshData* MeshLibrary::Get(const MeshDesc& desc) {
    if (desc.kind == MeshKind::None) return nullptr;
    auto& cache = Cache();
    const std::string key = KeyOf(desc);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    auto mesh = std::make_unique<MeshData>(Build(desc));
    AddBlendShapes(*mesh, desc.blendShapes);
    // Once per mesh, before it is stored: a second swap would undo the first.
    Rewind(*mesh);
    const MeshData* out = mesh.get();
    cache.emplace(key, std::move(mesh));
    // Equality warns once, as the size grows by one per miss.
    if (cache.size() == kCacheWarning)
        Log::Warning("MeshLibrary: " + std::to_string(kCacheWarning) +
                     " distinct meshes built; animate scale, not mesh size");
    return out;
}

int MeshLibrary::CachedCount() { return static_cast<int>(Cache().size()); }

}  // namespace engine
