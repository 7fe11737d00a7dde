#pragma once
// Marks what floating screen pieces (station markers, edge arrows, hint lines) must not
// cover while it is active: a widget (its rectangle on screen) or a world object (a box
// around it, projected by the main camera's view).
//
//   {"type": "KeepClear"}                                   on a widget
//   {"type": "KeepClear", "center": [0, 1.5, 1], "size": [6, 4, 14]}   on a world object

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

#include <optional>
#include <vector>

namespace engine {

class CameraView;

class KeepClear : public Behaviour {
public:
    /// World objects only: the box's centre in the object's own space and its size.
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    void OnEnable();
    void OnDisable();

    /// Its rectangle on screen now, pixels, origin bottom-left; none when it cannot be
    /// placed (no camera view yet, the box behind the camera).
    std::optional<Rect> screenRect() const;

    /// The screen rectangle of a box (centre, size in the own space of `toWorld`) seen by
    /// `view`; none when any corner is behind the camera or the result is not finite.
    static std::optional<Rect> Project(const CameraView& view, const Mat4& toWorld, Vec3 center,
                                       Vec3 size);

    /// The rectangles of every active, enabled KeepClear now.
    static std::vector<Rect> Current();
};

}  // namespace engine
