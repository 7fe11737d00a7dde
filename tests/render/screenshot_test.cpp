// Draws small known scenes into a hidden window's off-screen target and checks pixels.
// Needs a display: run under xvfb-run; skipped when there is none.

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_scenes.h"
#include "engine/ui/font.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// SDL's video start-up leaves one allocation inside libdbus; it is not ours to fix.

namespace engine {
namespace {

constexpr int kSize = 128;

struct Rgb {
    int r, g, b;
};

// One hidden window for the whole process, never closed: closing a Mesa context and SDL's
// video leaves driver allocations that the leak checker reports without a usable stack.
struct GlContext {
    Window window;
    bool ok = false;
};

GlContext& SharedContext() {
    static GlContext* context = [] {
        auto* c = new GlContext();
        WindowDesc desc;
        desc.title = "screenshot test";
        desc.width = desc.height = kSize;
        desc.hidden = true;
        desc.resizable = false;
        c->ok = c->window.Open(desc);
        return c;
    }();
    return *context;
}

/// A 0.8 m square lying in local x/z, drawn from both sides.
MeshData TwoSidedSquare() {
    MeshData square;
    square.positions = {{-0.4f, 0, -0.4f}, {0.4f, 0, -0.4f}, {0.4f, 0, 0.4f}, {-0.4f, 0, 0.4f}};
    square.normals.assign(4, {0, 1, 0});
    square.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    return square;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display; run under xvfb-run";
        ASSERT_TRUE(SharedContext().ok);
        ASSERT_TRUE(renderer_.Init());
        scene_ = BuildMarkerScene(renderer_, 1.0f);
        ASSERT_TRUE(renderer_.IsValid(scene_.box));
    }
    void TearDown() override { renderer_.Shutdown(); }

    // Finishes the frame and returns the pixel at (x, y), y from the top of the image.
    void Capture() {
        renderer_.EndFrame();
        pixels_ = renderer_.ReadPixels();
        ASSERT_EQ(pixels_.size(), static_cast<std::size_t>(kSize * kSize * 4));
        SharedContext().window.Swap();
    }
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * kSize + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    static ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 3) {
        if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
            std::abs(got.b - want.b) <= tolerance) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "got (" << got.r << "," << got.g << "," << got.b << "), want (" << want.r << ","
               << want.g << "," << want.b << ")";
    }
    glm::vec2 Project(glm::vec3 world) const {
        glm::vec4 clip = scene_.projection * scene_.view * glm::vec4(world, 1);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * kSize, (0.5f - ndc.y * 0.5f) * kSize};
    }

    Renderer renderer_;
    MarkerScene scene_;
    std::vector<std::uint8_t> pixels_;
};

const Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kYellow{255, 255, 0};

TEST_F(ScreenshotTest, MarkerSceneWithOutlineAndPng) {
    DrawEffects outline;
    outline.outline = true;
    outline.outlineColour = {1, 1, 0, 1};
    outline.outlineWidth = 6;
    DrawMarkerScene(renderer_, scene_, kSize, kSize, outline);
    Capture();
    EXPECT_TRUE(Near(At(kSize - 3, kSize - 3), kBlue));
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), kRed));
    EXPECT_TRUE(Near(At(3, 3), kGreen)) << "2D origin or read-back rows flipped";
    EXPECT_TRUE(Near(At(3, kSize - 3), kBlue));
    // The box's left edge; the outline lies just outside it, and not far beyond.
    int edge = static_cast<int>(Project({-0.5f, 0, 0.5f}).x);
    EXPECT_TRUE(Near(At(edge + 2, kSize / 2), kRed));
    EXPECT_TRUE(Near(At(edge - 2, kSize / 2), kYellow));
    EXPECT_TRUE(Near(At(edge - 10, kSize / 2), kBlue));

    RenderStats stats = renderer_.LastFrameStats();
    EXPECT_EQ(stats.drawCalls, 3);  // box, outline, overlay
    EXPECT_EQ(stats.triangles, 12 + 12 + 2);
    EXPECT_EQ(stats.instances, 1);

    std::string path = ::testing::TempDir() + "canalsweep_marker.png";
    ASSERT_TRUE(SavePng(path, kSize, kSize, pixels_));
    std::ifstream png(path, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::remove(path.c_str());
    Log::SetStderr(false);
    EXPECT_FALSE(SavePng(path, kSize, kSize, std::span(pixels_).first(100)));
    EXPECT_FALSE(SavePng("/no/such/dir/x.png", kSize, kSize, pixels_));
    Log::SetStderr(true);
}

