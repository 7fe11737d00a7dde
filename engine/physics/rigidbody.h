#pragma once
// A rigid body: its object (with the colliders below it) is simulated in the water plane,
// without gravity. Game code drives the heading through the transform; the simulation moves
// the position and writes it back after every physics step, keeping the object's height.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace engine {

class PhysicsWorld;

class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    // Settings; changes take effect at the next physics step.
    float mass = 1;             ///< Whole body; must be > 0. Default 1.
    float drag = 0;             ///< Linear damping per second; 0 keeps the speed. >= 0.
    float angularDrag = 0.05f;  ///< Angular damping per second. >= 0.
    /// Moved only by its velocity and by game code, never pushed. NOTE: as in Box2D, a
    /// kinematic body touches only non-kinematic bodies, not static colliders.
    bool isKinematic = false;
    /// The heading changes only when game code turns the transform. Default true.
    bool freezeRotation = true;
    /// Continuous collision also against other moving bodies, for small fast ones. Against
    /// static colliders it is always on.
    bool continuous = false;

    /// World-space velocity in units per second; y is always 0.
    Vec3 velocity() const;
    /// Sets the velocity now (y is ignored): zero stops the body in this very step. A value
    /// that is not finite is refused with a warning. NOTE: a body moves at most 2 units per
    /// physics step (100 units/s at the default 0.02 s step).
    void SetVelocity(Vec3 v);
    /// Turn rate about world up in radians per second (positive turns +x towards +z).
    float angularVelocity() const;
    /// One solid contact with a static collider, as the last physics step left it.
    struct WallContact {
        Vec3 normal{0};       ///< Unit vector in the water plane from the wall into this body.
        bool corner = false;  ///< Touching a corner point of the wall rather than a face.
    };
    /// The static colliders this body touches now; empty while not simulated. The list is
    /// rebuilt on every call.
    std::vector<WallContact> WallContacts() const;

    void OnEnable();
    void OnDisable();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;  // set while simulated
    uint32_t record_ = 0;
    Vec3 velocity_{0};  // kept while not simulated
};

}  // namespace engine
