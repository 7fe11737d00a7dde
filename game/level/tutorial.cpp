/*
 * Registers the scene's tutorial instance, offers helpers that tolerate absent hints, and switches
 * the off-screen indicators to match the sell and upgrade hints.
 */
#include "game/level/tutorial.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/off_screen_indicator.h"

namespace game {

engine::WorldStatic<engine::Ref<Tutorial>> Tutorial::scr;

void Tutorial::Awake() { scr = this; }

void Tutorial::Start() {
    indicators.clear();
    // The search runs once, so indicators created after this step are not controlled here.
    for (engine::OffScreenIndicator* i : engine::FindObjectsOfType<engine::OffScreenIndicator>())
        indicators.emplace_back(i);
}

void Tutorial::LateUpdate() {
    // Worked out anew on each update, so the indicators follow the hints whichever code switches
    // them.
    const bool guide = IsShowing(sellTutorial) || IsShowing(upgradeTutorial);
    for (const auto& ref : indicators)
        if (engine::OffScreenIndicator* i = ref.get()) i->SetEnabled(guide);
}

bool Tutorial::IsShowing(const engine::Ref<engine::Object>& hint) {
    const engine::Object* o = hint.get();
    // A hint that is itself switched on still counts as hidden while a parent is inactive.
    return o && o->activeInHierarchy();
}

void Tutorial::Show(const engine::Ref<engine::Object>& hint, bool on) {
    if (engine::Object* o = hint.get()) o->SetActive(on);
}

CS_TYPE(Tutorial) {
    CS_FIELD(collectTutorial);
    CS_FIELD(sellTutorial);
    CS_FIELD(shipTutorial);
    CS_FIELD(canalTutorial);
    CS_FIELD(upgradeTutorial);
    CS_FIELD(sellArrow);
}

}  // namespace game