TEST_F(ScreenshotTest, TransparentDrawsBackToFrontAfterOpaque) {
    // Submitted near first: the renderer must still draw the far one first.
    renderer_.BeginFrame(kSize, kSize, {0, 0, 1, 1});
    renderer_.SetCamera(scene_.view, scene_.projection, scene_.eye);
    glm::mat4 nearBox = glm::translate(glm::mat4(1), {0, 0, 1});
    renderer_.Submit(scene_.box, {{0, 1, 0, 0.5f}, true}, nearBox);
    renderer_.Submit(scene_.box, {{1, 0, 0, 0.5f}, true}, glm::mat4(1));
    // An opaque box behind both, submitted last, must not cover them.
    glm::mat4 farBox = glm::scale(glm::translate(glm::mat4(1), {0, 0, -3}), glm::vec3(4));
    renderer_.Submit(scene_.box, {{1, 1, 1, 1}, true}, farBox);
    renderer_.DrawWorld();
    // A half-transparent 2D quad over the clear colour.
    renderer_.SubmitQuad({{kSize - 16.0f, 0}, {kSize, 16.0f}}, {{0, 0}, {1, 1}}, {},
                         {1, 1, 1, 0.5f});
    Capture();
    // White, then red at 1/2 gives (1, .5, .5), then green at 1/2 (.5, .75, .25); the wrong
    // order would give (.75, .5, .25).
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), {128, 191, 64}));
    EXPECT_TRUE(Near(At(kSize - 3, kSize - 3), {128, 128, 255}));
    EXPECT_EQ(renderer_.LastFrameStats().instances, 3);
}

TEST_F(ScreenshotTest, BlendShapeWeightsArePerInstance) {
    // A square parked off-screen; target 0 brings it to the centre, target 1 to the right.
    MeshData square;
    square.positions = {{-0.2f, -0.2f, 0}, {0.2f, -0.2f, 0}, {0.2f, 0.2f, 0}, {-0.2f, 0.2f, 0}};
    square.normals.assign(4, {0, 0, 1});
    square.indices = {0, 1, 2, 0, 2, 3};
    for (glm::vec3& p : square.positions) p.x -= 5;
    MeshBuilder::AddMorphTarget(square, "centre", [](glm::vec3) { return glm::vec3(5, 0, 0); });
    MeshBuilder::AddMorphTarget(square, "right", [](glm::vec3) { return glm::vec3(6, 0, 0); });
    MeshId id = renderer_.Upload(square);
    ASSERT_TRUE(renderer_.IsValid(id));
    EXPECT_EQ(renderer_.MorphTargetCount(id), 2);

    const float centre[] = {100, 0}, right[] = {0, 100}, none[] = {0, 0};
    glm::vec2 rightPixel = Project({1, 0, 0});
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        renderer_.BeginFrame(kSize, kSize, {0, 0, 1, 1});
        renderer_.SetCamera(scene_.view, scene_.projection, scene_.eye);
        DrawEffects a, b;
        a.blendWeights = frame == 0 ? centre : none;
        b.blendWeights = frame == 0 ? right : none;
        renderer_.Submit(id, {{0, 1, 0, 1}, true}, glm::mat4(1), a);
        renderer_.Submit(id, {{0, 1, 0, 1}, true}, glm::mat4(1), b);
        Capture();
        Rgb want = frame == 0 ? kGreen : kBlue;
        EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), want));
        EXPECT_TRUE(Near(At(static_cast<int>(rightPixel.x), kSize / 2), want));
        EXPECT_EQ(renderer_.LastFrameStats().drawCalls, 1);
    }
}

