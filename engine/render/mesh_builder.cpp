/*
 * Generates simple solids as triangle lists and offers the steps they share: merging, flattening,
 * normals, morph targets and validation. A shape clamps its sizes, collects corners in a Builder
 * and usually leaves through Flatten or Finish, where the normals are made. Upright round shapes
 * are profiles handed to Lathe, while Truck is assembled from boxes and wheels through Append.
 * Triangles run counter-clockwise seen from outside, and the computed normals depend on that
 * order. Morph deltas run parallel to the positions, one per vertex in each target.
 */
#include "engine/render/mesh_builder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinSize = 0.001f;
constexpr float kMaxSize = 10000.0f;

// NaN, infinity, zero and negative values all become kMinSize, so infinity gives the smallest size
// and not the largest. The finite test has to come first because NaN fails every comparison.
float SafeSize(float v) {
    if (!std::isfinite(v) || v < kMinSize) return kMinSize;
    return std::min(v, kMaxSize);
}

glm::vec3 SafeSize(glm::vec3 v) { return {SafeSize(v.x), SafeSize(v.y), SafeSize(v.z)}; }

// Three sides are the fewest that enclose a volume; the upper bound keeps the vertex count small.
int SafeSides(int sides) { return std::clamp(sides, 3, 64); }

// Positions and triangles with shared vertices; normals come at the end from the shading.
struct Builder {
    MeshData mesh;

