#pragma once
// Low-poly meshes built in code. Sizes are in metres, y is up and +z is forward. A size that is
// not finite or below 1 mm is raised to 1 mm; side counts are clamped to 3..64 so that a bad
// authored value never yields an empty or enormous mesh.

#include "engine/render/mesh_data.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Flat: every triangle has its own vertices and face normal (the low-poly look).
/// Smooth: vertices are shared along curved surfaces and normals averaged.
enum class Shading { Flat, Smooth };

/// One point of a lathe profile: distance from the y axis and height, in metres.
struct LathePoint {
    float radius = 0;
    float y = 0;
};

namespace MeshBuilder {

/// Box centred on the origin.
MeshData Box(glm::vec3 size);
/// Upright cylinder, base at y = 0, with both caps. Default 8 sides.
MeshData Cylinder(float radius, float height, int sides = 8, Shading shading = Shading::Flat);
/// Upright cone, base at y = 0 (capped), apex at y = height.
MeshData Cone(float radius, float height, int sides = 8, Shading shading = Shading::Flat);
/// Icosphere centred on the origin; subdivisions clamped to 0..4 (0 = 20 faces, 1 = 80).
MeshData Sphere(float radius, int subdivisions = 1, Shading shading = Shading::Smooth);
/// Flat rectangle in the x/z plane facing +y, centred; size.x along x, size.y along z.
MeshData Quad(glm::vec2 size);
/// Boat hull: keel at y = 0, deck at y = height, transom at -z, pointed bow at +z; closed.
MeshData Hull(float length, float beam, float height, Shading shading = Shading::Flat);
/// Upright bottle with body, shoulder, neck and cap, base at y = 0.
MeshData Bottle(float radius, float height, int sides = 8, Shading shading = Shading::Flat);
/// Log lying along x, centred on the origin, with end caps.
MeshData Log(float radius, float length, int sides = 7, Shading shading = Shading::Flat);
/// Truck facing +z: cargo body at the back, cab at the front, four wheels; wheels touch y = 0.
/// size.x is the width, size.y the height and size.z the length.
MeshData Truck(glm::vec3 size);
/// Upright barrel bulging at the middle, base at y = 0.
MeshData Barrel(float radius, float height, int sides = 10, Shading shading = Shading::Flat);
/// A load heap for a truck bed: a thin slab at weight 0 of morph target "fill", a heap of
/// size.y at weight 100. Base at y = 0, centred in x/z.
MeshData CargoLoad(glm::vec3 size);
/// Surface of revolution around the y axis, profile from bottom to top. A point with radius 0
/// closes the surface there; `capEnds` closes open bottom and top rings with flat caps. Fewer
/// than two points give an empty mesh.
MeshData Lathe(const std::vector<LathePoint>& profile, int sides, bool capEnds,
               Shading shading = Shading::Flat);

// Tools for making and combining meshes.

/// Appends `part` moved by `transform`; morph targets are merged by name (zeros where a part
/// has none).
void Append(MeshData& into, const MeshData& part, const glm::mat4& transform);
/// Gives every triangle its own three vertices and its face normal; drops degenerate triangles.
MeshData Flatten(const MeshData& mesh);
/// Sets normals to the area-weighted average of the faces that share each vertex.
void ComputeSmoothNormals(MeshData& mesh);
/// Adds a morph target whose delta for each vertex is `delta(position)`.
void AddMorphTarget(MeshData& mesh, std::string name,
                    const std::function<glm::vec3(glm::vec3)>& delta);
/// Checks array lengths, index range and finite values. On failure returns false and, when
/// `error` is given, writes which field is wrong.
bool Validate(const MeshData& mesh, std::string* error = nullptr);

}  // namespace MeshBuilder
}  // namespace engine
