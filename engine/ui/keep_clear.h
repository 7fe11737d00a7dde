#pragma once
// Marks what floating screen pieces (station markers, edge arrows, hint lines) must not
// cover while it is active: a widget (its rectangle on screen) or a world object (a box
// around it, projected by the main camera's view). A widget that gives way (a notice) moves
// itself, just before the interface lays out, the least way from its authored place off the
// other widgets marked here.
//
//   {"type": "KeepClear"}                                   on a widget
//   {"type": "KeepClear", "givesWay": true}                 on a notice
//   {"type": "KeepClear", "center": [0, 1.5, 1], "size": [6, 4, 14]}   on a world object

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class CameraView;
class RectTransform;

class KeepClear : public Behaviour {
public:
    /// World objects only: the box's centre in the object's own space and its size.
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    /// Widgets only: moves off the other marked widgets each frame. Default false.
    bool givesWay = false;

    void OnEnable();
    void OnDisable();

    /// Its rectangle on screen now, pixels, origin bottom-left; none when it cannot be
    /// placed (no camera view yet, the box behind the camera).
    std::optional<Rect> screenRect() const;

    /// The screen rectangle of a box (centre, size in the own space of `toWorld`) seen by
    /// `view`; none when any corner is behind the camera or the result is not finite.
    static std::optional<Rect> Project(const CameraView& view, const Mat4& toWorld, Vec3 center,
                                       Vec3 size);

    /// The rectangles of every active, enabled KeepClear now; only widgets' when
    /// `widgetsOnly`, leaving out `except`.
    static std::vector<Rect> Current(bool widgetsOnly = false, const KeepClear* except = nullptr);

    /// Gives way now (normally automatic).
    void Refresh();

private:
    /// screenRect, given this object's RectTransform (null: a world object).
    std::optional<Rect> ScreenRectOf(const RectTransform* widget) const;

    Vec2 home_{0, 0};
    bool homeKept_ = false;
    uint64_t listener_ = 0;
};

}  // namespace engine