TEST_F(ScreenshotTest, CoverageMaskHidesThePaintedHalf) {
    // A square lying in local x/z, turned to face the camera; the mask's left texel is painted.
    MeshId id = renderer_.Upload(TwoSidedSquare());
    ASSERT_TRUE(renderer_.IsValid(id));
    const std::uint8_t texels[2] = {255, 0};
    TextureId mask = renderer_.UploadTexture(2, 1, TextureFormat::Alpha8, texels);
    ASSERT_NE(mask.generation, 0u);
    const glm::mat4 world = glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(1, 0, 0));
    const glm::vec2 left = Project({-0.2f, 0, 0}), right = Project({0.2f, 0, 0});
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        if (frame == 1) {
            // Painting the other texel too hides the whole square.
            const std::uint8_t all[2] = {255, 255};
            ASSERT_TRUE(renderer_.UpdateTexture(mask, all));
        }
        renderer_.BeginFrame(kSize, kSize, {0, 0, 1, 1});
        renderer_.SetCamera(scene_.view, scene_.projection, scene_.eye);
        DrawEffects fx;
        fx.mask = mask;
        fx.maskRect = {-0.4f, -0.4f, 0.4f, 0.4f};
        renderer_.Submit(id, {{0, 1, 0, 1}, true}, world, fx);
        Capture();
        EXPECT_TRUE(Near(At(static_cast<int>(left.x), static_cast<int>(left.y)), kBlue));
        EXPECT_TRUE(Near(At(static_cast<int>(right.x), static_cast<int>(right.y)),
                         frame == 0 ? kGreen : kBlue));
    }
    const std::uint8_t few[1] = {0};
    EXPECT_FALSE(renderer_.UpdateTexture(mask, few));
    renderer_.UnloadTexture(mask);
    EXPECT_FALSE(renderer_.UpdateTexture(mask, texels));
}

// An oil slick half painted away: the painted half shows what lies beneath, a light foam band
// runs along the painted edge, and the oil's sheen moves with time.
TEST_F(ScreenshotTest, OilSheenShowsClearedWaterWithAFoamEdge) {
    MeshId id = renderer_.Upload(TwoSidedSquare());
    ASSERT_TRUE(renderer_.IsValid(id));
    // 32 x 32 texels, the left half (local x below 0) painted.
    std::vector<std::uint8_t> texels(32 * 32, 0);
    for (int v = 0; v < 32; ++v)
        for (int u = 0; u < 16; ++u) texels[static_cast<std::size_t>(v * 32 + u)] = 255;
    TextureId mask = renderer_.UploadTexture(32, 32, TextureFormat::Alpha8, texels);
    ASSERT_NE(mask.generation, 0u);
    const glm::mat4 world = glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(1, 0, 0));
    const auto pixel = [&](float x) {
        const glm::vec2 p = Project({x, 0, 0});
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const auto draw = [&](float seconds) {
        renderer_.BeginFrame(kSize, kSize, {0, 0, 1, 1});
        renderer_.SetCamera(scene_.view, scene_.projection, scene_.eye);
        renderer_.SetTime(seconds);
        DrawEffects fx;
        fx.mask = mask;
        fx.maskRect = {-0.4f, -0.4f, 0.4f, 0.4f};
        renderer_.Submit(id, {{0.09f, 0.08f, 0.12f, 0.92f}, false, SurfaceStyle::OilSheen}, world,
                         fx);
        Capture();
    };
    const auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
    draw(0);
    const Rgb cleared = pixel(-0.3f), edge = pixel(0.02f), oil = pixel(0.3f);
    EXPECT_TRUE(Near(cleared, kBlue)) << cleared.r << " " << cleared.g << " " << cleared.b;
    EXPECT_LT(oil.b, 200) << "the oil covers the blue";
    EXPECT_GT(brightness(edge), brightness(oil) + 150) << "foam on the painted edge";
    EXPECT_GT(edge.r, 100) << "the foam is light, not the blue beneath";
    int moved = 0;
    for (float t : {3.0f, 7.0f, 11.0f}) {
        draw(t);
        if (!Near(pixel(0.3f), oil, 2)) ++moved;
    }
    EXPECT_GT(moved, 0) << "the sheen drifts with time";
    renderer_.UnloadTexture(mask);
}

TEST_F(ScreenshotTest, TextFromTheGlyphAtlasStaysInItsRect) {
    Font font;
    ASSERT_TRUE(font.Load(DefaultFontPath()));
    const FontAtlas& atlas = font.Atlas();
    TextureId texture =
        renderer_.UploadTexture(atlas.width, atlas.height, TextureFormat::Alpha8, atlas.alpha);
    ASSERT_NE(texture, TextureId{});
    const TextRect rect{{20, 20}, {108, 108}};
    renderer_.BeginFrame(kSize, kSize, {0, 0, 1, 1});
    for (const GlyphQuad& q : font.LayoutText("H", 80, rect, TextAlign::MiddleCenter, false)) {
        renderer_.SubmitQuad({q.min, q.max}, {q.uvMin, q.uvMax}, texture, {1, 1, 1, 1});
    }
    Capture();
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (At(x, y).r < 200) continue;
            bool in = x >= 20 && x < 108 && y >= 20 && y < 108;
            (in ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 500);  // the two stems and the bar of a 80 px H
    EXPECT_EQ(outside, 0);
    // The bar of the H crosses the middle; above it, between the stems, is background.
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), {255, 255, 255}, 40));
    EXPECT_TRUE(Near(At(kSize / 2, 40), kBlue, 40));
    renderer_.UnloadTexture(texture);
}

