#pragma once
// Plays a particle effect when the saw (layer 7) touches its object while the saw has room.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class SawVFX : public engine::Behaviour {
public:
    /// The effect to play; authored.
    engine::Ref<engine::ParticleSystem> sawVFX;

    void OnTriggerEnter(engine::Collider& other);
};

}  // namespace game
