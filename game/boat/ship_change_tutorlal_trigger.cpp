/*
 * Filters entering colliders by tag and saved level, shows the hint that Tutorial holds, then uses
 * itself up.
 */
#include "game/boat/ship_change_tutorlal_trigger.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/level/tutorial.h"

namespace game {

void ShipChangeTutorlalTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (SA::Data().level != 0) return;
    Tutorial* t = Tutorial::scr.get();
    if (engine::Object* hint = t ? t->shipTutorial.get() : nullptr) hint->SetActive(true);
    // Reached even when there is no Tutorial or hint, so the trigger is spent either way; the
    // early returns above leave it armed.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

CS_TYPE(ShipChangeTutorlalTrigger) {}

}  // namespace game
