#pragma once
// The main camera as the interface needs it: world to screen projection as plain data. The
// renderer's camera code sets it every frame; tests and headless runs set it by hand.

#include "engine/core/math.h"

namespace engine {

struct CameraView {
    Mat4 viewProjection{1};  ///< World to clip space (OpenGL conventions).
    /// x, y, width, height in screen pixels, origin bottom-left; a zero size means the
    /// whole screen at the time of the call.
    Vec4 viewport{0, 0, 0, 0};

    /// Screen pixels in x, y; z is the clip w, positive in front of the camera. A point on
    /// the camera plane gives z = 0 and x, y at the viewport centre.
    Vec3 WorldToScreenPoint(Vec3 world) const;

    /// The main camera's view; identity until SetMain is called.
    static const CameraView& Main();
    static void SetMain(const CameraView& view);
    /// False until SetMain is called (and after ClearMain).
    static bool HasMain();
    static void ClearMain();
};

}  // namespace engine
