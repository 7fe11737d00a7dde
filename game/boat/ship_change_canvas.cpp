/*
 * Picks one button panel by the level's shipAmount and packs the offered ship types into its first
 * slots. OnEnable chooses and shows the panel, then Arrange places the buttons from positions it
 * keeps per panel in slots. The hint hand runs apart from this: Start shows it and the static
 * ShipChanged hides it on each canvas the search returns.
 */
#include "game/boat/ship_change_canvas.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"
#include "game/boat/ship_changer.h"
#include "game/boat/ships_offered.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/level/level_settings.h"

#include <string>

namespace game {

void ShipChangeCanvas::Start() {
    if (SA::Data().level == 1 && tutorialHand) tutorialHand->SetActive(true);
}

void ShipChangeCanvas::ShipChanged() {
    for (ShipChangeCanvas* c : engine::FindObjectsOfType<ShipChangeCanvas>())
        if (engine::Object* hand = c->tutorialHand.get()) hand->SetActive(false);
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
    engine::Object* p = panels[index].get();
    if (!p) return;
    p->SetActive(true);
    Arrange(*p);
}

void ShipChangeCanvas::Arrange(engine::Object& panel) {
    const LevelSettings* level = LevelSettings::scr.get();
    if (!level) return;
    std::vector<engine::Object*> buttons;
    // Children without both components are not treated as buttons and keep their state and
    // position.
    for (const auto& child : panel.children())
        if (child->GetComponent<ShipChanger>() && child->GetComponent<engine::RectTransform>())
            buttons.push_back(child.get());
    // Inserts only for a panel not seen before. Reading the positions again on a later visit would
    // record buttons already moved.
    auto [it, fresh] = slots.try_emplace(&panel);
    if (fresh)
        for (engine::Object* b : buttons)
            it->second.push_back(b->GetComponent<engine::RectTransform>()->anchoredPosition);
    const auto offered = ShipsOffered(*level);
    size_t slot = 0;
    for (engine::Object* b : buttons) {
        const bool on = offered.count(b->GetComponent<ShipChanger>()->type) > 0 && slot < it->second.size();
        b->SetActive(on);
        // The slot advances only for shown buttons, which closes the gaps: of three buttons with
        // the first and third offered, the third moves to the second position.
        if (on) b->GetComponent<engine::RectTransform>()->anchoredPosition = it->second[slot++];
    }
}

CS_TYPE(ShipChangeCanvas) {
    CS_FIELD(panels);
    CS_FIELD(tutorialHand);
}

}  // namespace game
