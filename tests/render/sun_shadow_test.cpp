// Which frames draw a shadow map, and the sun's view that must hold what the camera sees.

#include "engine/render/sun_shadow.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace engine {
namespace {

// Auto goes by the renderer string: software rasterisers such as llvmpipe and SwiftShader get no
// map. Map and Blobs override the string, so llvmpipe does get a map under Map and a hardware GPU
// gets none under Blobs.
TEST(SunShadowTest, ShadowMapOnlyWhereTheModeAndTheGpuAllow) {
    struct Case {
        ShadowMode mode;
        std::string_view renderer;
        bool map;
    };
    const Case cases[] = {
        {ShadowMode::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
        {ShadowMode::Auto, "NVIDIA GeForce GTX 1060/PCIe/SSE2", true},
        {ShadowMode::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {ShadowMode::Auto,
         "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", false},
        {ShadowMode::Map, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {ShadowMode::Blobs, "NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WantsShadowMap(c.mode, c.renderer), c.map) << c.renderer;
}

// The level camera: 60 degrees, portrait, high above the water looking down and ahead.
glm::mat4 LevelCamera(glm::vec3 at) {
    const glm::mat4 projection =
        glm::perspective(glm::radians(60.0f), 450.0f / 800.0f, 1.0f, 600.0f);
    // The eye is 38 up and 22 back, so the view points about 60 degrees below the horizon and its
    // top edge, 30 degrees higher, still meets the ground. Up is +z because the camera looks
    // mostly down y.
    const glm::mat4 view = glm::lookAt(at + glm::vec3(0, 38, -22), at, glm::vec3(0, 0, 1));
    return projection * view;
}

// The divide by w lets this work both ways: a sun matrix takes world points to NDC, an inverted
// camera takes NDC points back to the world.
glm::vec3 Project(const glm::mat4& m, glm::vec3 p) {
    const glm::vec4 c = m * glm::vec4(p, 1);
    return glm::vec3(c) / c.w;
}

bool Inside(glm::vec3 ndc) {
    return std::abs(ndc.x) <= 1 && std::abs(ndc.y) <= 1 && std::abs(ndc.z) <= 1;
}

TEST(SunShadowTest, TheMapHoldsEverySeenGroundPointAndWhatStandsBetweenItAndTheSun) {
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, -1.0f, -0.45f));
    const glm::mat4 camera = LevelCamera({10, 0, 40});
    const glm::mat4 inverse = glm::inverse(camera);
    SunShadowReach reach;
    // A zero matrix projects to 0/0, and NaN fails Inside, so a fit that returned true without
    // writing its result would be caught.
    glm::mat4 sun(0);
    ASSERT_TRUE(FitSunShadow(camera, light, reach, sun));
    int seen = 0;
    for (float x = -1; x <= 1.001f; x += 0.25f) {
        for (float y = -1; y <= 1.001f; y += 0.25f) {
            // The ground point under this pixel, and a caster 20 m up on its way to the sun.
            const glm::vec3 near = Project(inverse, {x, y, -1}), far = Project(inverse, {x, y, 1});
            // Solves near.y + t * (far.y - near.y) = groundHeight: from 37 down to -263 with the
            // ground at 0, t is 37 / 300, about 0.12. Outside 0 to 1 the ground lies before the
            // near plane or past the far one.
            const float t = (reach.groundHeight - near.y) / (far.y - near.y);
            if (t < 0 || t > 1) continue;
            const glm::vec3 ground = near + (far - near) * t;
            // light.y is negative, so a step of 20 / -light.y against the light raises the point
            // by 20; with light.y about -0.87 the step is about 23 long.
            const glm::vec3 caster = ground - light * (20 / -light.y);
            EXPECT_TRUE(Inside(Project(sun, ground))) << x << "," << y;
            EXPECT_TRUE(Inside(Project(sun, caster))) << x << "," << y;
            // The caster lies nearer the sun, so it is the one the map keeps.
            EXPECT_LT(Project(sun, caster).z, Project(sun, ground).z);
            ++seen;
        }
    }
    // The grid casts 9 x 9 = 81 rays, and over half must reach the ground, so the skip above
    // cannot leave the test empty.
    EXPECT_GT(seen, 40);
}

TEST(SunShadowTest, APanMovesTheMapByWholeTexels) {
    const glm::vec3 light(-0.35f, -1.0f, -0.45f);
    SunShadowReach reach;
    glm::mat4 a(0), b(0);
    ASSERT_TRUE(FitSunShadow(LevelCamera({0, 0, 0}), light, reach, a));
    ASSERT_TRUE(FitSunShadow(LevelCamera({0.37f, 0, 2.9f}), light, reach, b));
    // A fixed world point lands on the same place within its texel in both maps.
    const glm::vec3 p{3, 0, 12};
    const glm::vec2 ta = (glm::vec2(Project(a, p)) * 0.5f + 0.5f) * float(reach.resolution);
    const glm::vec2 tb = (glm::vec2(Project(b, p)) * 0.5f + 0.5f) * float(reach.resolution);
    // A shift by whole texels leaves the fraction alone: 700.3 and 688.3 both give 0.3. The last
    // check then rules out a map that ignored the pan.
    const glm::vec2 fa = ta - glm::floor(ta), fb = tb - glm::floor(tb);
    EXPECT_NEAR(fa.x, fb.x, 0.02f);
    EXPECT_NEAR(fa.y, fb.y, 0.02f);
    EXPECT_NE(ta, tb);
}

TEST(SunShadowTest, NoMapForASunAtTheHorizonOrANonsenseCamera) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SunShadowReach reach;
    const glm::mat4 untouched(7);
    struct Case {
        const char* what;
        glm::mat4 camera;
        glm::vec3 light;
    };
    // The light vector points away from the sun, so a positive y means a sun below the horizon;
    // (1, -0.01, 0) comes from only about 0.6 degrees above it and is refused too.
    const Case cases[] = {
        {"sun below the horizon", LevelCamera({0, 0, 0}), {0.2f, 0.5f, 0}},
        {"sun at the horizon", LevelCamera({0, 0, 0}), {1, -0.01f, 0}},
        {"no direction", LevelCamera({0, 0, 0}), {0, 0, 0}},
        {"NaN direction", LevelCamera({0, 0, 0}), {nan, -1, 0}},
        {"NaN camera", glm::mat4(nan), {0, -1, 0}},
        {"flat camera", glm::mat4(0), {0, -1, 0}},
    };
    for (const Case& c : cases) {
        // A refused fit must not write its output, so every case starts from a fresh copy of a
        // recognisable matrix.
        glm::mat4 out = untouched;
        EXPECT_FALSE(FitSunShadow(c.camera, c.light, reach, out)) << c.what;
        EXPECT_EQ(out, untouched) << c.what;
    }
}

}  // namespace
}  // namespace engine
