/*
 * Fits the particle emission shape to the vacuum's current width, which ChangeScale reads from
 * ShipManager on each call. It does nothing until Awake has found the particle system.
 */
#include "game/boat/vacuum_vfx.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/particle_system.h"
#include "game/boat/ship_manager.h"

namespace game {

engine::WorldStatic<engine::Ref<VacuumVFX>> VacuumVFX::scr;

void VacuumVFX::Awake() {
    scr = this;
    ps = GetComponent<engine::ParticleSystem>();
}

void VacuumVFX::ChangeScale() {
    const ShipManager* ships = ShipManager::scr.get();
    const engine::Object* vacuum = ships ? ships->vacuum.get() : nullptr;
    engine::ParticleSystem* system = ps.get();
    if (!vacuum || !system) return;
    const float s = vacuum->transform().localScale().x;
    system->shapeScale = engine::Vec3(s, s, s);
    // Scale 1 keeps the shape at the origin; at scale 2 it moves 6 units along z.
    system->shapePosition = engine::Vec3(0, 0, (s - 1) * 6);
}

CS_TYPE(VacuumVFX) { r.Method("ChangeScale", &VacuumVFX::ChangeScale); }

}  // namespace game
