// Mesh painting: the coverage mask of a surface, the painted ratio over the texels the mesh
// covers, the sphere brush and the painter that paints each physics step.
#include "engine/kits/nearby_painter.h"
#include "engine/kits/paint_change_counter.h"
#include "engine/kits/paintable_surface.h"
#include "engine/kits/sphere_brush.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/runtime_mesh.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec3;
using testing_support::TestWorld;

// A 10 m square with a 10 x 10 mask: one texel per square metre, centres at half metres.
// The brush starts far away with a 2 m radius.
std::string Scene(const std::string& mask = R"("maskWidth": 10, "maskHeight": 10)", const std::string& mesh = "quad",
                  const std::string& size = "[10, 0, 10]") {
    return R"({"objects": [
        {"name": "Slick", "components": [
            {"type": "MeshRenderer", "mesh": ")" + mesh + R"(", "size": )" + size + R"(},
            {"type": "PaintableSurface", )" + mask + R"(},
            {"type": "PaintChangeCounter"}]},
        {"name": "Brush", "position": [100, 0, 0], "components": [
            {"type": "SphereBrush", "radius": 2}, {"type": "NearbyPainter", "enabled": false}]}]})";
}

struct PaintCase {
    const char* name;
    Vec3 at;           // brush centre, world
    int strokes;       // painted this many times at the same place
    int painted;       // covered texels painted in all
    int lastStroke;    // newly painted by the last stroke
};

class PaintCounterTest : public ::testing::TestWithParam<PaintCase> {};

TEST_P(PaintCounterTest, CountsTheCoveredTexelsUnderTheBrush) {
    const PaintCase& c = GetParam();
    TestWorld w;
    ASSERT_TRUE(w.Load(Scene()));
    w.Step();
    auto* surface = w.Get<engine::PaintableSurface>("Slick");
    auto* brush = w.Get<engine::SphereBrush>("Brush");
    ASSERT_TRUE(surface && brush);
    EXPECT_EQ(surface->coveredTexels(), 100);
    brush->transform().SetPosition(c.at);
    engine::Mat4 toUnit;
    ASSERT_TRUE(brush->WorldToUnit(toUnit));
    Vec3 lo, hi;
    brush->WorldBounds(lo, hi);
    int last = 0;
    for (int i = 0; i < c.strokes; ++i) last = surface->PaintEllipsoid(toUnit, lo, hi);
    EXPECT_EQ(surface->paintedTexels(), c.painted);
    EXPECT_EQ(last, c.lastStroke);
    EXPECT_FLOAT_EQ(w.Get<engine::PaintChangeCounter>("Slick")->ratio(), static_cast<float>(c.painted) / 100.0f);
}

