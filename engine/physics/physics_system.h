#pragma once
// The physics system of a world: made the first time a collider or rigid body is enabled,
// it owns the simulation and runs it in every physics step, after all FixedUpdate steps:
// transforms moved by game code are pushed in, the fixed step is simulated, bodies are
// written back to their transforms, then trigger and collision callbacks are sent.

#include "engine/core/math.h"
#include "engine/core/world.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace engine {

class PhysicsSettings;
class PhysicsWorld;

class PhysicsSystem : public System {
public:
    /// Loads the "PhysicsSettings" resource of `world` if there is one.
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    /// The system of `world`, added if it has none yet. NOTE: a runner that adds systems
    /// should call this at start-up, so it is never added while the world runs its systems.
    static PhysicsSystem& Of(World& world);

    void PhysicsStep(float dt) override;

    /// True when layers a and b (0..31) never touch. Layers outside 0..31 never touch.
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// Makes layers a and b (0..31) ignore each other, or touch again. Pairs that touch now
    /// end in the next physics step.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// Takes the layer matrix and contact material of a settings asset; out-of-range values
    /// are clamped with a warning.
    void ApplySettings(const PhysicsSettings& settings);

    /// The share (0..1) of the way from `from` to `to` (world x, z) at which the segment
    /// first meets a solid static collider on one of `layers` (a bit per layer) in the
    /// current world, as the last physics step left them; nothing when it meets none or no
    /// world simulates physics.
    static std::optional<float> RaycastStatic(Vec2 from, Vec2 to, uint32_t layers = ~0u);

    int bodyCount() const;                ///< Rigid bodies simulated now.
    int colliderCount() const;            ///< Colliders simulated now.
    size_t touchingTriggerPairs() const;  ///< Trigger pairs between enter and exit.

    /// The simulation, for the physics components.
    PhysicsWorld& simulation() { return *world_; }

private:
    World& owner_;
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
