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
}  // namespace

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    const std::array<uint32_t, 8> input{static_cast<uint32_t>(uiScaleMode),
                                        std::bit_cast<uint32_t>(referenceResolution.x),
                                        std::bit_cast<uint32_t>(referenceResolution.y),
                                        static_cast<uint32_t>(screenMatchMode),
                                        std::bit_cast<uint32_t>(matchWidthOrHeight),
                                        std::bit_cast<uint32_t>(scaleFactor),
                                        std::bit_cast<uint32_t>(screen.x),
                                        std::bit_cast<uint32_t>(screen.y)};
    if (remembered_ && input == lastInput_) return lastFactor_;
    lastFactor_ = Compute(screen);
    lastInput_ = input;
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
            s = std::exp2(Lerp(std::log2(ratio.x), std::log2(ratio.y), m));
            break;
        }
        case ScreenMatchMode::Expand:
            s = std::min(ratio.x, ratio.y);
            break;
        case ScreenMatchMode::Shrink:
            s = std::max(ratio.x, ratio.y);
            break;
    }
    return Positive(s) ? s : 1;
}

}  // namespace engine
