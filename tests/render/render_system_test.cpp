// The render system draws a small authored scene through the main camera into a hidden
// window; pixels are checked where the camera projects each object.
// Needs a display: run under xvfb-run; skipped when there is none.
#include "engine/render/render_system.h"

#include "engine/core/object.h"
#include "engine/kits/scene_systems.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/font_shaper.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kSize = 128;

// Seen from 5 m in front, on blue: a red box to the right with a yellow outline, a green box
// above, a lit white box in the middle, a magenta particle to the left and, below, a cyan
// box widened threefold by a blend shape.
const char* kScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -5],
     "components": [{"type": "Camera", "backgroundColor": [0, 0, 1, 1]}]},
    {"name": "Right", "position": [1.5, 0, 0], "components": [
        {"type": "MeshRenderer", "color": [1, 0, 0, 1], "unlit": true},
        {"type": "Highlight", "outlineColor": [1, 1, 0, 1], "outlineWidth": 4}]},
    {"name": "Top", "position": [0, 1.5, 0], "components": [
        {"type": "MeshRenderer", "color": [0, 1, 0, 1], "unlit": true}]},
    {"name": "Lit", "components": [{"type": "MeshRenderer"}]},
    {"name": "Spark", "position": [-1.5, 0, 0], "components": [{"type": "ParticleSystem",
        "rateOverTime": 0, "burstCount": 1, "startLifetime": 100, "startSpeed": 0,
        "startSize": 0.6, "shapeRadius": 0, "fadeOut": false, "startColor": [1, 0, 1, 1]}]},
    {"name": "Wide", "position": [0, -1.5, 0], "components": [{"type": "SkinnedMeshRenderer",
        "color": [0, 1, 1, 1], "unlit": true, "blendShapes": [{"scale": [3, 1, 1]}],
        "blendShapeWeights": [100]}]}
]})";

struct Rgb {
    int r, g, b;
};

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
        engine::WindowDesc desc;
        desc.width = desc.height = kSize;
        desc.hidden = true;
        desc.resizable = false;
        ASSERT_TRUE(window_.Open(desc));
        ASSERT_TRUE(renderer_.Init());
        // Light straight from the camera: front faces lit 0.7, back faces only ambient 0.2.
        renderer_.SetLight({{0, 0, 1}, {0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}});
        w_ = std::make_unique<testing_support::TestWorld>();
        w_->world().input().screenSize = {kSize, kSize};
        engine::AddSceneSystems(w_->world());
        w_->world().AddSystem<engine::RenderSystem>(renderer_);
    }
    void TearDown() override {
        w_.reset();
        engine::CameraView::ClearMain();
        engine::SetTextShaper(nullptr);
        renderer_.Shutdown();
        window_.Close();
    }
    void Draw(const char* scene) {
        ASSERT_TRUE(w_->Load(scene)) << w_->log().front();
        Step();
    }
    void Step() {
        w_->Step(1);
        pixels_ = renderer_.ReadPixels();
        ASSERT_EQ(pixels_.size(), static_cast<size_t>(kSize * kSize * 4));
        window_.Swap();
    }
    // The pixel at screen pixel (x, y), origin bottom-left.
    Rgb Pixel(int x, int y) const {
        const uint8_t* p = &pixels_[static_cast<size_t>(((kSize - 1 - y) * kSize + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // The pixel where the main camera sees a world point, offset by (dx, dy) pixels.
    Rgb At(engine::Vec3 world, int dx = 0, int dy = 0) const {
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(s.x) + dx, 0, kSize - 1);
        const int y = std::clamp(static_cast<int>(s.y) + dy, 0, kSize - 1);
        return Pixel(x, y);
    }
    static ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 4) {
        if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
            std::abs(got.b - want.b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "got (" << got.r << "," << got.g << "," << got.b << "), want (" << want.r << ","
               << want.g << "," << want.b << ")";
    }

    engine::Window window_;
    engine::Renderer renderer_;
    std::unique_ptr<testing_support::TestWorld> w_;
    std::vector<uint8_t> pixels_;
};

TEST_F(RenderSystemTest, DrawsRenderersParticlesOutlinesAndBlendShapesWhereTheCameraSeesThem) {
    Draw(kScene);
    const Rgb blue{0, 0, 255}, red{255, 0, 0}, yellow{255, 255, 0};
    EXPECT_TRUE(Near(At({1.5f, 0, -0.5f}), red)) << "+x is on the right of the screen";
    EXPECT_TRUE(Near(At({-1.5f, 0, -0.3f}), {255, 0, 255})) << "the particle";
    EXPECT_TRUE(Near(At({0, 1.5f, -0.5f}), {0, 255, 0}));
    EXPECT_TRUE(Near(At({0, 0, -0.5f}), {178, 178, 178})) << "the lit front face, not the back";
    EXPECT_TRUE(Near(At({1.2f, -1.5f, -0.5f}), {0, 255, 255})) << "widened by its blend shape";
    EXPECT_TRUE(Near(At({2.7f, -1.5f, -0.5f}), blue));
    // The outline hugs the red box's right edge.
    EXPECT_TRUE(Near(At({2.0f, 0, -0.5f}, 2), yellow));
    EXPECT_TRUE(Near(At({2.0f, 0, -0.5f}, 12), blue));

    const engine::RenderStats stats = renderer_.LastFrameStats();
    EXPECT_EQ(stats.instances, 5);
    EXPECT_LE(stats.drawCalls, 8);

    // Hidden objects leave the frame; the meshes stay uploaded.
    const int uploaded = w_->world().GetSystem<engine::RenderSystem>()->uploadedMeshCount();
    w_->Find("Right")->SetActive(false);
    Step();
    EXPECT_TRUE(Near(At({1.5f, 0, -0.5f}), blue));
    EXPECT_EQ(w_->world().GetSystem<engine::RenderSystem>()->uploadedMeshCount(), uploaded);
}

// Looking straight down on water: a floating crate with a blob shadow and foam, and open
// water to the side.
const char* kShadowScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 12, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "backgroundColor": [1, 0, 1, 1]}]},
    {"name": "Water", "position": [0, -0.45, 0], "components": [{"type": "MeshRenderer",
        "size": [40, 0.2, 40], "color": [0.13, 0.47, 0.76, 1], "style": "water"}]},
    {"name": "Crate", "position": [0, 0.2, 0], "components": [
        {"type": "BlobShadow", "size": [4, 4], "castHeight": 0, "foam": true}],
     "children": [{"name": "Body", "position": [0, 0.3, 0], "components": [
        {"type": "MeshRenderer", "size": [0.5, 0.5, 0.5], "color": [0.9, 0.3, 0.3, 1]}]}]}
]})";

