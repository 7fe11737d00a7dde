#include "game/boat/character_move.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/kits/floating_joystick.h"
#include "engine/physics/rigidbody.h"
#include "game/framework/sa.h"
#include "game/services/game_events.h"

#include <cmath>
#include <vector>

namespace game {
namespace {

constexpr float kDeadZone = 0.1f;  // an axis counts as deflected from this magnitude on
constexpr float kTurnRate = 10;    // slerp factor per second of physics time
// Share of the driven speed the boat keeps sliding round a corner it meets nearly head-on, so
// it comes off the point instead of balancing on it.
constexpr float kCornerSlide = 0.35f;

// The part of `v` that runs along the walls the boat touches: a frictionless hull keeps the
// along-wall share of its speed whatever the material's friction. Against a corner point
// the boat is turned off the point with at least kCornerSlide of its speed.
engine::Vec3 SlideAlongWalls(engine::Vec3 v,
                             const std::vector<engine::Rigidbody::WallContact>& walls) {
    const float speed = glm::length(v);
    if (speed <= 0) return v;
    for (const engine::Rigidbody::WallContact& w : walls) {
        const float into = glm::dot(v, w.normal);
        if (into >= 0) continue;  // moving away from this wall
        engine::Vec3 along = v - into * w.normal;
        const float alongSpeed = glm::length(along);
        if (w.corner && alongSpeed < kCornerSlide * speed) {
            // Off the point on the side the boat already leans to; straight on picks one.
            engine::Vec3 side(-w.normal.z, 0, w.normal.x);
            if (glm::dot(along, side) < 0) side = -side;
            along = side * (kCornerSlide * speed);
        }
        v = along;
    }
    return v;
}

}  // namespace

engine::WorldStatic<engine::Ref<CharacterMove>> CharacterMove::scr;

void CharacterMove::Awake() {
    scr = this;
    rb = GetComponent<engine::Rigidbody>();
    SetJoystick(engine::FindObjectOfType<engine::FloatingJoystick>());
}

void CharacterMove::Start() {
    // A second lookup, for a joystick that Awake did not find.
    if (!joystick) SetJoystick(engine::FindObjectOfType<engine::FloatingJoystick>());
}

void CharacterMove::OnDestroy() {
    SetJoystick(nullptr);
    GameEvent::BoatGone();
}

engine::FloatingJoystick* CharacterMove::joystickControl() const { return joystick.get(); }

void CharacterMove::SetJoystick(engine::FloatingJoystick* control) {
    if (engine::FloatingJoystick* old = joystick.get(); old && pressListener)
        old->onPointerDown.RemoveListener(pressListener);
    pressListener = 0;
    joystick = control;
    if (!control) return;
    // Every press asks; the hub starts the game only once per level.
    pressListener = control->onPointerDown.AddListener([] {
        SA::onStartAsked->Invoke();
    });
}

void CharacterMove::FixedUpdate() {
    const engine::FloatingJoystick* stick = joystick.get();
    Steer(stick ? stick->Horizontal() : 0, stick ? stick->Vertical() : 0);
}

void CharacterMove::Steer(float h, float v) {
    if (!std::isfinite(h) || !std::isfinite(v)) h = v = 0;
    engine::Rigidbody* body = rb.get();
    if (std::abs(h) < kDeadZone && std::abs(v) < kDeadZone) {
        if (body) body->SetVelocity(engine::Vec3(0));
        isRunning = false;
        GameEvent::BoatSpeed(0);
        return;
    }
    const float dt = engine::Time::deltaTime();
    moveDir = engine::Vec3(h, 0, v);
    engine::Transform& t = transform();
    t.SetRotation(engine::Slerp(t.rotation(), engine::LookRotation(moveDir), dt * kTurnRate));
    isRunning = true;
    GameEvent::BoatSpeed(glm::length(moveDir));
    if (body) body->SetVelocity(SlideAlongWalls(moveDir * moveSpeed * dt, body->WallContacts()));
}

CS_TYPE(CharacterMove) {
    CS_FIELD(moveSpeed);
    CS_FIELD(isRunning);
    CS_FIELD(moveDir);
}

}  // namespace game
