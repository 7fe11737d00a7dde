/*
 * Starts a particle effect on contact with the saw's layer, reading the saw load from ShipManager
 * without changing it.
 */
#include "game/boat/saw_vfx.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"

namespace game {

void SawVFX::OnTriggerEnter(engine::Collider& other) {
    constexpr int kSawLayer = 7;
    const ShipManager* ships = ShipManager::scr.get();
    const int32_t capacity = SA::Data().capacitySaw;
    // With a capacity of 4, a load of 3 still plays the effect and a load of 4 does not. No tag is
    // checked here.
    if (!ships || other.gameObject().layer() != kSawLayer || ships->currentSaw >= capacity) return;
    if (engine::ParticleSystem* ps = sawVFX.get()) ps->Play();
}

CS_TYPE(SawVFX) { CS_FIELD(sawVFX); }

}  // namespace game
