#pragma once
// Colliders: shapes on scene objects that touch in the water plane. A collider below an
// object with a rigid body (and no body of its own in between) moves with that body; any
// other collider is static and follows its object wherever game code puts it.
//
// Contacts call these steps on the behaviours of the collider's own object, whether or not
// those behaviours are enabled, as long as the object is active and not being destroyed:
//   OnTriggerEnter(Collider& other)  a pair with a trigger volume starts touching
//   OnTriggerStay(Collider& other)   once per physics step for every touching trigger pair
//   OnTriggerExit(Collider& other)   the pair stops touching, or either side is disabled,
//                                    deactivated or destroyed (at once, in that call)
//   OnCollisionEnter(Collision& c)   two solid colliders start touching; also sent to the
//                                    behaviours of the object that carries the rigid body
// Per physics step: enters (trigger and collision, in contact order), then stays, then exits.
// Of the two sides, the collider enabled first hears first. Once either collider is being
// destroyed its pairs only report exits; an event that has begun reaches both sides.
// NOTE: exits are also sent while a scene is unloaded, to objects not yet torn down.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

#include <cstdint>

namespace engine {

class Object;
class PhysicsWorld;
class Rigidbody;
class Transform;
struct Footprint;

class Collider : public Behaviour {
public:
    ~Collider() override;

    /// A trigger volume reports enter, stay and exit and never pushes; a solid collider
    /// collides. May be switched at any time through SetTrigger: the pair ends as one kind
    /// and starts as the other in the next physics step. Default false.
    bool isTrigger = false;

    void SetTrigger(bool on) {
        isTrigger = on;
        FieldsChanged();
    }
    /// The rigid body this collider moves with; null for a static collider or while it is
    /// not simulated (disabled or inactive).
    Rigidbody* attachedRigidbody() const;

    void OnEnable();
    void OnDisable();

protected:
    friend class PhysicsWorld;
    /// Tells the simulation a field changed. NOTE: the physics step only looks at colliders
    /// something happened to, so a plain write to a field of a simulated collider is seen
    /// only with its next move or change; the setters call this.
    void FieldsChanged();
    /// True when a shape field differs from what the last outline was built from.
    virtual bool OutlineChanged() const = 0;
    /// Adds this shape's outline; `toFrame` maps local space into the body's 3D frame.
    /// Remembers the fields it was built from.
    virtual void BuildOutline(const Mat4& toFrame, Footprint& out) = 0;

private:
    PhysicsWorld* world_ = nullptr;  // set while simulated
    uint32_t record_ = 0;
};

/// What one side of a solid contact learns about the other. Transient: valid during the
/// call only.
struct Collision {
    Collider* collider = nullptr;    ///< The other side's collider.
    Rigidbody* rigidbody = nullptr;  ///< The other side's body; null when it is static.
    Vec3 relativeVelocity{0};        ///< Other side's velocity minus this side's, units/s.
    Vec3 point{0};                   ///< Where they touch; height of this side's object.
    Vec3 normal{0};                  ///< Unit vector in the water plane towards the other.

    Object& gameObject() const;  ///< The other collider's own object.
    Transform& transform() const;
};

}  // namespace engine
