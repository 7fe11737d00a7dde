#pragma once
// The placement of an interface widget inside its parent's rectangle: anchors, pivot, size
// and position, in canvas units (pixels at the canvas scaler's reference resolution).
//
// The rectangle is worked out from the parent rectangle on demand; the root canvas's
// rectangle is the screen divided by its scale factor. The object's Transform adds its local
// scale (x, y) and rotation about z around the pivot; its position is not used: move
// widgets with anchoredPosition. An object without a RectTransform inside a canvas takes
// its parent's rectangle unchanged.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
namespace ui_detail {
struct RectFrame;
}

class RectTransform : public Behaviour {
public:
    /// Lower-left anchor as a fraction of the parent rectangle; default (0.5, 0.5).
    Vec2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor as a fraction of the parent rectangle; default (0.5, 0.5).
    Vec2 anchorMax{0.5f, 0.5f};
    /// Point the widget is placed, scaled and rotated by, as a fraction of its own size.
    Vec2 pivot{0.5f, 0.5f};
    /// Size beyond the distance between the anchors, canvas units; default 100 x 100.
    Vec2 sizeDelta{100, 100};
    /// Pivot position relative to the anchor reference point, canvas units.
    Vec2 anchoredPosition{0, 0};

    /// Lower-left corner relative to the lower-left anchor.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);

    /// The rectangle in its own space (origin at the pivot), canvas units.
    Rect rect() const;
    /// Axis-aligned bounds of the rectangle on screen, pixels, origin bottom-left.
    Rect screenRect() const;
    /// screenRect of a widget whose frame (engine/ui's own) is already worked out.
    static Rect ScreenBounds(const ui_detail::RectFrame& frame);
    /// Corners on screen in pixels: lower-left, upper-left, upper-right, lower-right.
    void GetScreenCorners(Vec2 (&corners)[4]) const;
    /// A point of the own space (origin at the pivot) in screen pixels.
    Vec2 LocalToScreen(Vec2 local) const;
    /// A screen point in the own space; false when the widget is scaled to nothing.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;

    /// The rectangle and the ways to and from the screen as they are now, for mapping many
    /// points while nothing above the widget moves (each single ask places it again).
    struct ScreenMapping {
        Rect rect;  ///< As rect().
        /// As ScreenToLocal at the time the mapping was taken.
        bool ScreenToLocal(Vec2 screen, Vec2& local) const;
        /// As LocalToScreen at the time the mapping was taken.
        Vec2 LocalToScreen(Vec2 local) const;

    private:
        friend class RectTransform;
        bool invertible_ = false;
        Vec2 x_{1, 0}, y_{0, 1}, origin_{0, 0};                          // screen to local
        Vec2 toScreenX_{1, 0}, toScreenY_{0, 1}, toScreenOrigin_{0, 0};  // local to screen
    };
    ScreenMapping screenMapping() const;
    /// The outermost canvas above (or on) this object, or null.
    Canvas* rootCanvas() const;
};

}  // namespace engine
