#pragma once
// The math vocabulary shared by every module: GLM vectors and quaternions, and a colour.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

/// Quaternion from Euler angles in degrees, applied z, then x, then y (the usual game order).
Quat EulerDegrees(Vec3 degrees);
/// Euler angles in degrees (0..360) of a rotation, the inverse of EulerDegrees.
Vec3 ToEulerDegrees(Quat q);
/// Rotation whose forward (+z) looks along `forward` with `up` as the up hint.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
/// Spherical interpolation, t clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
/// Linear interpolation, t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
float Clamp01(float v);
/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

}  // namespace engine