// Texel centres within 2 m of the centre: 3 per quadrant. On the edge x = 5 half of them lie
// on the surface; a second stroke on the same place paints nothing new.
INSTANTIATE_TEST_SUITE_P(Mask, PaintCounterTest,
                         ::testing::Values(PaintCase{"Inside", {0, 0, 0}, 1, 12, 12},
                                           PaintCase{"HalfOutside", {5, 0, 0}, 1, 6, 6},
                                           PaintCase{"TwiceSamePlace", {0, 0, 0}, 2, 12, 0},
                                           PaintCase{"TooHigh", {0, 2.5f, 0}, 1, 0, 0},
                                           PaintCase{"Beside", {9, 0, 0}, 1, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MeshPaintingTest, RatioCountsOnlyTexelsTheMeshCovers) {
    // A disc of radius 5 covers about 78 of the 100 texels; painting everything reads 1.
    TestWorld w;
    ASSERT_TRUE(w.Load(Scene(R"("maskWidth": 10, "maskHeight": 10)", "cylinder", "[10, 0.1, 10]")));
    w.Step();
    auto* surface = w.Get<engine::PaintableSurface>("Slick");
    auto* brush = w.Get<engine::SphereBrush>("Brush");
    EXPECT_GT(surface->coveredTexels(), 60);
    EXPECT_LT(surface->coveredTexels(), 90);
    EXPECT_FALSE(surface->IsCovered(0, 0));
    EXPECT_TRUE(surface->IsCovered(5, 5));
    EXPECT_FALSE(surface->IsCovered(-1, 5));
    EXPECT_FALSE(surface->IsCovered(5, 10));
    brush->radius = 20;
    brush->transform().SetPosition({0, 0, 0});
    brush->GetComponent<engine::NearbyPainter>()->SetEnabled(true);
    w.Step();
    EXPECT_FLOAT_EQ(surface->paintedRatio(), 1.0f);
    // The mask itself is painted everywhere the brush reached, so it hides the whole disc.
    const engine::SurfaceMask* mask = surface->mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->texels[0], 255);
    EXPECT_GT(mask->version, 0u);
    EXPECT_EQ(w.Get<engine::MeshRenderer>("Slick")->surfaceMask.get(), mask);
    surface->ClearPaint();
    EXPECT_EQ(surface->paintedRatio(), 0.0f);
}

TEST(MeshPaintingTest, PainterPaintsEachPhysicsStepOnlyWhileEnabled) {
    TestWorld w;
    ASSERT_TRUE(w.Load(Scene()));
    w.Step();
    auto* surface = w.Get<engine::PaintableSurface>("Slick");
    auto* brush = w.Get<engine::SphereBrush>("Brush");
    auto* painter = brush->GetComponent<engine::NearbyPainter>();
    brush->transform().SetPosition({-3, 0, 0});
    w.Step(5);
    EXPECT_EQ(surface->paintedTexels(), 0);
    painter->SetEnabled(true);
    w.Step(3);
    EXPECT_EQ(surface->paintedTexels(), 12);
    // A stroke along the surface paints the texels it passes.
    brush->transform().SetPosition({3, 0, 0});
    w.Step(3);
    EXPECT_EQ(surface->paintedTexels(), 24);
    // A squashed brush (zero radius on one axis) paints nothing.
    brush->scale = {1, 0, 1};
    brush->transform().SetPosition({0, 0, 4});
    w.Step(3);
    EXPECT_EQ(surface->paintedTexels(), 24);
}

TEST(MeshPaintingTest, StretchedBrushFollowsItsScale) {
    // Radius 1 stretched 4 times along x: texel centres with (x/4)^2 + z^2 <= 1 on row z = 0.5.
    TestWorld w;
    ASSERT_TRUE(w.Load(Scene()));
    w.Step();
    auto* surface = w.Get<engine::PaintableSurface>("Slick");
    auto* brush = w.Get<engine::SphereBrush>("Brush");
    brush->radius = 1;
    brush->scale = {4, 1, 1};
    brush->transform().SetPosition({0, 0, 0});
    engine::Mat4 toUnit;
    ASSERT_TRUE(brush->WorldToUnit(toUnit));
    Vec3 lo, hi;
    brush->WorldBounds(lo, hi);
    EXPECT_FLOAT_EQ(hi.x, 4);
    EXPECT_FLOAT_EQ(hi.z, 1);
    // Rows z = -0.5 and 0.5 only; on them |x| up to 2.5 (3.5^2 / 16 + 0.25 > 1): 6 each.
    EXPECT_EQ(surface->PaintEllipsoid(toUnit, lo, hi), 12);
}

TEST(MeshPaintingTest, MaskSizeOutsideItsRangeIsReportedAndClamped) {
    TestWorld w;
    ASSERT_TRUE(w.Load(Scene(R"("maskWidth": 0, "maskHeight": 5000)")));
    w.Step();
    auto* surface = w.Get<engine::PaintableSurface>("Slick");
    ASSERT_NE(surface->mask(), nullptr);
    EXPECT_EQ(surface->mask()->width, 1);
    EXPECT_EQ(surface->mask()->height, 1024);
    EXPECT_TRUE(w.LogContains("Slick"));
    EXPECT_TRUE(w.LogContains("maskWidth 0"));
    EXPECT_TRUE(w.LogContains("maskHeight 5000"));
}

TEST(MeshPaintingTest, SurfaceWithoutMeshPaintsNothing) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Bare", "components": [
        {"type": "PaintableSurface"}, {"type": "PaintChangeCounter"}]},
        {"name": "Brush", "components": [{"type": "SphereBrush", "radius": 5},
                                          {"type": "NearbyPainter"}]}]})"));
    w.Step(3);
    EXPECT_EQ(w.Get<engine::PaintChangeCounter>("Bare")->ratio(), 0.0f);
    EXPECT_TRUE(w.LogContains("Bare"));
}

}  // namespace
