#include "game/boat/ship_change_tutorlal_trigger.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "game/boat/boat_links.h"
#include "game/framework/save_data.h"

namespace game {

void ShipChangeTutorlalTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const SaveData* s = boat_links::Save();
    if (!s || s->level != 0) return;
    if (engine::Object* hint = boat_links::TutorialHint(boat_links::Hint::ship))
        hint->SetActive(true);
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

CS_TYPE(ShipChangeTutorlalTrigger) {}

}  // namespace game
