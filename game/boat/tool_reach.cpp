/*
 * Each frame this casts three level rays ahead of the boat, turns the nearest hit into a slide
 * distance, and places the parts that far behind their rest positions. Awake must have stored
 * those positions first, because LateUpdate works from them rather than from where the parts are
 * now. The extent tested is that of the tool at rest, so a slide already made does not change its
 * own measurement. With `fitParts` set, the extent comes from mesh boxes, cached per mesh, and a
 * renderer list rebuilt when the hierarchy version changes.
 */
#include "game/boat/tool_reach.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/character_move.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kClearance = 0.3f;  // metres kept between the tool's front and the stone
// At this speed a 4 m slide is undone in half a second.
constexpr float kOutSpeed = 8.0f;   // metres per second the parts come out again

}  // namespace

engine::WorldStatic<bool> ToolReach::drawn_{false};

void ToolReach::Awake() {
    rest_.clear();
    // A null part still gets an entry, so rest_[i] belongs to parts[i].
    for (const engine::Ref<engine::Object>& p : parts)
        rest_.push_back(p ? p->transform().localPosition() : Vec3(0));
}

// With reach 5, clear 3 and most 4, the slide is 5 + 0.3 - 3 = 2.3 m.
float ToolReach::Needed(float reach, float clear, float most) {
    // Written as a negated comparison so that a NaN `clear` also gives no slide.
    if (!(clear >= 0) || !std::isfinite(reach)) return 0;
    // A negative `most` is raised to 0 because std::clamp needs its upper bound no lower than its
    // lower one.
    return std::clamp(reach + kClearance - clear, 0.0f, std::max(most, 0.0f));
}

// The reference points into `boxes_`, so a later call that adds a box can invalidate it; use it
// before asking for another mesh.
const ToolReach::MeshBox& ToolReach::BoxOf(const engine::MeshData& mesh) {
    for (const MeshBox& b : boxes_)
        if (b.mesh == &mesh) return b;
    MeshBox box;
    box.mesh = &mesh;
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    if (!mesh.positions.empty()) box.min = box.max = mesh.positions.front();
    for (const Vec3& p : mesh.positions) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    boxes_.push_back(box);
    return boxes_.back();
}

bool ToolReach::FitParts(Vec3 middle, Vec3 ahead, Vec3 side, float& reach, float& span) {
    // The parts sit `retract_` back along this object's heading; their rest is that far on.
    const Vec3 back = transform().forward() * retract_;
    bool any = false;
    // The zero test forces a listing on first use, whatever the hierarchy version is then.
    if (listedAt_ != engine::HierarchyVersion() || listedAt_ == 0) {
        renderers_.clear();
        for (const engine::Ref<engine::Object>& part : parts) {
            engine::Object* p = part.get();
            if (!p || !p->activeInHierarchy()) continue;
            for (engine::MeshRenderer* r : p->GetComponentsInChildren<engine::MeshRenderer>())
                renderers_.push_back(r);
        }
        listedAt_ = engine::HierarchyVersion();
    }
    for (engine::MeshRenderer* r : renderers_) {
        // Whether a renderer is enabled is asked every frame, since the cached list does not
        // record it.
        const engine::MeshData* mesh = r->enabled() ? r->meshData() : nullptr;
        if (!mesh || mesh->positions.empty()) continue;
        const MeshBox& box = BoxOf(*mesh);
        const engine::Mat4 world = r->transform().localToWorldMatrix();
        for (int k = 0; k < 8; ++k) {
            // The three bits of k pick min or max per axis: k = 5 takes max x, min y and max z.
            const Vec3 corner{(k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                              (k & 4) ? box.max.z : box.min.z};
            const Vec3 at = Vec3(world * engine::Vec4(corner, 1)) + back - middle;
            const float a = glm::dot(at, ahead), s = std::abs(glm::dot(at, side));
            if (!std::isfinite(a) || !std::isfinite(s)) continue;
            // The first finite corner replaces the caller's `front` and `halfWidth` values; later
            // ones only widen the result.
            reach = any ? std::max(reach, a) : a;
            span = any ? std::max(span, s) : s;
            any = true;
        }
    }
    return any;
}

void ToolReach::LateUpdate() {
    if (!drawn_) return;
    const CharacterMove* boat = CharacterMove::scr.get();
    if (!boat) return;
    const engine::Transform& hull = boat->transform();
    Vec3 ahead = hull.forward();
    ahead.y = 0;
    // A hull pointing almost straight up or down has no level heading to normalize, so the parts
    // stay as they are.
    if (glm::length(ahead) < 1e-4f) return;
    ahead = glm::normalize(ahead);
    const Vec3 side(-ahead.z, 0, ahead.x);
    const Vec3 middle = hull.position();
    // How far ahead of the boat's middle the tool reaches at rest, and the stone nearest
    // ahead along its middle and both edges. Rays start on the hull's centre line side,
    // inside the water.
    float reach = glm::dot(transform().position() - middle, ahead) + front;
    float span = std::max(halfWidth, 0.0f);
    // A reach of -1 skips the rays and leaves `clear` negative, so the need is 0 and the parts
    // slide out again.
    if (fitParts && !FitParts(middle, ahead, side, reach, span)) reach = -1;
    float clear = -1;
    if (reach > 0) {
        for (float lateral : {-span, 0.0f, span}) {
            const Vec3 from = middle + side * lateral;
            const Vec3 to = from + ahead * (reach + kClearance);
            const auto hit =
                engine::PhysicsSystem::RaycastStatic(Vec2(from.x, from.z), Vec2(to.x, to.z));
            if (!hit) continue;
            // The hit is a fraction of the ray's length: 0.5 on a 5.3 m ray means stone 2.65 m
            // ahead.
            const float d = *hit * (reach + kClearance);
            clear = clear < 0 ? d : std::min(clear, d);
        }
    }
    const float need = Needed(reach, clear, maxRetract);
    // In at once, so no frame shows the tool in the stone; out again smoothly.
    const float frame = engine::Time::deltaTime();
    const float dt = std::isfinite(frame) ? std::max(frame, 0.0f) : 0.0f;
    // With 2 m retracted, no need and a 0.05 s frame, the slide drops by 0.4 to 1.6 m.
    retract_ = need >= retract_ ? need : std::max(need, retract_ - kOutSpeed * dt);
    // Back along this object's heading, in each part's own parent's space.
    const Vec3 back = -transform().forward() * retract_;
    for (size_t i = 0; i < parts.size() && i < rest_.size(); ++i) {
        engine::Object* p = parts[i].get();
        if (!p) continue;
        const engine::Transform* parent = p->transform().parent();
        // The zero w turns `back` as a direction, leaving the parent's position out of the offset.
        const Vec3 local =
            parent ? Vec3(parent->worldToLocalMatrix() * engine::Vec4(back, 0)) : back;
        if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z))
            p->transform().SetLocalPosition(rest_[i] + local);
    }
}

CS_TYPE(ToolReach) {
    CS_FIELD(parts);
    CS_FIELD(front);
    CS_FIELD(halfWidth);
    CS_FIELD(maxRetract);
    CS_FIELD(fitParts);
}

}  // namespace game
