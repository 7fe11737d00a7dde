#include "game/boat/tool_reach.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "game/boat/character_move.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kClearance = 0.3f;  // metres kept between the tool's front and the stone
constexpr float kOutSpeed = 8.0f;   // metres per second the parts come out again

}  // namespace

void ToolReach::Awake() {
    rest_.clear();
    for (const engine::Ref<engine::Object>& p : parts)
        rest_.push_back(p ? p->transform().localPosition() : Vec3(0));
}

float ToolReach::Needed(float reach, float clear, float most) {
    if (!(clear >= 0) || !std::isfinite(reach)) return 0;
    return std::clamp(reach + kClearance - clear, 0.0f, std::max(most, 0.0f));
}

void ToolReach::LateUpdate() {
    const CharacterMove* boat = CharacterMove::scr.get();
    if (!boat) return;
    const engine::Transform& hull = boat->transform();
    Vec3 ahead = hull.forward();
    ahead.y = 0;
    if (glm::length(ahead) < 1e-4f) return;
    ahead = glm::normalize(ahead);
    const Vec3 side(-ahead.z, 0, ahead.x);
    const Vec3 middle = hull.position();
    // How far ahead of the boat's middle the tool reaches at rest, and the stone nearest
    // ahead along its middle and both edges. Rays start on the hull's centre line side,
    // inside the water.
    const float reach = glm::dot(transform().position() - middle, ahead) + front;
    const float span = std::max(halfWidth, 0.0f);
    float clear = -1;
    for (float lateral : {-span, 0.0f, span}) {
        const Vec3 from = middle + side * lateral;
        const Vec3 to = from + ahead * (reach + kClearance);
        const auto hit =
            engine::PhysicsSystem::RaycastStatic(Vec2(from.x, from.z), Vec2(to.x, to.z));
        if (!hit) continue;
        const float d = *hit * (reach + kClearance);
        clear = clear < 0 ? d : std::min(clear, d);
    }
    const float need = Needed(reach, clear, maxRetract);
    // In at once, so no frame shows the tool in the stone; out again smoothly.
    const float frame = engine::Time::deltaTime();
    const float dt = std::isfinite(frame) ? std::max(frame, 0.0f) : 0.0f;
    retract_ = need >= retract_ ? need : std::max(need, retract_ - kOutSpeed * dt);
    const float scale = std::max(transform().lossyScale().z, 1e-4f);
    for (size_t i = 0; i < parts.size() && i < rest_.size(); ++i)
        if (engine::Object* p = parts[i].get())
            p->transform().SetLocalPosition(rest_[i] - Vec3(0, 0, retract_ / scale));
}

CS_TYPE(ToolReach) {
    CS_FIELD(parts);
    CS_FIELD(front);
    CS_FIELD(halfWidth);
    CS_FIELD(maxRetract);
}

}  // namespace game
