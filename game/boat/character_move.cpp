#include "game/boat/character_move.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/kits/floating_joystick.h"
#include "engine/physics/rigidbody.h"
#include "game/ui/panel_manager.h"
#include "game/services/sounds.h"
#include "game/ui/feedback.h"

#include <cmath>

namespace game {
namespace {

constexpr float kDeadZone = 0.1f;  // an axis counts as deflected from this magnitude on
constexpr float kTurnRate = 10;    // slerp factor per second of physics time

}  // namespace

engine::WorldStatic<engine::Ref<CharacterMove>> CharacterMove::scr;

void CharacterMove::Awake() {
    scr = this;
    rb = GetComponent<engine::Rigidbody>();
    SetJoystick(engine::FindObjectOfType<engine::FloatingJoystick>());
}

void CharacterMove::Start() {
    if (!joystick) SetJoystick(engine::FindObjectOfType<engine::FloatingJoystick>());
}

void CharacterMove::OnDestroy() {
    SetJoystick(nullptr);
    Sounds::SetBoatSpeed(-1);  // no boat, no engine
}

engine::FloatingJoystick* CharacterMove::joystickControl() const { return joystick; }

void CharacterMove::SetJoystick(engine::FloatingJoystick* control) {
    if (engine::FloatingJoystick* old = joystick; old && pressListener)
        old->onPointerDown.RemoveListener(pressListener);
    pressListener = 0;
    joystick = control;
    if (!control) return;
    // Every press asks; the hub starts the game only once per level.
    pressListener = control->onPointerDown.AddListener([] {
        if (PanelManager* panels = PanelManager::manager) panels->StartGame();
    });
}

void CharacterMove::FixedUpdate() {
    const engine::FloatingJoystick* stick = joystick;
    Steer(stick ? stick->Horizontal() : 0, stick ? stick->Vertical() : 0);
}

void CharacterMove::Steer(float h, float v) {
    if (!std::isfinite(h) || !std::isfinite(v)) h = v = 0;
    engine::Rigidbody* body = rb;
    if (std::abs(h) < kDeadZone && std::abs(v) < kDeadZone) {
        if (body) body->SetVelocity(engine::Vec3(0));
        isRunning = false;
        Sounds::SetBoatSpeed(0);
        Feedback::BoatSpeed(0);
        return;
    }
    const float dt = engine::Time::deltaTime();
    moveDir = engine::Vec3(h, 0, v);
    engine::Transform& t = transform();
    t.SetRotation(engine::Slerp(t.rotation(), engine::LookRotation(moveDir), dt * kTurnRate));
    isRunning = true;
    Sounds::SetBoatSpeed(glm::length(moveDir));
    Feedback::BoatSpeed(glm::length(moveDir));
    if (body) body->SetVelocity(moveDir * moveSpeed * dt);
}

CS_TYPE(CharacterMove) {
    CS_FIELD(moveSpeed);
    CS_FIELD(isRunning);
    CS_FIELD(moveDir);
}

}  // namespace game
