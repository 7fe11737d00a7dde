#pragma once
// Steers the boat from the floating joystick once per physics step and tells the stations
// whether the boat is being driven. The first press on the joystick starts the level.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world_static.h"

#include <cstdint>

namespace engine {
class FloatingJoystick;
class Rigidbody;
}  // namespace engine

namespace game {

class CharacterMove : public engine::Behaviour {
public:
    /// The boat of the current level scene; set at creation, replaced by the next one.
    static engine::WorldStatic<engine::Ref<CharacterMove>> scr;

    /// The boat's own rigid body; taken at creation.
    engine::Ref<engine::Rigidbody> rb;
    /// Speed factor: velocity = moveDir × moveSpeed × fixed step. Default 12.5.
    float moveSpeed = 12.5f;
    /// True while the stick is deflected and drives the boat; stations act only while false.
    bool isRunning = false;
    /// Last stick direction: x = horizontal axis, y = 0, z = vertical axis (not normalised).
    engine::Vec3 moveDir{0, 0, 0};

    /// Stores itself in `scr`, finds the first joystick of the scene and the rigid body.
    void Awake();
    /// Looks for the joystick again if the scene made it after the boat.
    void Start();
    void OnDestroy();
    /// Joystick axes to velocity and heading.
    void FixedUpdate();
    /// One physics step of steering with horizontal axis `h` and vertical axis `v`: both
    /// below 0.1 in magnitude stop the boat at once (heading kept); otherwise the boat turns
    /// towards (h, 0, v) and moves at (h, 0, v) × moveSpeed × the fixed step.
    void Steer(float h, float v);

    /// The joystick found at creation; null when the scene has none.
    engine::FloatingJoystick* joystickControl() const;
    /// Uses `control` instead of the one found at creation; each of its presses calls
    /// StartGame of the panel manager.
    void SetJoystick(engine::FloatingJoystick* control);

private:
    engine::Ref<engine::FloatingJoystick> joystick;
    uint64_t pressListener = 0;  // on joystick's onPointerDown; 0 when none
};

}  // namespace game
