#pragma once
// Points at the enabled OffScreenTargets: an arrow at the screen edge towards each target
// off screen (or behind the camera), a box over each one on screen. Placed on an object
// with a RectTransform under a canvas (usually stretched over the screen); the arrows and
// boxes are made as its children, images that do not catch input. Every piece is drawn
// whole inside the safe area and off what is marked KeepClear (the boat, a notice). Uses
// the main camera's view (CameraView::Main) and shows nothing until one is set.
//
// It updates just before the interface lays out (UISystem::beforeLayout), after all
// LateUpdate steps, so the camera's movement this frame is seen when the camera system runs
// before the UISystem.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Object;
class OffScreenTarget;

class OffScreenIndicator : public Behaviour {
public:
    /// Arrows sit this fraction of the half-screen away from the centre (0..1). Default 0.9.
    float screenBoundOffset = 0.9f;
    std::string arrowSprite;  ///< Sprite resource; points along +x at angle 0.
    std::string boxSprite;    ///< Sprite resource of the box.
    Vec2 arrowSize{60, 60};   ///< Canvas units.
    Vec2 boxSize{100, 100};   ///< Canvas units.

    /// One indicator shown by the last refresh.
    struct Shown {
        Ref<OffScreenTarget> target;
        bool arrow = false;         ///< Arrow (off screen) or box (on screen).
        Vec2 screenPosition{0, 0};  ///< Pixels, origin bottom-left.
        float angle = 0;     ///< Arrow direction, degrees counter-clockwise from +x, (-180, 180].
        Ref<Object> object;  ///< The image object showing it.
    };
    const std::vector<Shown>& shown() const { return shown_; }

    /// Places the indicators for the current camera and targets (normally automatic).
    void Refresh();

    /// The point at `boundOffset` of the half-screen from the centre towards a projected
    /// point (x, y pixels; z < 0 behind the camera), and the direction in degrees.
    static Vec2 EdgePoint(Vec3 projected, Vec2 screenSize, float boundOffset, float& angle);

    /// Where a piece of `size` pixels turned by `angle` degrees, wanted at `at`, is drawn:
    /// wholly inside `safe` and off the `keepOut` rectangles where there is room.
    static Vec2 Fit(Vec2 at, Vec2 size, float angle, const Rect& safe,
                    std::span<const Rect> keepOut);

    void OnEnable();
    void OnDisable();

private:
    Object* Take(bool arrow, size_t& used);
    void HideFrom(bool arrow, size_t used);

    std::vector<Ref<Object>> arrows_, boxes_;
    std::vector<Shown> shown_;
    uint64_t listener_ = 0;
};

}  // namespace engine
