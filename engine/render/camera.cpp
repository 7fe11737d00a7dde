/*
 * Builds the camera's matrices from its lens fields, its object's pose and the screen size, and
 * converts points between world and screen. Bad lens values are replaced or clamped when used,
 * leaving the fields as they were set. The world-to-screen calls go through view(), which keeps
 * its last matrices, while ScreenToWorldPoint works straight from the pose and field of view.
 */
#include "engine/render/camera.h"

#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/render/component_list.h"
#include "engine/ui/camera_view.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

CS_TYPE(Camera) {
    CS_FIELD(fieldOfView);
    CS_FIELD(nearClipPlane);
    CS_FIELD(farClipPlane);
    CS_FIELD(backgroundColor);
}

namespace {

// Comparing bits lets a NaN match itself, so a bad field does not force a rebuild on every call. 0
// and -0 differ, which costs only one extra rebuild.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// Both sides come back finite and at least 1, so the divisions by them below cannot hit zero.
// Without a current world the screen counts as 1 x 1.
Vec2 ScreenSize() {
    if (!World::Current()) return {1, 1};
    const Vec2 s = Input::screenSize();
    auto fix = [](float v) { return std::isfinite(v) ? std::max(v, 1.0f) : 1.0f; };
    return {fix(s.x), fix(s.y)};
}

float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

Camera::Camera() { ComponentList<Camera>::Add(this); }

Camera* Camera::main() {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    ComponentList<Camera>::ForEachActive([&](Camera& c) {
        if (!first) first = &c;
        if (!tagged && c.gameObject().CompareTag("MainCamera")) tagged = &c;
    });
    return tagged ? tagged : first;
}

float Camera::aspect() const {
    const Vec2 s = ScreenSize();
    return s.x / s.y;
}

// The cap keeps the conversion from float within the range of int.
int Camera::pixelWidth() const { return static_cast<int>(std::min(ScreenSize().x, 65535.0f)); }
int Camera::pixelHeight() const { return static_cast<int>(std::min(ScreenSize().y, 65535.0f)); }

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Forward is +z in the world but -z in GL view space: flip z after undoing the pose.
    const Mat4 unrotate = glm::mat4_cast(glm::conjugate(glm::normalize(t.rotation())));
    const Mat4 untranslate = glm::translate(Mat4(1), -t.position());
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * unrotate * untranslate;
}

Mat4 Camera::projectionMatrix() const {
    const float fov = std::clamp(FiniteOr(fieldOfView, 60), 0.01f, 179.0f);
    const float nearPlane = std::max(FiniteOr(nearClipPlane, 0.3f), 1e-4f);
    // Far must stay beyond near or the projection divides by zero: near 1 with far 0.5 gives a far
    // of 1.0011.
    const float farPlane = std::max(FiniteOr(farClipPlane, 1000), nearPlane * 1.001f + 1e-4f);
    return glm::perspective(glm::radians(fov), aspect(), nearPlane, farPlane);
}

CameraView Camera::view() const {
    const Vec2 s = ScreenSize();
    // Compared field by field: keys built on the stack and compared at once stall on
    // reading back what was just written.
    const auto& lens = lensKey_;
    // The kept flag is needed because the initial zero keys say nothing about whether a matrix has
    // been stored.
    const bool lensSame = lensKept_ && lens[0] == Bits(fieldOfView) &&
                          lens[1] == Bits(nearClipPlane) && lens[2] == Bits(farClipPlane) &&
                          lens[3] == Bits(s.x) && lens[4] == Bits(s.y);
    if (!lensSame) {
        projection_ = projectionMatrix();
        lensKey_ = {Bits(fieldOfView), Bits(nearClipPlane), Bits(farClipPlane), Bits(s.x),
                    Bits(s.y)};
        lensKept_ = true;
    }
    const Transform& t = transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    const auto& pose = poseKey_;
    const bool poseSame = poseKept_ && pose[0] == Bits(p.x) && pose[1] == Bits(p.y) &&
                          pose[2] == Bits(p.z) && pose[3] == Bits(q.w) && pose[4] == Bits(q.x) &&
                          pose[5] == Bits(q.y) && pose[6] == Bits(q.z);
    // A lens change rebuilds this too, since the product contains the projection.
    if (!lensSame || !poseSame) {
        viewProjection_ = projection_ * worldToCameraMatrix();
        poseKey_ = {Bits(p.x), Bits(p.y), Bits(p.z), Bits(q.w), Bits(q.x), Bits(q.y), Bits(q.z)};
        poseKept_ = true;
    }
    CameraView v;
    v.viewProjection = viewProjection_;
    v.viewport = {0, 0, s.x, s.y};
    return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return view().WorldToScreenPoint(world); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec2 s = ScreenSize();
    const Vec3 p = WorldToScreenPoint(world);
    // Only x and y become fractions of the screen; z stays a distance in metres.
    return {p.x / s.x, p.y / s.y, p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 s = ScreenSize();
    // This clamp has to match the one in projectionMatrix, or points would not come back to where
    // they were projected from.
    const float fov = std::clamp(FiniteOr(fieldOfView, 60), 0.01f, 179.0f);
    const float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    const Vec2 ndc = Vec2(screen.x, screen.y) / s * 2.0f - 1.0f;
    const Transform& t = transform();
    const float d = screen.z;
    // At 60 degrees halfHeight is tan 30 = 0.577, so the middle of the top edge at distance 10
    // lies 5.77 above the forward axis.
    return t.position() + t.right() * (ndc.x * d * halfHeight * aspect()) +
           t.up() * (ndc.y * d * halfHeight) + t.forward() * d;
}

}  // namespace engine