int Brightness(Rgb c) { return c.r + c.g + c.b; }

TEST_F(RenderSystemTest, ScreenshotBlobShadowIsDarkerThanTheWaterBesideIt) {
    renderer_.SetLight({});
    Draw(kShadowScene);
    // Beside the crate, inside the spot but outside the body, against open water.
    const Rgb shadow = At({1.0f, -0.3f, 0});
    const Rgb water = At({7.0f, -0.3f, 0});
    EXPECT_LT(Brightness(shadow) + 40, Brightness(water))
        << "shadow (" << shadow.r << "," << shadow.g << "," << shadow.b << ") water ("
        << water.r << "," << water.g << "," << water.b << ")";
    EXPECT_GT(water.b, water.r) << "the water still reads blue";
    // Hidden with its object, the spot goes too.
    w_->Find("Crate")->SetActive(false);
    Step();
    EXPECT_LT(std::abs(Brightness(At({1.0f, -0.3f, 0})) - Brightness(water)), 40);
}

// Looking straight down on blue: one large opaque particle drawn as a soft round spot.
const char* kSoftParticleScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 12, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "backgroundColor": [0, 0, 1, 1]}]},
    {"name": "Foam", "components": [{"type": "ParticleSystem", "rateOverTime": 0,
        "burstCount": 1, "startLifetime": 100, "startSpeed": 0, "startSize": 4,
        "shapeRadius": 0, "fadeOut": false, "startColor": [1, 0, 1, 1],
        "particleMesh": "quad", "particleStyle": "softDisc"}]}
]})";

TEST_F(RenderSystemTest, ScreenshotSoftParticleIsRoundEvenWhenOpaque) {
    Draw(kSoftParticleScene);
    EXPECT_TRUE(Near(At({0, 0, 0}), {255, 0, 255}, 12)) << "full colour in the middle";
    // The quad's corners fade to nothing, so the spot is round rather than square.
    for (const float x : {-1.8f, 1.8f}) {
        for (const float z : {-1.8f, 1.8f}) {
            EXPECT_TRUE(Near(At({x, 0, z}), {0, 0, 255}, 12)) << x << "," << z;
        }
    }
}

// Over the 3D frame: an orange image in the lower-left corner and a white "W" at the top.
const char* kInterface = R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [30, 20],
            "anchoredPosition": [4, 4]}, {"type": "Image", "color": [1, 0.5, 0, 1]}]},
        {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [60, 60],
            "anchoredPosition": [60, 60]}, {"type": "Text", "text": "W", "fontSize": 48,
            "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]}]})";

TEST_F(RenderSystemTest, DrawsTheInterfaceOnTopWithTextFromItsFontAtlas) {
    engine::SetTextShaper(std::make_unique<engine::FontShaper>());
    Draw(kInterface);
    EXPECT_TRUE(Near(Pixel(10, 10), {255, 128, 0}));
    EXPECT_TRUE(Near(Pixel(40, 10), {0, 0, 0}));
    int white = 0, black = 0;
    for (int y = 60; y < 120; ++y) {
        for (int x = 60; x < 120; ++x) {
            const Rgb p = Pixel(x, y);
            white += Near(p, {255, 255, 255}, 8) ? 1 : 0;
            black += Near(p, {0, 0, 0}, 8) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 100) << "the glyph's strokes";
    EXPECT_GT(black, 600) << "around and inside the glyph";
}

}  // namespace
