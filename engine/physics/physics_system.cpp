/*
 * Connects a World to the PhysicsWorld it owns. Settings go in at construction, and each physics
 * step passes on the world's destroy queues with the time step. Layer changes reach the simulation
 * as a whole matrix, which marks its colliders for rebuilding in the next step.
 */
#include "engine/physics/physics_system.h"

#include "engine/core/log.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace engine {

PhysicsSystem::PhysicsSystem(World& world)
    : owner_(world), world_(std::make_unique<PhysicsWorld>()) {
    if (auto* s = world.resources().Load<PhysicsSettings>(PhysicsSettings::kResourceName))
        ApplySettings(*s);
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* s = world.GetSystem<PhysicsSystem>()) return *s;
    return world.AddSystem<PhysicsSystem>(world);
}

void PhysicsSystem::PhysicsStep(float dt) {
    DestroyQueue q;
    q.objects = &owner_.queuedObjectDestroys();
    q.behaviours = &owner_.queuedBehaviourDestroys();
    // The simulation remembers how far it has read the queues; a new frame number makes it start
    // again from the front.
    q.frame = owner_.time().frameCount;
    world_->Step(dt, q);
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    return !world_->layers().Collides(a, b);
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) +
                     " and " + std::to_string(b));
        return;
    }
    LayerMatrix m = world_->layers();
    m.Set(a, b, !ignore);
    world_->SetLayers(m);
}

void PhysicsSystem::ApplySettings(const PhysicsSettings& s) {
    // Starts with every pair colliding, so ignores set earlier through IgnoreLayerCollision are
    // lost.
    LayerMatrix m;
    for (const LayerPair& p : s.ignoreCollisions) m.Set(p.a, p.b, false);
    world_->SetLayers(m);
    float friction = s.friction, bounciness = s.bounciness;
    // Negated so that NaN, which fails every comparison, is caught too.
    if (!(friction >= 0)) {
        Log::Warning(s.resourceName() + ": friction must be >= 0; using 0");
        friction = 0;
    }
    if (!(bounciness >= 0 && bounciness <= 1)) {
        Log::Warning(s.resourceName() + ": bounciness must be 0..1; clamping");
        // std::clamp would let NaN through. So 1.5 becomes 1, while NaN and infinity become 0.
        bounciness = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0;
    }
    world_->SetMaterial(friction, bounciness);
}

std::optional<float> PhysicsSystem::RaycastStatic(Vec2 from, Vec2 to, uint32_t layers) {
    World* w = World::Current();
    // Looks the system up without Of, so a query never adds physics to a world.
    PhysicsSystem* p = w ? w->GetSystem<PhysicsSystem>() : nullptr;
    return p ? p->world_->RaycastStatic(from, to, layers) : std::nullopt;
}

int PhysicsSystem::bodyCount() const { return world_->bodyCount(); }
int PhysicsSystem::colliderCount() const { return world_->colliderCount(); }
size_t PhysicsSystem::touchingTriggerPairs() const { return world_->touchingTriggerPairs(); }

}  // namespace engine
