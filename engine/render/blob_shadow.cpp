#include "engine/render/blob_shadow.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/component_list.h"
#include "engine/render/mesh_library.h"
#include "engine/render/render_list.h"

#include <algorithm>
#include <cmath>

namespace engine {

CS_TYPE(BlobShadow) {
    CS_FIELD(size);
    CS_FIELD(opacity);
    CS_FIELD(surfaceHeight);
    CS_FIELD(castHeight);
    CS_FIELD(foam);
}

BlobShadow::BlobShadow() { ComponentList<BlobShadow>::Add(this); }

namespace {

// The renderer's default sun travels towards -x/-z; a raised thing's spot slides that way by
// this much per metre of height.
const Vec2 kSunSkew{-0.35f, -0.45f};
constexpr float kLift = 0.02f;  // the ring sits just above the spot

const MeshData* UnitQuad() {
    MeshDesc desc;
    desc.kind = MeshKind::Quad;
    desc.size = {1, 1, 1};
    return MeshLibrary::Get(desc);
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void AddBlobShadows(RenderList& out, bool spots) {
    const MeshData* quad = nullptr;
    ComponentList<BlobShadow>::ForEachActive([&](BlobShadow& s) {
        if (!quad) quad = UnitQuad();
        if (!quad) return;
        const Mat4 world = s.transform().localToWorldMatrix();
        const Vec3 p{world[3]};
        const float surface = Finite(s.surfaceHeight, 0);
        const float height = std::max(p.y - surface, 0.0f);
        const float fade = 1 - std::min(height / kBlobShadowFadeHeight, 1.0f);
        const float alpha = std::clamp(Finite(s.opacity, 0), 0.0f, 1.0f) * fade;
        if (alpha <= 0.005f) return;
        // Turn with the object about y only (by its z axis, or its x axis when z points up or
        // down, as on a bottle lying flat); scale by its mean axis scale.
        const Vec3 ax{world[0]}, ay{world[1]}, az{world[2]};
        const float lz = glm::length(az);
        const float yaw = std::hypot(az.x, az.z) > 0.3f * lz ? std::atan2(az.x, az.z)
                                                              : std::atan2(-ax.z, ax.x);
        const float k = (glm::length(ax) + glm::length(ay) + lz) / 3;
        const Vec2 size{std::abs(Finite(s.size.x, 0)) * k, std::abs(Finite(s.size.y, 0)) * k};
        if (!(size.x > 1e-3f && size.y > 1e-3f) || !std::isfinite(yaw)) return;
        const float cast = height + std::max(Finite(s.castHeight, 0), 0.0f) * 0.5f;
        const Vec3 at{p.x + kSunSkew.x * cast, surface, p.z + kSunSkew.y * cast};
        const Mat4 base = glm::rotate(glm::translate(Mat4(1), at), yaw, Vec3(0, 1, 0));
        DrawItem spot;
        spot.mesh = quad;
        spot.world = glm::scale(base, Vec3(size.x, 1, size.y));
        spot.color = Color{0.02f, 0.05f, 0.12f, alpha};
        spot.unlit = true;
        spot.style = SurfaceStyle::SoftDisc;
        if (spots) out.items.push_back(spot);
        if (!s.foam || std::abs(p.y - surface) > 1) return;
        DrawItem ring = spot;
        const Vec3 r{p.x, surface + kLift, p.z};
        ring.world = glm::scale(glm::rotate(glm::translate(Mat4(1), r), yaw, Vec3(0, 1, 0)),
                                Vec3(size.x * 1.6f, 1, size.y * 1.6f));
        ring.color = Color{1, 1, 1, 0.75f};
        ring.style = SurfaceStyle::FoamRing;
        out.items.push_back(ring);
    });
}

}  // namespace engine