TEST_F(ScreenshotTest, BadResourcesAndStaleHandlesAreRefused) {
    Log::SetStderr(false);
    MeshData broken = MeshBuilder::Box({1, 1, 1});
    broken.indices[0] = 999;
    EXPECT_FALSE(renderer_.IsValid(renderer_.Upload(broken)));
    EXPECT_FALSE(renderer_.IsValid(renderer_.Upload(MeshData{})));
    const std::uint8_t few[3] = {1, 2, 3};
    EXPECT_EQ(renderer_.UploadTexture(2, 2, TextureFormat::Rgba8, few), TextureId{});
    EXPECT_EQ(renderer_.UploadTexture(-1, 1 << 30, TextureFormat::Alpha8, few), TextureId{});
    Log::SetStderr(true);

    // An unloaded id stays invalid even when its slot is reused.
    MeshId old = renderer_.Upload(MeshBuilder::Box({1, 1, 1}));
    renderer_.Unload(old);
    MeshId reused = renderer_.Upload(MeshBuilder::Box({1, 1, 1}));
    EXPECT_FALSE(renderer_.IsValid(old));
    EXPECT_TRUE(renderer_.IsValid(reused));

    renderer_.BeginFrame(kSize, kSize, {0, 0, 1, 1});
    renderer_.SetCamera(scene_.view, scene_.projection, scene_.eye);
    renderer_.Submit(old, {{1, 0, 0, 1}, true}, glm::mat4(1));
    glm::mat4 nan(1);
    nan[3][0] = std::nanf("");
    renderer_.Submit(reused, {{1, 0, 0, 1}, true}, nan);
    Capture();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), kBlue));
    EXPECT_EQ(renderer_.LastFrameStats().rejected, 2);
    EXPECT_EQ(renderer_.LastFrameStats().drawCalls, 0);
}

// A lost context (the browser's WebGL, say) is rebuilt from what the renderer kept: the same
// handles draw the same frame, a texture with the pixels of its last update.
TEST_F(ScreenshotTest, RecreateRebuildsEveryMeshAndTextureUnderTheSameHandles) {
    const std::uint8_t grey[4] = {10, 10, 10, 255}, white[4] = {255, 255, 255, 255};
    const TextureId texture = renderer_.UploadTexture(1, 1, TextureFormat::Rgba8, grey);
    ASSERT_TRUE(renderer_.UpdateTexture(texture, white));
    auto draw = [&] {
        DrawMarkerScene(renderer_, scene_, kSize, kSize);
        renderer_.SubmitQuad({{kSize - 16.0f, 0}, {kSize, 16.0f}}, {{0, 0}, {1, 1}}, texture,
                             {1, 0, 1, 1});
        Capture();
    };
    draw();
    const std::vector<std::uint8_t> before = pixels_;
    EXPECT_TRUE(Near(At(kSize - 3, kSize - 3), {255, 0, 255}));
    ASSERT_TRUE(renderer_.Recreate(false));
    EXPECT_TRUE(renderer_.IsValid(scene_.box));
    draw();
    EXPECT_EQ(pixels_, before);
}

