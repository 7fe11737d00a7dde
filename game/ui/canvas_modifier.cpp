/*
 * Points the canvas at the main camera and sets up its scaler, skipping each step whose component
 * or camera is absent.
 */
#include "game/ui/canvas_modifier.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace game {

float CanvasModifier::MatchFor(float aspect) {
    if (!std::isfinite(aspect)) return 0;
    // In double: 0.6 must cut to 0.6, not to 0.5.
    const double cut = std::floor(static_cast<double>(aspect) * 10.0 + 1e-6) / 10.0;
    // 9:16 is 0.5625, cut to exactly 0.5, so the strict comparison gives 0; 3:4 is 0.75, cut to
    // 0.7, which gives 1.
    return cut > 0.5 ? 1.0f : 0.0f;
}

void CanvasModifier::Apply() {
    engine::Camera* cam = engine::Camera::main();
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>(); canvas && cam)
        canvas->worldCamera = &cam->gameObject();
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->referenceResolution = engine::Vec2(kReferenceWidth, kReferenceHeight);
    // Without a camera the aspect is unknown, and the scaler keeps the match value it had.
    if (cam) scaler->matchWidthOrHeight = MatchFor(cam->aspect());
}

CS_TYPE(CanvasModifier) {
    r.Method("OnValidate", &CanvasModifier::OnValidate);
}

}  // namespace game
