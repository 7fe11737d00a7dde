#include "engine/render/sun_shadow.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Case-blind: drivers spell their names as they like.
bool Contains(std::string_view text, std::string_view word) {
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), same) != text.end();
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        if (!Finite(glm::vec3(m[c])) || !std::isfinite(m[c][3])) return false;
    return true;
}

// Where the view ray through a corner of the screen meets the plane y = height: on the
// segment from the near to the far plane, capped at `maxDistance` from the near point.
glm::vec3 RayAtHeight(glm::vec3 near, glm::vec3 far, float height, float maxDistance) {
    const glm::vec3 d = far - near;
    const float len = glm::length(d);
    const float cap = len > 1e-6f ? std::min(1.0f, maxDistance / len) : 0.0f;
    float t = cap;
    if (std::abs(d.y) > 1e-6f) t = std::clamp((height - near.y) / d.y, 0.0f, cap);
    return near + d * t;
}

}  // namespace

bool WantsShadowMap(ShadowMode mode, std::string_view renderer) {
    if (mode == ShadowMode::Map) return true;
    if (mode == ShadowMode::Blobs) return false;
    static constexpr std::array<std::string_view, 5> kSoftware = {
        "llvmpipe", "softpipe", "swiftshader", "swrast", "software"};
    for (std::string_view word : kSoftware)
        if (Contains(renderer, word)) return false;
    return true;
}

bool FitSunShadow(const glm::mat4& viewProj, glm::vec3 lightDirection, const SunShadowReach& reach,
                  glm::mat4& out) {
    if (!Finite(viewProj) || !Finite(lightDirection)) return false;
    const float length = glm::length(lightDirection);
    if (!(length > 1e-6f)) return false;
    const glm::vec3 toLight = -lightDirection / length;
    // A sun near the horizon throws shadows longer than any map holds.
    if (toLight.y < 0.1f) return false;
    const float det = glm::determinant(viewProj);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    const glm::mat4 toWorld = glm::inverse(viewProj);
    const auto Unproject = [&](float x, float y, float z) {
        const glm::vec4 p = toWorld * glm::vec4(x, y, z, 1);
        return std::abs(p.w) > 1e-9f ? glm::vec3(p) / p.w : glm::vec3(0);
    };
    // The sun looks along -toLight; any up that is not parallel to it will do.
    const glm::vec3 up = std::abs(toLight.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::mat4 sunView = glm::lookAt(glm::vec3(0), -toLight, up);
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            const glm::vec3 near = Unproject(x, y, -1), far = Unproject(x, y, 1);
            for (float h : {reach.groundHeight, reach.receiverHeight}) {
                const glm::vec3 p =
                    glm::vec3(sunView * glm::vec4(RayAtHeight(near, far, h, reach.maxDistance), 1));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
    }
    if (!Finite(lo) || !Finite(hi)) return false;
    // The sun's view looks down -z: casters above the receivers lie towards +z.
    hi.z += std::max(reach.casterHeight - reach.groundHeight, 0.0f) / toLight.y + 1;
    lo.z -= 1;
    // A square box whose side only takes a few sizes and whose corner moves in whole
    // texels: the same world point then stays on the same texel while the camera pans.
    const int texels = std::max(reach.resolution, 16);
    float side = std::max(hi.x - lo.x, hi.y - lo.y);
    side = std::exp2(std::ceil(std::log2(std::max(side, 1.0f)) * 4) / 4);
    const float texel = side / static_cast<float>(texels);
    const glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    const glm::vec2 corner = glm::floor((centre - side * 0.5f) / texel) * texel;
    const glm::mat4 box =
        glm::ortho(corner.x, corner.x + side, corner.y, corner.y + side, -hi.z, -lo.z);
    const glm::mat4 result = box * sunView;
    if (!Finite(result)) return false;
    out = result;
    return true;
}

}  // namespace engine
