#pragma once
// Sets up the interface canvas on its object for portrait phones: scale with the screen,
// matching the width on screens narrower than 0.6 (9:16, 9:19.5) and the height from 0.6 on
// (3:4 tablets).

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace game {

class CanvasModifier : public engine::Behaviour {
public:
    /// Canvas size every layout is authored for, canvas units. A fixed rule, not a field: a
    /// canvas authored at another size would scale wrongly on every phone.
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;

    void Awake() { Apply(); }
    void OnValidate() { Apply(); }
    void Apply();

    /// 0 (match width) or 1 (match height) for a screen of `aspect` = width / height: the
    /// aspect cut to one decimal, above 0.5 matches the height.
    static float MatchFor(float aspect);
};

}  // namespace game
