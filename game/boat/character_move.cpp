#include "game/boat/character_move.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace game {
namespace {

constexpr float kDeadZone = 0.1f;  // an axis counts as deflected from this magnitude on
constexpr float kTurnRate = 10;    // slerp factor per second of physics time

}  // namespace

engine::Ref<CharacterMove> CharacterMove::scr;

void CharacterMove::Awake() {
    scr = this;
    rb = GetComponent<engine::Rigidbody>();
    // NOTE: the floating joystick is looked up here once the interface kit has it.
    HookPress();
}

engine::FloatingJoystick* CharacterMove::joystickControl() const { return nullptr; }

void CharacterMove::SetJoystick(engine::FloatingJoystick* /*control*/) { HookPress(); }

void CharacterMove::HookPress() {}

void CharacterMove::FixedUpdate() {
    // NOTE: axes read 0 until the floating joystick is in the tree.
    Steer(0, 0);
}

void CharacterMove::Steer(float h, float v) {
    if (!std::isfinite(h) || !std::isfinite(v)) h = v = 0;
    engine::Rigidbody* body = rb;
    if (std::abs(h) < kDeadZone && std::abs(v) < kDeadZone) {
        if (body) body->SetVelocity(engine::Vec3(0));
        isRunning = false;
        return;
    }
    const float dt = engine::Time::deltaTime();
    moveDir = engine::Vec3(h, 0, v);
    engine::Transform& t = transform();
    t.SetRotation(engine::Slerp(t.rotation(), engine::LookRotation(moveDir), dt * kTurnRate));
    isRunning = true;
    if (body) body->SetVelocity(moveDir * moveSpeed * dt);
}

void CharacterMove::ResetStatics() { scr.Reset(); }

CS_TYPE(CharacterMove) {
    r.Field("moveSpeed", &CharacterMove::moveSpeed);
    r.Field("isRunning", &CharacterMove::isRunning);
    r.Field("moveDir", &CharacterMove::moveDir);
}

}  // namespace game
