// Splines with settable points and the tube mesh along them: visible range, size keys, and
// rebuilding only when something changed.
#include "engine/kits/spline.h"
#include "engine/kits/tube_mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/runtime_mesh.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec3;
using testing_support::TestWorld;

const char* kHose = R"({"objects": [{"name": "Hose", "position": [10, 0, 0], "components": [
    {"type": "Spline", "points": [[0, 0, 0], [0, 5, 5], [0, 10, 10], [0, 5, 15], [0, 0, 20]]},
    {"type": "TubeMesh", "radius": 0.5, "sides": 6, "rings": 20,
     "sizeKeys": [{"start": 0, "end": 0.5, "blendWeight": 0, "size": 2},
                  {"start": 0.5, "end": 1, "blendWeight": 0, "size": 2}]},
    {"type": "MeshRenderer", "mesh": "none"}]}]})";

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(SplineTest, PassesThroughItsPointsAndTakesWorldPositions) {
    TestWorld w;
    ASSERT_TRUE(w.Load(kHose));
    auto* s = w.Get<engine::Spline>("Hose");
    ASSERT_NE(s, nullptr);
    ExpectNear(s->EvaluateLocal(0), {0, 0, 0});
    ExpectNear(s->EvaluateLocal(1), {0, 0, 20});
    ExpectNear(s->EvaluateLocal(0.5), {0, 10, 10});  // symmetric path: the middle point
    ExpectNear(s->EvaluateLocal(-3), {0, 0, 0});
    ExpectNear(s->EvaluateLocal(7), {0, 0, 20});
    ExpectNear(s->GetPointWorldPosition(4), {10, 0, 20});

    // A world point lands in local space; the path follows at the next update, or at once.
    const uint64_t before = s->version();
    s->SetPointWorldPosition(4, {10, 3, 30});
    ExpectNear(s->points[4], {0, 3, 30});
    ExpectNear(s->EvaluateLocal(1), {0, 0, 20});
    w.Step();
    ExpectNear(s->EvaluateLocal(1), {0, 3, 30});
    EXPECT_GT(s->version(), before);
    s->SetPointWorldPosition(0, {10, 1, 0});
    s->RebuildImmediate();
    ExpectNear(s->EvaluateLocal(0), {0, 1, 0});

    s->SetPointWorldPosition(5, {0, 0, 0});
    s->SetPointWorldPosition(-1, {0, 0, 0});
    EXPECT_TRUE(w.LogContains("point 5 is outside 0..4"));
    EXPECT_TRUE(w.LogContains("point -1 is outside 0..4"));
    EXPECT_EQ(s->points.size(), 5u);
}

TEST(TubeMeshTest, BuildsTheVisibleStretchOnlyWhenSomethingChanged) {
    TestWorld w;
    ASSERT_TRUE(w.Load(kHose));
    auto* tube = w.Get<engine::TubeMesh>("Hose");
    ASSERT_NE(tube, nullptr);
    w.Step();
    const int builds = tube->buildCount();
    const engine::MeshData& mesh = tube->mesh()->data;
    std::string error;
    EXPECT_TRUE(engine::MeshBuilder::Validate(mesh, &error)) << error;
    EXPECT_EQ(mesh.positions.size(), 21u * 6u);  // 21 rings of 6 for the whole path
    EXPECT_EQ(w.Get<engine::MeshRenderer>("Hose")->meshData(), &mesh);
    w.Step(5);
    EXPECT_EQ(tube->buildCount(), builds);

    // Clip start and end at 1: nothing visible.
    tube->SetClipRange(1, 1);
    w.Step();
    EXPECT_EQ(tube->buildCount(), builds + 1);
    EXPECT_TRUE(tube->mesh()->data.indices.empty());
    // Half the path, clamped values.
    tube->SetClipRange(0.5, 4);
    EXPECT_EQ(tube->clipEnd, 1.0);
    w.Step();
    EXPECT_EQ(tube->mesh()->data.positions.size(), 11u * 6u);
    // A moved key rebuilds; the same values again do not.
    ASSERT_TRUE(tube->SetKey(0, 0.6, 0.9, 1));
    w.Step();
    const int afterKey = tube->buildCount();
    EXPECT_EQ(afterKey, builds + 3);
    ASSERT_TRUE(tube->SetKey(0, 0.6, 0.9, 1));
    w.Step();
    EXPECT_EQ(tube->buildCount(), afterKey);
    EXPECT_FALSE(tube->SetKey(2, 0, 1, 1));
    // Moving a spline point rebuilds the tube in the same frame.
    w.Get<engine::Spline>("Hose")->SetPointWorldPosition(2, {10, 12, 10});
    w.Step();
    EXPECT_EQ(tube->buildCount(), afterKey + 1);
}

struct SizeCase {
    const char* name;
    double start, end;
    float weight;
    double at;
    float factor;
};

class TubeSizeKeyTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TubeSizeKeyTest, ThickensItsStretch) {
    const SizeCase& c = GetParam();
    TestWorld w;
    ASSERT_TRUE(w.Load(kHose));
    auto* tube = w.Get<engine::TubeMesh>("Hose");
    tube->sizeKeys = {{c.start, c.end, c.weight, 3}};
    EXPECT_NEAR(tube->SizeAt(c.at), c.factor, 1e-4f);
}

// Size 3 at weight 1 triples the middle of the stretch; a key from 0.98 to 0.03 wraps past 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, TubeSizeKeyTest,
    ::testing::Values(SizeCase{"Middle", 0.2, 0.4, 1, 0.3, 3}, SizeCase{"Outside", 0.2, 0.4, 1, 0.5, 1},
                      SizeCase{"Edge", 0.2, 0.4, 1, 0.2, 1}, SizeCase{"HalfWeight", 0.2, 0.4, 0.5f, 0.3, 2},
                      SizeCase{"ZeroWeight", 0.2, 0.4, 0, 0.3, 1},
                      SizeCase{"WrapsAfterEnd", 0.98, 0.03, 1, 0.005, 3},
                      SizeCase{"WrapsBeforeEnd", 0.98, 0.03, 1, 0.5, 1},
                      SizeCase{"Empty", 0.5, 0.5, 1, 0.5, 1}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
