#pragma once
// The vacuum's particle effect, kept as wide as the vacuum: a wider vacuum scales the
// emission shape and moves it forward.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class VacuumVFX : public engine::Behaviour {
public:
    /// The effect of the current level scene; set at creation.
    static engine::WorldStatic<engine::Ref<VacuumVFX>> scr;

    /// The particle system on this object; taken at creation.
    engine::Ref<engine::ParticleSystem> ps;

    /// Stores itself in `scr` and takes the particle system.
    void Awake();
    /// With s = the vacuum's local x scale: shape scale (s, s, s), shape position
    /// (0, 0, (s - 1) × 6).
    void ChangeScale();

};

}  // namespace game
