#pragma once
// A perspective camera on a scene object. It looks along its object's forward (+z) with +x
// to the right and +y up on screen. Its aspect ratio is the screen's (the current world's
// input state), so projections work the same in headless runs and tests.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

#include <array>
#include <cstdint>

namespace engine {

struct CameraView;

class Camera : public Behaviour {
public:
    Camera();

    /// Vertical field of view in degrees; used clamped to 0.01..179. Default 60.
    float fieldOfView = 60;
    /// Near and far clip distances in metres; far is kept beyond near. Default 0.3 / 1000.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// Clear colour of the frame. Default a dull blue.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    /// The camera the game sees through: the first enabled camera on an active object
    /// tagged "MainCamera", else the first enabled camera on an active object; null if none.
    static Camera* main();

    /// Screen width / height in pixels (at least 1 pixel each way).
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    /// World to view space (OpenGL conventions: the camera looks down -z). Scale of the
    /// camera's object is ignored.
    Mat4 worldToCameraMatrix() const;
    /// View to clip space from fieldOfView, aspect and the clip planes.
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    /// The projection and whole-screen viewport as plain data for the interface.
    CameraView view() const;

    /// Screen pixels (origin bottom-left) in x, y; z is the distance in metres in front of
    /// the camera along its forward, negative behind it (x, y are then mirrored, as the
    /// projection gives them). A point on the camera plane gives the screen centre.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The same in 0..1 across the screen.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    /// Inverse of WorldToScreenPoint: screen pixels in x, y and a distance z in front.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

private:
    // view() is asked every frame and the camera often stands still: the last projection and
    // view-projection are kept with the exact bits of what they came from.
    mutable std::array<uint32_t, 5> lensKey_{};
    mutable std::array<uint32_t, 7> poseKey_{};
    mutable Mat4 projection_{1};
    mutable Mat4 viewProjection_{1};
    mutable bool lensKept_ = false;
    mutable bool poseKept_ = false;
};

}  // namespace engine
