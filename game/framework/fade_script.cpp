/*
 * Runs one colour fade at a time on the image of the overlay held in fadeScript. StartFade sets
 * the end colours and stores the callback, LateUpdate moves the colour between them, and the
 * callback runs once the time is up. Awake begins with a fade from black that has no callback.
 */
#include "game/framework/fade_script.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/framework/sa.h"

#include <algorithm>

namespace game {

engine::WorldStatic<engine::Ref<FadeScript>> FadeScript::fadeScript;

CS_TYPE(FadeScript) {}

void FadeScript::Awake() {
    fadeScript = this;
    image = GetComponent<engine::Image>();
    StartFade(false, {});
}

void FadeScript::StartFade(bool fadeToBlack, std::function<void()> done) {
    FadeScript* f = fadeScript.get();
    if (!f || !f->image) {
        // Without an overlay there is nothing to wait for; a scene change must still happen.
        engine::Log::Warning("SA: no fade overlay in this scene; skipping the fade");
        if (done) done();
        return;
    }
    f->colorFrom = {0, 0, 0, fadeToBlack ? 0.0f : 1.0f};
    f->colorTo = {0, 0, 0, fadeToBlack ? 1.0f : 0.0f};
    f->image->color = f->colorFrom;
    f->time = 0;
    f->animate = true;
    f->image->raycastTarget = true;
    f->action = std::move(done);
}

void FadeScript::LateUpdate() {
    if (!animate) return;
    const SettingsData* settings = SA::State().settings;
    const float fadeTime = settings ? settings->otherSettings.fadeTime : 0.375f;
    // Unscaled time keeps the fade moving while the game's time scale is 0.
    time += engine::Time::unscaledDeltaTime();
    // A fadeTime of 0 or less ends the fade at once and avoids the division. With 0.375, t is 0.4
    // after 0.15 s.
    const float t = fadeTime > 0 ? std::clamp(time / fadeTime, 0.0f, 1.0f) : 1.0f;
    if (engine::Image* img = image.get()) img->color = engine::Lerp(colorFrom, colorTo, t);
    if (time < fadeTime) return;
    time = 0;
    animate = false;
    if (engine::Image* img = image.get()) img->raycastTarget = false;
    // Emptied before the call because the callback may start another fade, whose own action must
    // not be cleared afterwards.
    auto pending = std::move(action);
    action = {};
    if (pending) pending();
}

}  // namespace game
