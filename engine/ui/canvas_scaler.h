#pragma once
// Scales a root canvas with the screen: canvas units stay pixels of a reference resolution,
// blended between matching the width and matching the height in log space so that halfway
// means the geometric mean of the two ratios.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

#include <array>
#include <cstdint>

namespace engine {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// Canvas size the layout is authored for, pixels; default 800 x 600.
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, in between blends; clamped to 0..1.
    float matchWidthOrHeight = 0;
    /// The factor of ConstantPixelSize; default 1.
    float scaleFactor = 1;

    /// Canvas units to pixels for a screen of this size; 1 when any size is not positive.
    float ComputeScaleFactor(Vec2 screenSize) const;

private:
    float Compute(Vec2 screenSize) const;
    // The interface asks many times a frame with the same screen and fields: the last answer
    // is kept with the bits of everything it came from.
    mutable std::array<uint32_t, 8> lastInput_{};
    mutable float lastFactor_ = 0;
    mutable bool remembered_ = false;
};

}  // namespace engine
