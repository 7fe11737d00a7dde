/*
 * Blends an image's colour from transparent black to its authored colour each time the object is
 * enabled. Awake must read the authored colour before OnEnable overwrites it; LateUpdate then
 * advances the blend on unscaled time, so it also runs while the game is paused.
 */
#include "game/ui/image_fade_in.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/framework/sa.h"

#include <algorithm>
#include <cmath>

namespace game {

CS_TYPE(ImageFadeIn) {}

float ImageFadeIn::FadeTime() {
    return SA::State().settings ? SA::State().settings->otherSettings.imageFadeInTime
                        : SettingsData::OtherSettings{}.imageFadeInTime;
}

void ImageFadeIn::Awake() {
    _image = GetComponent<engine::Image>();
    if (engine::Image* i = _image.get()) _imageColor = i->color;
    _startColor = {0, 0, 0, 0};
}

void ImageFadeIn::OnEnable() {
    if (engine::Image* i = _image.get()) i->color = _startColor;
    _animate = true;
}

void ImageFadeIn::LateUpdate() {
    if (!_animate) return;
    _time += engine::Time::unscaledDeltaTime();
    // Read anew each frame. With a fade time of 0.5, an elapsed 0.25 gives a half blend.
    const float fade = FadeTime();
    // A zero or broken fade time shows the image at once.
    const float t = std::isfinite(fade) && fade > 0 ? std::clamp(_time / fade, 0.0f, 1.0f) : 1.0f;
    if (engine::Image* i = _image.get()) i->color = engine::Lerp(_startColor, _imageColor, t);
    // The negated comparison also ends the fade when the fade time is not a number.
    if (!(_time <= fade)) _animate = false;
}

void ImageFadeIn::OnDisable() {
    if (engine::Image* i = _image.get()) i->color = _startColor;
    // Cleared here because OnEnable does not reset it; otherwise the next showing would start part
    // way through.
    _time = 0;
}

}  // namespace game