// Below full scale the world is drawn smaller and scaled up, but the overlay keeps the frame's
// pixels: a quad's edge stays exactly on its pixel.
TEST_F(ScreenshotTest, WorldScaleShrinksTheWorldButNotTheOverlay) {
    renderer_.SetWorldScale(0.5f);
    DrawMarkerScene(renderer_, scene_, kSize, kSize);
    renderer_.SubmitQuad({{kSize - 17.0f, 0}, {kSize, 17.0f}}, {{0, 0}, {1, 1}}, {},
                         {1, 0, 1, 1});
    Capture();
    renderer_.SetWorldScale(1);
    EXPECT_EQ(renderer_.FrameSize(), glm::ivec2(kSize, kSize));
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), kRed));
    EXPECT_TRUE(Near(At(3, kSize - 3), kBlue));
    EXPECT_TRUE(Near(At(kSize - 17, kSize - 1), {255, 0, 255}));
    EXPECT_TRUE(Near(At(kSize - 18, kSize - 1), kBlue)) << "the overlay was scaled with the world";
    EXPECT_TRUE(Near(At(kSize - 17, kSize - 18), kBlue));
}

}  // namespace
// One sample per pixel (software GL) or several: a turned box's edges blend into the
// background rather than stepping from one colour straight to the other.
TEST_F(ScreenshotTest, TurnedEdgesBlendIntoTheBackground) {
    renderer_.BeginFrame(kSize, kSize, {0, 0, 1, 1});
    renderer_.SetCamera(scene_.view, scene_.projection, scene_.eye);
    const glm::mat4 turned = glm::rotate(glm::mat4(1), glm::radians(27.0f), glm::vec3(0, 0, 1));
    renderer_.Submit(scene_.box, {{1, 0, 0, 1}, true}, turned);
    renderer_.DrawWorld();
    Capture();
    int between = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = At(x, y);
            between += !Near(c, kRed, 24) && !Near(c, kBlue, 24);
        }
    // The box's outline is a few hundred pixels long; most of its stair steps are blended.
    EXPECT_GT(between, 100);
}

// With the shadow map a box throws its shadow on the ground on the side away from the sun;
// with blob shadows only, the renderer itself casts none (the spots are scene objects).
TEST_F(ScreenshotTest, ABoxShadowsTheGroundAwayFromTheSunOnlyWithTheShadowMap) {
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 10, 0), glm::vec3(0), glm::vec3(0, 0, -1));
    const glm::mat4 projection = glm::ortho(-3.0f, 3.0f, -3.0f, 3.0f, 0.1f, 20.0f);
    const auto pixel = [&](glm::vec3 world) {
        const glm::vec4 c = projection * view * glm::vec4(world, 1);
        return glm::ivec2((c.x * 0.5f + 0.5f) * kSize, (0.5f - c.y * 0.5f) * kSize);
    };
    struct Case {
        ShadowMode mode;
        bool shadow;
    };
    for (const Case c : {Case{ShadowMode::Map, true}, Case{ShadowMode::Blobs, false}}) {
        renderer_.Shutdown();
        renderer_.SetShadowMode(c.mode);
        ASSERT_TRUE(renderer_.Init());
        // Software GL may still refuse a depth texture; then there is nothing to see here.
        if (c.mode == ShadowMode::Map && !renderer_.HasShadowMap()) GTEST_SKIP() << "no shadow map";
        EXPECT_EQ(renderer_.HasShadowMap(), c.shadow);
        scene_ = BuildMarkerScene(renderer_, 1.0f);
        for (bool rebuilt : {false, true}) {
            if (rebuilt) ASSERT_TRUE(renderer_.Recreate(false));
            renderer_.BeginFrame(kSize, kSize, {0, 0, 1, 1});
            renderer_.SetCamera(view, projection, {0, 10, 0});
            const glm::mat4 ground =
                glm::scale(glm::translate(glm::mat4(1), {0, -0.05f, 0}), glm::vec3(10, 0.1f, 10));
            renderer_.Submit(scene_.box, {{1, 1, 1, 1}, false}, ground);
            renderer_.Submit(scene_.box, {{1, 1, 1, 1}, false},
                             glm::translate(glm::mat4(1), {0, 0.5f, 0}));
            renderer_.DrawWorld();
            Capture();
            // The sun travels towards -x/-z: the box's top throws its shadow that way.
            const glm::ivec2 shade = pixel({-0.7f, 0, -0.75f}), sun = pixel({0.8f, 0, 0.8f});
            const Rgb dark = At(shade.x, shade.y), lit = At(sun.x, sun.y);
            if (c.shadow) {
                EXPECT_LT(dark.g, lit.g * 7 / 10) << "rebuilt " << rebuilt;
                // One batch of two boxes: once into the map, once into the frame.
                EXPECT_EQ(renderer_.LastFrameStats().drawCalls, 2);
            } else {
                EXPECT_TRUE(Near(dark, lit)) << "rebuilt " << rebuilt;
                EXPECT_EQ(renderer_.LastFrameStats().drawCalls, 1);
            }
        }
    }
    renderer_.Shutdown();
    renderer_.SetShadowMode(ShadowMode::Auto);
}

}  // namespace engine
