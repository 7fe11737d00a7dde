#pragma once
// A hint's pointer: an arrow that bobs over the hint's target while the target is on screen
// and waits at the screen's edge, inside the safe area, pointing towards it while it is not;
// either way it keeps off what is marked KeepClear (the boat).
// On a hint object under a canvas; the arrow is made as its child and catches no input. The
// target is the level's tutorial target (its sell station; once the upgrade hint shows,
// the upgrade zone's own marker leads on and the arrow hides) or, for the ship hint, the
// nearest changer station offering another ship type.
//
//   {"type": "HintPointer", "arrowSprite": "Sprites/IndicatorArrow", "size": 88}
//   {"type": "HintPointer", "leadsTo": "ShipChanger", ...}

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>
#include <string>

namespace engine {
class Object;
}  // namespace engine

namespace game {

class HintPointer : public engine::Behaviour {
public:
    enum class Leads { TutorialTarget = 0, ShipChanger = 1 };
    /// What the arrow points at. Default TutorialTarget.
    Leads leadsTo = Leads::TutorialTarget;
    /// Sprite resource of the arrow; it points along +x at angle 0.
    std::string arrowSprite;
    /// Canvas units across the arrow. Default 88.
    float size = 88;
    /// Metres above the target's origin the arrow points at. Default 6.
    float lift = 6;

    /// Places the arrow for this frame's camera (normally automatic, just before the
    /// interface lays out, once the camera has moved).
    void Refresh();
    void OnEnable();
    void OnDisable();

    /// Where the arrow goes for a target projected to `projected` (pixels, origin
    /// bottom-left; z < 0 behind the camera) on a screen whose usable part is `safe`
    /// (x, y, width, height in pixels), kept `margin` pixels inside it; `angle` gets the
    /// direction it points in, degrees counter-clockwise from +x. `onScreen` tells which.
    static engine::Vec2 Place(engine::Vec3 projected, engine::Vec4 safe, float margin, float& angle,
                              bool& onScreen);

    /// The arrow, once made.
    engine::Object* arrow() const;
    /// True when the last placement found the target on screen.
    bool targetOnScreen() const { return onScreen_; }

private:
    engine::Ref<engine::Object> arrow_;
    bool onScreen_ = false;
    uint64_t listener_ = 0;
};

}  // namespace game