    std::uint32_t Add(glm::vec3 p) {
        mesh.positions.push_back(p);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    /// Counter-clockwise a, b, c, d as seen from the front.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// Zero-area triangles (where a shape narrows to a point or an edge) have no facing.
void DropDegenerate(MeshData& mesh) {
    // Only indices are filtered. The positions stay where they are, even if no triangle uses them
    // any more, so the kept indices remain valid.
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t* t = &mesh.indices[i];
        // The cross product is twice the triangle's area in length. Indices are used unchecked
        // here, so the mesh must come from a builder whose indices are in range.
        glm::vec3 cross = glm::cross(mesh.positions[t[1]] - mesh.positions[t[0]],
                                     mesh.positions[t[2]] - mesh.positions[t[0]]);
        if (glm::length(cross) > 1e-12f) kept.insert(kept.end(), t, t + 3);
    }
    mesh.indices = std::move(kept);
}

// Flatten gives each triangle its own corners and skips empty triangles itself; the smooth path
// keeps shared vertices, since sharing is what blends the normals.
MeshData Finish(MeshData mesh, Shading shading) {
    if (shading == Shading::Flat) return MeshBuilder::Flatten(mesh);
    DropDegenerate(mesh);
    MeshBuilder::ComputeSmoothNormals(mesh);
    return mesh;
}

// One box face: u x v = n, so the corners below run counter-clockwise seen from outside.
void BoxFace(Builder& b, glm::vec3 half, glm::vec3 n, glm::vec3 u, glm::vec3 v) {
    // The products are per component: with half (1, 2, 3), n = +x, u = +y and v = +z, corner(1,
    // -1) is (1, 2, -3).
    auto corner = [&](float su, float sv) { return half * (n + su * u + sv * v); };
    std::uint32_t first = b.Add(corner(-1, -1));
    b.Add(corner(1, -1));
    b.Add(corner(1, 1));
    b.Add(corner(-1, 1));
    b.Quad(first, first + 1, first + 2, first + 3);
}

// Needs lo below hi on each axis, because Box turns a negative extent into the minimum size.
MeshData BoxBetween(glm::vec3 lo, glm::vec3 hi) {
    MeshData box = MeshBuilder::Box(hi - lo);
    MeshData out;
    MeshBuilder::Append(out, box, glm::translate(glm::mat4(1), (lo + hi) * 0.5f));
    return out;
}

// Cylinder lying along x (for wheels and logs).
MeshData CylinderAlongX(float radius, float length, int sides, Shading shading) {
    float half = length * 0.5f;
    MeshData upright = MeshBuilder::Lathe({{radius, -half}, {radius, half}}, sides, true, shading);
    MeshData out;
    // A turn of -90 degrees about z takes +y to +x, so the end at (0, half, 0) lands on (half, 0,
    // 0). A rotation keeps the winding.
    MeshBuilder::Append(out, upright, glm::rotate(glm::mat4(1), -kPi * 0.5f, {0, 0, 1}));
    return out;
}

// Points out of the front of a counter-clockwise triangle. The indices must already be known to be
// in range.
glm::vec3 TriangleCross(const MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
}

// Here tri is the offset of the triangle's first index, not its number, and the caller makes sure
// that two more indices follow.
bool IndicesInRange(const MeshData& m, std::size_t tri) {
    std::size_t n = m.positions.size();
    return m.indices[tri] < n && m.indices[tri + 1] < n && m.indices[tri + 2] < n;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

namespace MeshBuilder {

// Centred on the origin. Flatten turns the 12 triangles into 36 vertices, three for each.
MeshData Box(glm::vec3 size) {
    glm::vec3 half = SafeSize(size) * 0.5f;
    Builder b;
    // The opposite face swaps u and v, which reverses the cross product: y x z is +x, z x y is -x.
    BoxFace(b, half, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    BoxFace(b, half, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    BoxFace(b, half, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    BoxFace(b, half, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    BoxFace(b, half, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    BoxFace(b, half, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    return Flatten(b.mesh);
}

// One-sided, facing +y; size.y is the extent along z.
MeshData Quad(glm::vec2 size) {
    glm::vec3 half(SafeSize(size.x) * 0.5f, 0.0f, SafeSize(size.y) * 0.5f);
    Builder b;
    BoxFace(b, half, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    // The y half-extent is 0, so the face sits at y = 0 whatever n is.
    return Flatten(b.mesh);
}

// Revolves the profile around the y axis. Points should run from bottom to top: the side winding
// and the facing of the caps both assume it, and a falling profile would come out inside out.
// Fewer than two points give an empty mesh. A radius near zero becomes a single vertex, so a tip
// has no pile of coinciding points.
MeshData Lathe(const std::vector<LathePoint>& profile, int sides, bool capEnds, Shading shading) {
    sides = SafeSides(sides);
    Builder b;
    if (profile.size() < 2) return b.mesh;
    auto n = static_cast<std::uint32_t>(sides);
    // A ring is either one vertex on the axis or `sides` vertices; z = -r sin keeps the side
    // quads counter-clockwise from outside when the profile runs upwards.
    std::vector<std::uint32_t> ringStart;
    std::vector<bool> onAxis;
    for (const LathePoint& p : profile) {
        // A radius that is not finite closes the ring onto the axis, and a negative one is clamped
        // to the same.
        float r = std::isfinite(p.radius) ? std::clamp(p.radius, 0.0f, kMaxSize) : 0.0f;
        float y = std::isfinite(p.y) ? std::clamp(p.y, -kMaxSize, kMaxSize) : 0.0f;
        bool axis = r < 1e-6f;
        onAxis.push_back(axis);
        ringStart.push_back(static_cast<std::uint32_t>(b.mesh.positions.size()));
        if (axis) {
            b.Add({0, y, 0});
            continue;
        }
        for (std::uint32_t j = 0; j < n; ++j) {
            float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(n);
            b.Add({r * std::cos(a), y, -r * std::sin(a)});
        }
    }
    {
        // Side surface between consecutive rings.
        auto at = [&](std::size_t ring, std::uint32_t j) {
            // The modulo joins the last side to the first without a seam vertex: with 8 sides, j +
            // 1 = 8 reads vertex 0. An axis ring returns its one vertex for any j.
            return onAxis[ring] ? ringStart[ring] : ringStart[ring] + j % n;
        };
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            // Two axis points in a row span no surface.
            if (onAxis[i] && onAxis[i + 1]) continue;
            for (std::uint32_t j = 0; j < n; ++j) {
                std::uint32_t a = at(i, j), bb = at(i, j + 1);
                std::uint32_t c = at(i + 1, j + 1), d = at(i + 1, j);
                if (onAxis[i]) {
                    // On the axis a and bb are the same vertex, so half of the quad would be empty
                    // and one triangle is enough. In the next branch c and d coincide instead.
                    b.Tri(a, c, d);
                } else if (onAxis[i + 1]) {
                    b.Tri(a, bb, c);
                } else {
                    b.Quad(a, bb, c, d);
                }
            }
        }
    }
    if (capEnds) {
        // Caps get their own vertices so that the rim stays a hard edge when smooth.
        auto cap = [&](std::size_t ring, bool top) {
            // A pointed end leaves no opening to close.
            if (onAxis[ring]) return;
            float y = b.mesh.positions[ringStart[ring]].y;
            std::uint32_t centre = b.Add({0, y, 0});
            std::uint32_t first = static_cast<std::uint32_t>(b.mesh.positions.size());
            // Add takes its point by value, so copying an element of the vector that is being
            // extended stays valid when it reallocates.
            for (std::uint32_t j = 0; j < n; ++j) b.Add(b.mesh.positions[ringStart[ring] + j]);
            for (std::uint32_t j = 0; j < n; ++j) {
                std::uint32_t p = first + j, q = first + (j + 1) % n;
                if (top) {
                    // Seen from above, rising j runs counter-clockwise, so this order faces up;
                    // the bottom cap swaps p and q to face down.
                    b.Tri(centre, p, q);
                } else {
                    b.Tri(centre, q, p);
                }
            }
        };
        cap(0, false);
        cap(profile.size() - 1, true);
    }
    return Finish(std::move(b.mesh), shading);
}

// Stands on y = 0 and is not centred in height.
MeshData Cylinder(float radius, float height, int sides, Shading shading) {
    float r = SafeSize(radius), h = SafeSize(height);
    return Lathe({{r, 0}, {r, h}}, sides, true, shading);
}

// The zero radius at the top makes the apex one axis vertex, so the sides are triangles and the
// top cap adds nothing.
MeshData Cone(float radius, float height, int sides, Shading shading) {
    float r = SafeSize(radius), h = SafeSize(height);
    return Lathe({{r, 0}, {0, h}}, sides, true, shading);
}

// The radius is that of the body. The two points at 0.9 of the height form a level ledge under the
// lip. With height 0.3 the shoulder runs from 0.174 to 0.216.
MeshData Bottle(float radius, float height, int sides, Shading shading) {
    float r = SafeSize(radius), h = SafeSize(height);
    return Lathe({{0.92f * r, 0},
                  {r, 0.06f * h},
                  {r, 0.58f * h},
                  {0.55f * r, 0.72f * h},
                  {0.32f * r, 0.8f * h},
                  {0.32f * r, 0.9f * h},
                  {0.4f * r, 0.9f * h},
                  {0.4f * r, h}},
                 sides, true, shading);
}

// The radius is that of the belly at half height; radius 0.5 gives ends of 0.425.
MeshData Barrel(float radius, float height, int sides, Shading shading) {
    float r = SafeSize(radius), h = SafeSize(height);
    return Lathe({{0.85f * r, 0},
                  {0.96f * r, 0.25f * h},
                  {r, 0.5f * h},
                  {0.96f * r, 0.75f * h},
                  {0.85f * r, h}},
                 sides, true, shading);
}

// Centred on the origin, so unlike the upright shapes half of it lies below y = 0.
MeshData Log(float radius, float length, int sides, Shading shading) {
    return CylinderAlongX(SafeSize(radius), SafeSize(length), sides, shading);
}

// Starts from an icosahedron, and each round of splitting multiplies its 20 triangles by four. The
// limit of 4 rounds therefore means at most 5120 triangles.
MeshData Sphere(float radius, int subdivisions, Shading shading) {
    float r = SafeSize(radius);
    subdivisions = std::clamp(subdivisions, 0, 4);
    // The golden ratio gives the twelve corners below equal distances to their neighbours.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    Builder b;
    for (glm::vec3 p :
         {glm::vec3(-1, t, 0), glm::vec3(1, t, 0), glm::vec3(-1, -t, 0), glm::vec3(1, -t, 0),
          glm::vec3(0, -1, t), glm::vec3(0, 1, t), glm::vec3(0, -1, -t), glm::vec3(0, 1, -t),
          glm::vec3(t, 0, -1), glm::vec3(t, 0, 1), glm::vec3(-t, 0, -1), glm::vec3(-t, 0, 1)}) {
        b.Add(glm::normalize(p));
    }
    b.mesh.indices = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                      4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                      6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (int s = 0; s < subdivisions; ++s) {
        // Split each triangle in four; midpoints are shared through the edge map.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
        auto mid = [&](std::uint32_t a, std::uint32_t c) {
            // Neighbouring triangles walk their shared edge in opposite directions; sorting makes
            // (7, 3) and (3, 7) the same key, so the midpoint is created once and no crack or seam
            // appears.
            auto key = std::minmax(a, c);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            // Normalising lifts the midpoint onto the unit sphere; without it the split would only
            // divide flat faces.
            glm::vec3 p = glm::normalize(b.mesh.positions[a] + b.mesh.positions[c]);
            std::uint32_t i = b.Add(p);
            midpoints.emplace(key, i);
            return i;
        };
        std::vector<std::uint32_t> old;
        old.swap(b.mesh.indices);
        for (std::size_t i = 0; i + 2 < old.size(); i += 3) {
            std::uint32_t a = old[i], c = old[i + 1], d = old[i + 2];
            std::uint32_t ac = mid(a, c), cd = mid(c, d), da = mid(d, a);
            b.Tri(a, ac, da);
            b.Tri(c, cd, ac);
            b.Tri(d, da, cd);
            b.Tri(ac, cd, da);
        }
    }
    // The radius is applied last because the midpoints are placed on the unit sphere.
    for (glm::vec3& p : b.mesh.positions) p *= r;
    if (shading == Shading::Flat) return Flatten(b.mesh);
    b.mesh.normals.clear();
    // On a sphere about the origin the direction of a point is its exact normal, so no averaging
    // over faces is needed.
    for (glm::vec3 p : b.mesh.positions) b.mesh.normals.push_back(glm::normalize(p));
    return b.mesh;
}

// The bow points to +z, the length is centred on the origin, and the height runs from 0 at the
// lowest keel to h at the deck. Cross sections are computed first, then joined into sides, deck
// and transom, each with its own vertices so that smooth shading keeps the edges between them
// hard.
MeshData Hull(float length, float beam, float height, Shading shading) {
    float len = SafeSize(length), halfBeam = SafeSize(beam) * 0.5f, h = SafeSize(height);
    // Stations from transom to bow: position along the hull, half-width and bottom height as
    // fractions; the bow station has no width, so the sides meet in a stem line.
    struct Station {
        float along, width, bottom;
    };
    const std::array<Station, 5> stations = {{{0.0f, 0.85f, 0.25f},
                                              {0.25f, 1.0f, 0.0f},
                                              {0.6f, 1.0f, 0.0f},
                                              {0.85f, 0.65f, 0.15f},
                                              {1.0f, 0.0f, 0.45f}}};
    constexpr std::uint32_t kPoints = 5;
    Builder b;
    std::vector<std::array<glm::vec3, kPoints>> sections;
    for (const Station& s : stations) {
        float z = (s.along - 0.5f) * len, w = s.width * halfBeam, bottom = s.bottom * h;
        // The chine sits 35 % of the way from the local bottom to the deck. At the station with
        // bottom 0.15 it lies at 0.15h + 0.85h * 0.35 = 0.4475h.
        float chine = bottom + (h - bottom) * 0.35f;
        sections.push_back({glm::vec3(-w, h, z), glm::vec3(-0.8f * w, chine, z),
                            glm::vec3(0, bottom, z), glm::vec3(0.8f * w, chine, z),
                            glm::vec3(w, h, z)});
    }
    {
        // Sides and bottom: section points run left deck, keel, right deck. The keel vertex is
        // doubled so that each side keeps its own normal there: the keel is a crease.
        constexpr std::array<std::uint32_t, kPoints + 1> kOrder = {0, 1, 2, 2, 3, 4};
        std::vector<std::uint32_t> first;
        for (const auto& sec : sections) {
            first.push_back(static_cast<std::uint32_t>(b.mesh.positions.size()));
            for (std::uint32_t i : kOrder) b.Add(sec[i]);
        }
        for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
            // A section has six vertices here, so e names the strip between vertices e and e + 1,
            // and strip 2 would have no width.
            for (std::uint32_t e = 0; e < kPoints; ++e) {
                if (e == 2) continue;  // between the two keel copies
                b.Quad(first[k] + e, first[k] + e + 1, first[k + 1] + e + 1, first[k + 1] + e);
            }
        }
    }
    {
        // Deck.
        std::uint32_t start = static_cast<std::uint32_t>(b.mesh.positions.size());
        for (const auto& sec : sections) {
            b.Add(sec[0]);
            b.Add(sec[kPoints - 1]);
        }
        for (std::uint32_t k = 0; k + 1 < sections.size(); ++k) {
            std::uint32_t l0 = start + 2 * k, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
            // Left to right across rising z faces up. At the bow l1 and r1 coincide, so one half
            // is empty and is dropped in Finish.
            b.Quad(l0, l1, r1, r0);
        }
    }
    {
        // Transom, a fan facing -z.
        glm::vec3 centre(0);
        for (glm::vec3 p : sections[0]) centre += p / static_cast<float>(kPoints);
        std::uint32_t c = b.Add(centre);
        std::uint32_t start = static_cast<std::uint32_t>(b.mesh.positions.size());
        for (glm::vec3 p : sections[0]) b.Add(p);
        // The modulo closes the fan from the right deck corner back to the left one. Only the
        // stern needs this, as the bow section has no width.
        for (std::uint32_t e = 0; e < kPoints; ++e) b.Tri(c, start + (e + 1) % kPoints, start + e);
    }
    return Finish(std::move(b.mesh), shading);
}

// Stands on y = 0 with the cab towards +z. For size (2, 2, 5) the wheel radius is 0.34 and the
// body starts at 0.391; the body ends at z = 0.9 and the cab begins at 1.05, which leaves a gap of
// 0.15 bridged by the chassis box.
MeshData Truck(glm::vec3 size) {
    glm::vec3 s = SafeSize(size);
    float halfW = s.x * 0.5f, halfL = s.z * 0.5f;
    float wheelR = 0.17f * s.y, wheelW = 0.18f * s.x;
    float bodyBottom = wheelR * 1.15f;
    float cabTop = bodyBottom + 0.78f * (s.y - bodyBottom);
    float cabStart = -halfL + 0.71f * s.z;
    MeshData out;
    glm::mat4 identity(1);
    Append(out, BoxBetween({-halfW, bodyBottom, -halfL}, {halfW, s.y, -halfL + 0.68f * s.z}),
           identity);
    Append(out, BoxBetween({-0.47f * s.x, bodyBottom, cabStart}, {0.47f * s.x, cabTop, halfL}),
           identity);
    Append(out,
           BoxBetween({-0.4f * s.x, 0.6f * wheelR, -0.95f * halfL},
                      {0.4f * s.x, bodyBottom, 0.95f * halfL}),
           identity);
    MeshData wheel = CylinderAlongX(wheelR, wheelW, 8, Shading::Flat);
    for (float z : {-0.3f * s.z, 0.33f * s.z}) {
        for (float x : {-halfW + wheelW * 0.5f, halfW - wheelW * 0.5f}) {
            // Raised by its own radius so that the wheel touches the ground.
            Append(out, wheel, glm::translate(identity, {x, wheelR, z}));
        }
    }
    return out;
}

// Builds a thin slab whose morph target "fill" raises it into a heap, so one mesh shows any load
// between empty and full through the weight.
MeshData CargoLoad(glm::vec3 size) {
    glm::vec3 s = SafeSize(size);
    glm::vec3 half = s * 0.5f;
    // Height 1 gives a slab of 0.02, and height 4 is held at 0.05.
    float slab = std::min(0.02f * s.y, 0.05f);
    Builder b;
    // Bottom corners 0..3, top corners 4..7 (counter-clockwise from above), top centre 8.
    for (float y : {0.0f, slab}) {
        b.Add({-half.x, y, half.z});
        b.Add({half.x, y, half.z});
        b.Add({half.x, y, -half.z});
        b.Add({-half.x, y, -half.z});
    }
    std::uint32_t top = b.Add({0, slab, 0});
    // Listed in reverse so that the underside faces down.
    b.Quad(0, 3, 2, 1);
    for (std::uint32_t i = 0; i < 4; ++i) {
        std::uint32_t j = (i + 1) % 4;
        b.Quad(i, j, j + 4, i + 4);
        b.Tri(i + 4, j + 4, top);
    }
    // Must come before Flatten, which copies the deltas to the split corners. The function
    // recognises a vertex by its position: the lower half stays put and x = z = 0 is the top
    // centre.
    AddMorphTarget(b.mesh, "fill", [&](glm::vec3 p) {
        if (p.y < slab * 0.5f) return glm::vec3(0);
        if (p.x == 0 && p.z == 0) return glm::vec3(0, s.y - slab, 0);
        // At height 1 the rim rises by 0.73 to 0.75 and moves in by a tenth, while the centre
        // rises by 0.98 to the full height.
        return glm::vec3(-0.1f * p.x, 0.75f * s.y - slab, -0.1f * p.z);
    });
    return Flatten(b.mesh);
}

// Adds a transformed copy of part behind the existing vertices. The two must be different objects,
// because into's vectors grow while part's are being read. The transform needs an inverse, so no
// axis may be scaled to zero, and a mirroring one would turn the triangles inside out since their
// order is kept.
void Append(MeshData& into, const MeshData& part, const glm::mat4& transform) {
    auto base = static_cast<std::uint32_t>(into.positions.size());
    glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (glm::vec3 p : part.positions)
        into.positions.push_back(glm::vec3(transform * glm::vec4(p, 1)));
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        float len = glm::length(n);
        into.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
    }
    for (std::uint32_t i : part.indices) into.indices.push_back(base + i);
    std::size_t total = into.positions.size();
    // Targets that part lacks get zero deltas for the new vertices, which therefore stay still
    // under them.
    for (MorphTarget& t : into.morphTargets) t.positionDeltas.resize(total, glm::vec3(0));
    for (const MorphTarget& t : part.morphTargets) {
        int found = into.FindMorphTarget(t.name);
        if (found < 0) {
            into.morphTargets.push_back({t.name, std::vector<glm::vec3>(total, glm::vec3(0))});
            found = static_cast<int>(into.morphTargets.size() - 1);
        }
        auto& deltas = into.morphTargets[static_cast<std::size_t>(found)].positionDeltas;
        std::size_t n = std::min(t.positionDeltas.size(), part.positions.size());
        // Deltas are offsets, so they take the linear part without the translation. With 24
        // vertices before and 36 added, entries 24 to 59 are written.
        for (std::size_t i = 0; i < n; ++i) deltas[base + i] = linear * t.positionDeltas[i];
    }
}

// Triangles with an index out of range or no area are left out, so the result can hold fewer
// triangles than the input. Morph targets keep their order, which lets t index both lists.
MeshData Flatten(const MeshData& mesh) {
    MeshData out;
    out.morphTargets.reserve(mesh.morphTargets.size());
    for (const MorphTarget& t : mesh.morphTargets) out.morphTargets.push_back({t.name, {}});
    for (std::size_t tri = 0; tri + 2 < mesh.indices.size(); tri += 3) {
        if (!IndicesInRange(mesh, tri)) continue;
        const std::uint32_t* idx = &mesh.indices[tri];
        glm::vec3 cross = TriangleCross(mesh, idx[0], idx[1], idx[2]);
        float len = glm::length(cross);
        // Written as a negation so that a NaN length is skipped too.
        if (!(len > 1e-12f)) continue;
        glm::vec3 normal = cross / len;
        for (int k = 0; k < 3; ++k) {
            out.indices.push_back(static_cast<std::uint32_t>(out.positions.size()));
            out.positions.push_back(mesh.positions[idx[k]]);
            out.normals.push_back(normal);
            for (std::size_t t = 0; t < mesh.morphTargets.size(); ++t) {
                const auto& deltas = mesh.morphTargets[t].positionDeltas;
                glm::vec3 d = idx[k] < deltas.size() ? deltas[idx[k]] : glm::vec3(0);
                out.morphTargets[t].positionDeltas.push_back(d);
            }
        }
    }
    return out;
}

// Blending happens across shared indices, not across equal positions, so duplicated vertices keep
// a hard edge between them.
void ComputeSmoothNormals(MeshData& mesh) {
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0));
    for (std::size_t tri = 0; tri + 2 < mesh.indices.size(); tri += 3) {
        if (!IndicesInRange(mesh, tri)) continue;
        // The unnormalised cross product weighs each face by its area.
        glm::vec3 cross =
            TriangleCross(mesh, mesh.indices[tri], mesh.indices[tri + 1], mesh.indices[tri + 2]);
        for (int k = 0; k < 3; ++k) mesh.normals[mesh.indices[tri + k]] += cross;
    }
    for (glm::vec3& n : mesh.normals) {
        float len = glm::length(n);
        // Vertices without a usable triangle, or whose faces cancel out, point up instead of
        // dividing by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

// Calls delta once per vertex, in order, with its current position; vertices added later have no
// entry unless they come through Append.
void AddMorphTarget(MeshData& mesh, std::string name,
                    const std::function<glm::vec3(glm::vec3)>& delta) {
    MorphTarget target{std::move(name), {}};
    target.positionDeltas.reserve(mesh.positions.size());
    for (glm::vec3 p : mesh.positions) target.positionDeltas.push_back(delta(p));
    mesh.morphTargets.push_back(std::move(target));
}

// Stops at the first problem and writes to error only then; error may be null. The length checks
// come before the loops because those index normals by the position count.
bool Validate(const MeshData& mesh, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    std::size_t n = mesh.positions.size();
    if (n > UINT32_MAX) return fail("positions: more vertices than 32-bit indices can address");
    if (mesh.normals.size() != n) return fail("normals: length differs from positions");
    if (!mesh.colors.empty() && mesh.colors.size() != n)
        return fail("colors: length differs from positions");
    if (mesh.indices.size() % 3 != 0) return fail("indices: length is not a multiple of 3");
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        // With 24 vertices, 23 is the highest index accepted.
        if (mesh.indices[i] >= n) {
            return fail("indices[" + std::to_string(i) + "]: " + std::to_string(mesh.indices[i]) +
                        " is not below the vertex count " + std::to_string(n));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!Finite(mesh.positions[i]) || !Finite(mesh.normals[i])) {
            return fail("positions/normals[" + std::to_string(i) + "]: not finite");
        }
    }
    for (const MorphTarget& t : mesh.morphTargets) {
        if (t.positionDeltas.size() != n) {
            return fail("morphTargets '" + t.name + "': delta count differs from positions");
        }
        for (glm::vec3 d : t.positionDeltas) {
            if (!Finite(d)) return fail("morphTargets '" + t.name + "': delta not finite");
        }
    }
    return true;
}

}  // namespace MeshBuilder
}  // namespace engine
