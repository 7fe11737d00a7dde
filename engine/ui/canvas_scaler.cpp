/*
 * Turns the screen size and the scaler's fields into one positive, finite factor.
 * ComputeScaleFactor is a one-entry memo in front of Compute, which does the arithmetic and falls
 * back to 1 on unusable input. A new field that Compute reads must also join the remembered
 * inputs, or stale factors come back.
 */
#include "engine/ui/canvas_scaler.h"

#include "engine/core/reflect.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

CS_ENUM(CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
CS_ENUM(CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

CS_TYPE(CanvasScaler) {
    CS_FIELD(uiScaleMode);
    CS_FIELD(referenceResolution);
    CS_FIELD(screenMatchMode);
    CS_FIELD(matchWidthOrHeight);
    CS_FIELD(scaleFactor);
}

namespace {
bool Positive(float v) { return std::isfinite(v) && v > 0; }
// Comparing bits instead of values lets a NaN field match itself, so bad input is remembered too.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
}  // namespace

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    // Compared field by field: an array of the inputs built on the stack and compared at
    // once stalls on reading back what was just written.
    const auto& k = lastInput_;
    if (remembered_ && k[0] == static_cast<uint32_t>(uiScaleMode) &&
        k[1] == Bits(referenceResolution.x) && k[2] == Bits(referenceResolution.y) &&
        k[3] == static_cast<uint32_t>(screenMatchMode) && k[4] == Bits(matchWidthOrHeight) &&
        k[5] == Bits(scaleFactor) && k[6] == Bits(screen.x) && k[7] == Bits(screen.y))
        return lastFactor_;
    lastFactor_ = Compute(screen);
    lastInput_ = {static_cast<uint32_t>(uiScaleMode),
                  Bits(referenceResolution.x),
                  Bits(referenceResolution.y),
                  static_cast<uint32_t>(screenMatchMode),
                  Bits(matchWidthOrHeight),
                  Bits(scaleFactor),
                  Bits(screen.x),
                  Bits(screen.y)};
    // Until this is set, the zeroed lastInput_ must not be taken for a real set of inputs.
    remembered_ = true;
    return lastFactor_;
}

float CanvasScaler::Compute(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return Positive(scaleFactor) ? scaleFactor : 1;
    const Vec2 ref = referenceResolution;
    if (!Positive(ref.x) || !Positive(ref.y) || !Positive(screen.x) || !Positive(screen.y))
        return 1;
    const Vec2 ratio = screen / ref;
    float s = 1;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending the logarithms keeps halfway at the geometric mean of the ratios.
            const float m =
                std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0;
            // With a reference of 800 x 600 and a screen of 1600 x 600 the ratios are 2 and 1; m =
            // 0.5 gives 2^0.5, about 1.41.
            s = std::exp2(Lerp(std::log2(ratio.x), std::log2(ratio.y), m));
            break;
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the whole reference area on screen: ratios 2 and 1 give 1, a
            // canvas of 1600 x 600 units. Shrink would give 2 and 800 x 300.
            s = std::min(ratio.x, ratio.y);
            break;
        case ScreenMatchMode::Shrink:
            s = std::max(ratio.x, ratio.y);
            break;
    }
    return Positive(s) ? s : 1;
}

}  // namespace engine
