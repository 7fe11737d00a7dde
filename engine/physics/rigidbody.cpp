/*
 * Connects a body component to the physics world that simulates it. Enabling adds the body to the
 * current world's simulation, disabling or destroying takes it out, and in between the getters ask
 * the physics world; outside it they fall back to stored, zero or empty values.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

#include <cmath>

namespace engine {

CS_TYPE(Rigidbody) {
    CS_FIELD(mass);
    CS_FIELD(drag);
    CS_FIELD(angularDrag);
    CS_FIELD(isKinematic);
    CS_FIELD(freezeRotation);
    CS_FIELD(continuous);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (World* w = World::Current()) PhysicsSystem::Of(*w).simulation().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

Vec3 Rigidbody::velocity() const { return world_ ? world_->Velocity(*this) : velocity_; }

void Rigidbody::SetVelocity(Vec3 v) {
    // y goes unchecked because it is replaced with 0 below: (3, NaN, 4) is stored as (3, 0, 4).
    if (!std::isfinite(v.x) || !std::isfinite(v.z)) {
        Log::Warning("Rigidbody on \"" + gameObject().Path() + "\": velocity is not finite");
        return;
    }
    velocity_ = Vec3(v.x, 0, v.z);
    if (world_) world_->SetVelocity(*this, velocity_);
}

float Rigidbody::angularVelocity() const { return world_ ? world_->AngularVelocity(*this) : 0; }

std::vector<Rigidbody::WallContact> Rigidbody::WallContacts() const {
    return world_ ? world_->WallContacts(*this) : std::vector<WallContact>{};
}

}  // namespace engine
