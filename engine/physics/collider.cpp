/*
 * Enters a collider into the current world's simulation when enabled and takes it out when
 * disabled or destroyed. The other calls test world_ first, so on a collider outside a simulation
 * field changes do nothing and the attached body is null.
 */
#include "engine/physics/collider.h"

#include "engine/core/object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::~Collider() {
    // Only reached while simulated if a teardown skipped OnDisable; no callbacks then.
    if (world_) world_->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    // Without a current world the collider stays out of the simulation.
    if (World* w = World::Current()) PhysicsSystem::Of(*w).simulation().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this, true);
}

void Collider::FieldsChanged() {
    if (world_) world_->MarkChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return world_ ? world_->AttachedBody(*this) : nullptr;
}

Object& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

}  // namespace engine
