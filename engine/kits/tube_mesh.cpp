/*
 * Sweeps a ring of vertices along a spline's samples and joins neighbouring rings into triangles.
 * Refresh, run from Awake and each LateUpdate, takes a snapshot of all inputs and builds only when
 * it differs from the last one. The RuntimeMesh is shared with the renderer, so a rebuild replaces
 * its data and raises its version rather than swapping the pointer. Spline edits are noticed
 * through the spline's version, so they count only once the spline itself has rebuilt.
 */
#include "engine/kits/tube_mesh.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/spline.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/runtime_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

double Clamp01d(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// Where `t` lies inside the key's stretch, 0..1, or a negative value outside it.
double InStretch(const TubeSizeKey& k, double t) {
    // For start 0.8 and end 0.2 the span wraps to 0.4; t = 0.1 gives -0.7, wrapped to 0.3, so the
    // result is 0.75. Equal ends have no span and cover nothing.
    const double s = Clamp01d(k.start), e = Clamp01d(k.end);
    const double span = e >= s ? e - s : 1.0 - s + e;
    if (!(span > 0)) return -1;
    double along = t - s;
    if (along < 0) along += 1.0;
    return along <= span ? along / span : -1;
}

}  // namespace

CS_RECORD(TubeSizeKey) {
    CS_FIELD(start);
    CS_FIELD(end);
    CS_FIELD(blendWeight);
    CS_FIELD(size);
}

CS_TYPE(TubeMesh) {
    CS_FIELD(spline);
    CS_FIELD(radius);
    CS_FIELD(sides);
    CS_FIELD(rings);
    CS_FIELD(clipStart);
    CS_FIELD(clipEnd);
    CS_FIELD(sizeKeys);
}

void TubeMesh::Awake() {
    mesh_ = std::make_shared<RuntimeMesh>();
    if (auto* r = GetComponent<MeshRenderer>()) r->runtimeMesh = mesh_;
    Refresh();
}

void TubeMesh::LateUpdate() { Refresh(); }

void TubeMesh::SetClipRange(double start, double end) {
    clipStart = Clamp01d(start);
    clipEnd = Clamp01d(end);
}

TubeSizeKey* TubeMesh::Key(int index) {
    if (index < 0 || static_cast<size_t>(index) >= sizeKeys.size()) return nullptr;
    return &sizeKeys[static_cast<size_t>(index)];
}

bool TubeMesh::SetKey(int index, double start, double end, float blendWeight) {
    TubeSizeKey* k = Key(index);
    if (!k) return false;
    k->start = Clamp01d(start);
    k->end = Clamp01d(end);
    k->blendWeight = std::isfinite(blendWeight) ? blendWeight : 0.0f;
    return true;
}

Spline* TubeMesh::Path() const {
    if (Spline* s = spline.get()) return s;
    return GetComponent<Spline>();
}

// Everything Build reads must be copied here: a setting left out of the snapshot could change
// without causing a rebuild.
TubeMesh::Built TubeMesh::Wanted() const {
    Built b;
    b.spline = Path();
    b.splineVersion = b.spline ? b.spline->version() : 0;
    b.radius = radius;
    b.sides = sides;
    b.rings = rings;
    b.clipStart = clipStart;
    b.clipEnd = clipEnd;
    b.keys = sizeKeys;
    return b;
}

bool TubeMesh::Refresh() {
    if (!mesh_) mesh_ = std::make_shared<RuntimeMesh>();
    Built want = Wanted();
    if (hasBuilt_ && want == built_) return false;
    built_ = std::move(want);
    hasBuilt_ = true;
    // Emptied first, so a missing path or a rejected setting leaves no old tube behind; the
    // version rises for an empty result too.
    mesh_->data = MeshData{};
    if (built_.spline) Build(*built_.spline);
    ++mesh_->version;
    ++builds_;
    return true;
}

// Each covering key adds a sine bump, so overlapping keys sum. Size 1.6 at weight 0.5 gives 1 +
// 0.6 * 0.5 = 1.3 mid-stretch. The floor of 0 keeps strong thinning from turning the tube inside
// out.
float TubeMesh::SizeAt(double t) const {
    float factor = 1;
    for (const TubeSizeKey& k : sizeKeys) {
        const double x = InStretch(k, t);
        if (x < 0) continue;
        const float bump = std::sin(kPi * static_cast<float>(x));
        const float w = std::isfinite(k.blendWeight) ? k.blendWeight : 0.0f;
        const float grow = std::isfinite(k.size) ? k.size - 1.0f : 0.0f;
        factor += grow * w * bump;
    }
    return std::max(factor, 0.0f);
}

void TubeMesh::Build(const Spline& path) {
    const double a = Clamp01d(clipStart), b = Clamp01d(clipEnd);
    if (!(b > a) || path.samples().size() < 2 || !(radius > 0) || !std::isfinite(radius)) return;
    const int n = std::clamp(sides, 3, 32);
    const int total = std::clamp(rings, 2, 1024);
    // The clipped part gets its share of rings plus one to close the last stretch: 48 rings
    // clipped to 0.25..0.75 give 24 + 1 = 25. At least two are needed to form a wall.
    const int count = std::max(2, static_cast<int>(std::ceil((b - a) * total)) + 1);
    MeshData& m = mesh_->data;
    m.positions.reserve(static_cast<size_t>(count * n));
    m.normals.reserve(static_cast<size_t>(count * n));
    // A frame carried along the path (each normal is the last one made square to the new
    // tangent), so the tube does not twist where the hose turns.
    Vec3 tangent = path.TangentLocal(a);
    // A nearly vertical tangent has almost no cross product with the up axis, so the X axis starts
    // the frame there.
    Vec3 normal = std::abs(tangent.y) < 0.9f ? glm::normalize(glm::cross(tangent, Vec3(0, 1, 0)))
                                             : Vec3(1, 0, 0);
    for (int i = 0; i < count; ++i) {
        const double t = a + (b - a) * static_cast<double>(i) / static_cast<double>(count - 1);
        const Vec3 centre = path.EvaluateLocal(t);
        tangent = path.TangentLocal(t);
        normal = normal - tangent * glm::dot(normal, tangent);
        const float len = glm::length(normal);
        // When the path turns along the old normal, nothing is left after the projection, so a new
        // normal is taken from the tangent.
        normal = len > 1e-5f ? normal / len : glm::normalize(glm::cross(tangent, Vec3(1, 0, 0)));
        // (normal, tangent, binormal) keep the axes' order of (x, y, z), as the lathe does.
        const Vec3 binormal = glm::cross(normal, tangent);
        const float r = radius * SizeAt(t);
        for (int j = 0; j < n; ++j) {
            const float ang = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(n);
            const Vec3 dir = normal * std::cos(ang) - binormal * std::sin(ang);
            m.positions.push_back(centre + dir * r);
            m.normals.push_back(dir);
        }
    }
    const auto un = static_cast<uint32_t>(n);
    for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(count); ++i) {
        for (uint32_t j = 0; j < un; ++j) {
            // Side j of ring i is vertex i * n + j, and the modulo closes the seam. With 8 sides,
            // the last quad of ring 0 uses vertices 7, 0, 8 and 15. The end openings get no
            // triangles.
            const uint32_t p = i * un + j, q = i * un + (j + 1) % un;
            const uint32_t r = (i + 1) * un + (j + 1) % un, s = (i + 1) * un + j;
            m.indices.insert(m.indices.end(), {p, q, r, p, r, s});
        }
    }
}

}  // namespace engine
