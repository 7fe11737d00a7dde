/*
 * Switches hint objects off by polling the game state, a timer and other hints every frame, and
 * offers named methods that switch an object on or off from events.
 */
#include "game/ui/hint_closer.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"

namespace game {

CS_TYPE(HintCloser) {
    CS_FIELD(hideAfterSeconds);
    CS_FIELD(yieldTo);
}

CS_TYPE(ActiveSwitch) {
    r.Method("Show", &ActiveSwitch::Show);
    r.Method("Hide", &ActiveSwitch::Hide);
}

void HintCloser::Update() {
    const GlobalSettings* g = GlobalSettings::scr.get();
    bool close = (g && g->isGameFinish) || !SA::IsGame();
    // Restarts from zero at each enabling, so the time limit counts anew for every showing.
    shownFor += engine::Time::deltaTime();
    if (hideAfterSeconds > 0 && shownFor >= hideAfterSeconds) close = true;
    // The hint's own object is skipped, so it may stand in its own list without closing itself.
    for (const engine::Ref<engine::Object>& other : yieldTo)
        if (const engine::Object* o = other.get(); o && o != &gameObject() && o->activeInHierarchy())
            close = true;
    if (close) gameObject().SetActive(false);
}

void ActiveSwitch::Show() {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

void ActiveSwitch::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

}  // namespace game
