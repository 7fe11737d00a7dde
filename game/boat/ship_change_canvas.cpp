#include "game/boat/ship_change_canvas.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/level/level_settings.h"

#include <string>

namespace game {

void ShipChangeCanvas::Start() {
    const SaveData* s = SA::SaveData.get();
    if (s && s->level == 1 && tutorialHand) tutorialHand->SetActive(true);
}

void ShipChangeCanvas::OnEnable() {
    // ShipAmount two, three, four (1..3) show panels 0..2; one shows none.
    const LevelSettings* level = LevelSettings::scr.get();
    if (!level) return;
    const int value = static_cast<int>(level->shipAmount);
    if (value < 1 || value > 3) return;
    const size_t index = static_cast<size_t>(value - 1);
    if (index >= panels.size()) {
        engine::Log::Warning(gameObject().Path() + ": ShipChangeCanvas.panels has " +
                             std::to_string(panels.size()) + " entries, needs " +
                             std::to_string(index + 1));
        return;
    }
    if (engine::Object* p = panels[index]) p->SetActive(true);
}

CS_TYPE(ShipChangeCanvas) {
    CS_FIELD(panels);
    CS_FIELD(tutorialHand);
}

}  // namespace game
