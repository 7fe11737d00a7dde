// Mesh renderers as content authors and game code use them: blend-shape weights, the
// highlight outline, and what ends up in the frame's render list.
#include "engine/render/mesh_renderer.h"

#include "engine/core/object.h"
#include "engine/render/highlight.h"
#include "engine/render/render_list.h"
#include "engine/render/skinned_mesh_renderer.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::SkinnedMeshRenderer;

// A truck load: the cargo heap's built-in "fill" plus two authored shapes.
const char* kLoad = R"({"objects": [{"name": "Load", "components": [
    {"type": "SkinnedMeshRenderer", "mesh": "cargo", "size": [2, 1, 3],
     "blendShapes": [{"name": "filled", "scale": [1.2, 1.5, 1.2]},
                     {"name": "empty", "scale": [1, 0.1, 1]}],
     "blendShapeWeights": [10, 200, 30, 40]}]}]})";

TEST(BlendShapeTest, ShapesCountBuiltInFirstThenAuthored) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(kLoad)) << w.log().front();
    auto* r = w.Get<SkinnedMeshRenderer>("Load");
    // One shape built into the cargo mesh plus the two authored ones. Built-in shapes keep the low
    // indices, so authored weights are listed in that same order.
    EXPECT_EQ(r->blendShapeCount(), 3);
    EXPECT_EQ(r->GetBlendShapeIndex("fill"), 0);
    EXPECT_EQ(r->GetBlendShapeIndex("empty"), 2);
    EXPECT_EQ(r->GetBlendShapeIndex("nope"), -1);
    // Authored weights are clamped, and the extra fourth one has no shape to go to.
    EXPECT_EQ(r->GetBlendShapeWeight(0), 10);
    // Authored as 200 and cut to 100, the limit when the content sets no maxBlendWeight.
    EXPECT_EQ(r->GetBlendShapeWeight(1), 100);
    EXPECT_EQ(r->GetBlendShapeWeight(2), 30);
    EXPECT_EQ(r->blendWeights().size(), 3u);
}

TEST(BlendShapeTest, WeightsClampAndBadIndicesAreIgnoredWithOneWarning) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(kLoad));
    auto* r = w.Get<SkinnedMeshRenderer>("Load");
    struct Case {
        float set, want;
    } cases[] = {{50, 50}, {-5, 0}, {100, 100}, {150, 100}, {99.5f, 99.5f}};
    // The order of the table matters: its last entry leaves the weight at 99.5, which the check
    // after the NaN call relies on.
    for (const Case& c : cases) {
        r->SetBlendShapeWeight(1, c.set);
        EXPECT_EQ(r->GetBlendShapeWeight(1), c.want) << c.set;
    }
    // Clamping a finite weight is normal use and must stay silent. Only the calls below may warn.
    EXPECT_FALSE(w.LogContains("ignored"));

    r->SetBlendShapeWeight(1, std::nanf(""));
    EXPECT_EQ(r->GetBlendShapeWeight(1), 99.5f) << "a weight that is not a number is dropped";
    // Just below the range, just above it (three shapes give indices 0 to 2) and far beyond.
    // Reading a bad index gives 0 instead of failing.
    for (int index : {-1, 3, 1 << 30}) r->SetBlendShapeWeight(index, 50);
    EXPECT_EQ(r->GetBlendShapeWeight(-1), 0);
    EXPECT_EQ(r->GetBlendShapeWeight(3), 0);
    EXPECT_EQ(r->GetBlendShapeWeight(0), 10) << "other weights untouched";
    int warnings = 0;
    // Counts by component and object name, so any warning from this renderer is included. The NaN
    // and the three bad indices together may produce only one line, which keeps a call made every
    // frame from flooding the log.
    for (const std::string& line : w.log())
        if (line.find("SkinnedMeshRenderer on \"Load\"") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(BlendShapeTest, ALoadAuthoredToRunPastFullKeepsWeightsAbove100) {
    // An oil truck filled to 80 that takes 30 more stands at 110 until it leaves.
    testing_support::TestWorld w;
    // maxBlendWeight replaces the usual ceiling of 100 for this renderer, for authored weights as
    // well as those set later. The floor stays at 0, and 5000 is cut to 1000.
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Oil", "components": [
        {"type": "SkinnedMeshRenderer", "mesh": "cargo", "maxBlendWeight": 1000,
         "blendShapeWeights": [120]}]}]})"));
    auto* r = w.Get<SkinnedMeshRenderer>("Oil");
    EXPECT_EQ(r->GetBlendShapeWeight(0), 120);
    struct Case {
        float set, want;
    } cases[] = {{110, 110}, {-5, 0}, {1000, 1000}, {5000, 1000}};
    for (const Case& c : cases) {
        r->SetBlendShapeWeight(0, c.set);
        EXPECT_EQ(r->GetBlendShapeWeight(0), c.want) << c.set;
    }
}

TEST(BlendShapeTest, AMeshWithoutShapesTakesNoWeights) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Bag", "components": [
        {"type": "SkinnedMeshRenderer", "mesh": "sphere"}]}]})"));
    auto* r = w.Get<SkinnedMeshRenderer>("Bag");
    r->SetBlendShapeWeight(0, 40);
    EXPECT_EQ(r->blendShapeCount(), 0);
    EXPECT_EQ(r->GetBlendShapeWeight(0), 0);
    // With no shapes the last valid index is 0 - 1, so the message shows an empty range and even
    // index 0 is refused.
    EXPECT_TRUE(w.LogContains("outside 0..-1"));
}

TEST(MeshRendererContentTest, BadAuthoredValuesAreLoadErrorsNamingTheField) {
    struct Case {
        const char* component;
        const char* error;
    } cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "teapot"})", "MeshRenderer.mesh: unknown value"},
        {R"({"type": "MeshRenderer", "color": [1, 0]})", "MeshRenderer.color"},
        {R"({"type": "SkinnedMeshRenderer", "blendShapes": [{"scale": 2}]})",
         "SkinnedMeshRenderer.blendShapes[0].scale"},
        {R"({"type": "Highlight", "outlineColor": "red"})", "Highlight.outlineColor"},
    };
    // Each component is wrapped in an otherwise valid scene, so the load can fail only because of
    // the one bad value. The message has to give the type and field, and for lists the element, as
    // in blendShapes[0].
    for (const Case& c : cases) {
        testing_support::TestWorld w;
        const std::string scene =
            std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}";
        EXPECT_FALSE(w.Load(scene)) << c.component;
        EXPECT_TRUE(w.LogContains(c.error)) << c.component;
    }
}

// Renderers on a boat: a hull with the highlight, a tool below it, and a hidden spare.
const char* kBoat = R"({"objects": [{"name": "Boat", "position": [1, 0, 2], "components": [
        {"type": "MeshRenderer", "mesh": "hull", "color": "#ff8000"},
        {"type": "Highlight", "outlineColor": [1, 0, 0, 1]}],
    "children": [
        {"name": "Tool", "position": [0, 1, 0], "components": [
            {"type": "SkinnedMeshRenderer", "mesh": "cargo", "blendShapeWeights": [60]}]},
        {"name": "Spare", "active": false, "position": [0, 0, 1], "components": [{"type": "MeshRenderer"}]},
        {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false}]}]},
    {"name": "Buoy", "components": [{"type": "MeshRenderer", "mesh": "none"},
                                    {"type": "MeshRenderer", "mesh": "barrel"}]}]})";

// The item drawn at a world position, or null.
const engine::DrawItem* At(const engine::RenderList& list, engine::Vec3 p) {
    // Compares floats exactly, which works because the scenes place objects at small whole
    // numbers. Column 3 of the matrix holds the translation. If two items share a position, the
    // first one is returned.
    for (const engine::DrawItem& item : list.items)
        if (engine::Vec3(item.world[3]) == p) return &item;
    return nullptr;
}

TEST(RenderListTest, HoldsEnabledRenderersOnActiveObjectsWithTheirOutline) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(kBoat));
    engine::RenderList list;
    engine::BuildRenderList(list);
    EXPECT_FALSE(list.hasCamera);
    // Spare is on an inactive object, Off is a disabled component, and the buoy's "none" mesh
    // draws nothing, which leaves three of the six renderers.
    ASSERT_EQ(list.items.size(), 3u) << "hull, tool and barrel";
    const engine::DrawItem* hull = At(list, {1, 0, 2});
    ASSERT_NE(hull, nullptr);
    // Hex 80 is 128, so the green channel is 128 / 255, slightly more than a half.
    EXPECT_EQ(hull->color, (engine::Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_TRUE(hull->outline);
    EXPECT_EQ(hull->outlineColor, (engine::Color{1, 0, 0, 1}));
    // The tool's local offset (0, 1, 0) is added to the boat's (1, 0, 2).
    const engine::DrawItem* tool = At(list, {1, 1, 2});
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->outline) << "the highlight covers children";
    ASSERT_EQ(tool->blendWeights.size(), 1u);
    EXPECT_EQ(tool->blendWeights[0], 60);
    // The buoy has no authored position and so sits at the origin. It is outside the boat's
    // hierarchy, so the highlight must not reach it.
    ASSERT_NE(At(list, {0, 0, 0}), nullptr);
    EXPECT_FALSE(At(list, {0, 0, 0})->outline);

    // Game code recolours and hides the highlight; renderers come and go with their flags.
    auto* h = w.Get<engine::Highlight>("Boat");
    h->outlineColor = {1, 1, 1, 1};
    h->includeChildren = false;
    w.Find("Boat/Spare")->SetActive(true);
    // The same list is passed again. Four items, not seven, shows that a build replaces the old
    // contents.
    engine::BuildRenderList(list);
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(At(list, {1, 0, 2})->outlineColor, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(At(list, {1, 1, 2})->outline);
    h->SetEnabled(false);
    // This disables one component, not the boat object, so the tool and the spare below it are
    // still drawn along with the barrel.
    w.Get<engine::MeshRenderer>("Boat")->SetEnabled(false);
    engine::BuildRenderList(list);
    ASSERT_EQ(list.items.size(), 3u);
    for (const engine::DrawItem& item : list.items) EXPECT_FALSE(item.outline);
}

TEST(RenderListTest, MeshesAreSharedAndRebuiltWhenTheirFieldsChange) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "log", "size": [2, 0.4, 0.4]}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "log", "size": [2, 0.4, 0.4]}]}
    ]})"));
    auto* a = w.Get<engine::MeshRenderer>("A");
    auto* b = w.Get<engine::MeshRenderer>("B");
    // Pointer equality is meant here: equal mesh fields must lead to one shared mesh, not to two
    // equal copies.
    EXPECT_EQ(a->meshData(), b->meshData());
    const engine::MeshData* before = a->meshData();
    // The field is written directly with no call to announce it, so meshData() has to notice the
    // change by itself. It must switch to another mesh without altering the shared one, which B
    // still uses.
    a->size = {3, 0.4f, 0.4f};
    EXPECT_NE(a->meshData(), before);
    EXPECT_EQ(b->meshData(), before);
}

}  // namespace

namespace {

// A camera at z = -10 looking along +z, and renderers in view, behind it, far to the side,
// a long one whose middle is out of view but whose end reaches into it, and one just above
// the view that stays only for the shadow map (its shadow may fall in view).
TEST(RenderListTest, WithACameraOnlyWhatTheViewCanReachIsListed) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 100}]},
        {"name": "InView", "components": [{"type": "MeshRenderer"}]},
        {"name": "Behind", "position": [0, 0, -20], "components": [{"type": "MeshRenderer"}]},
        {"name": "Aside", "position": [100, 0, 0], "components": [{"type": "MeshRenderer"}]},
        {"name": "TooFar", "position": [0, 0, 200], "components": [{"type": "MeshRenderer"}]},
        {"name": "Reaching", "position": [26, 0, 0], "components": [
            {"type": "MeshRenderer", "size": [50, 1, 1]}]},
        {"name": "Above", "position": [0, 7.5, 0], "components": [{"type": "MeshRenderer"}]}]})"));
    auto listed = [&w](bool shadowMap = false) {
        engine::RenderList list;
        engine::BuildRenderList(list, shadowMap);
        EXPECT_TRUE(list.hasCamera);
        std::vector<std::string> names;
        for (const engine::DrawItem& item : list.items)
            for (const char* name : {"InView", "Behind", "Aside", "TooFar", "Reaching", "Above"})
                if (engine::Vec3(item.world[3]) == w.Find(name)->transform().position())
                    names.push_back(name);
        return names;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"InView", "Reaching"}));
    EXPECT_EQ(listed(true), (std::vector<std::string>{"InView", "Reaching", "Above"}));
    // Turned round, the camera sees what was behind it.
    w.Find("Cam")->transform().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(listed(), (std::vector<std::string>{"Behind"}));
    // A renderer that moves into view, and one whose mesh grows into it, show up.
    w.Find("Aside")->transform().SetPosition({1, 0, -20});
    w.Get<engine::MeshRenderer>("InView")->size = {70, 1, 1};
    EXPECT_EQ(listed(), (std::vector<std::string>{"InView", "Behind", "Aside"}));
}

// The list follows the grid of renderers by place: in a field too large for the sweep to
// look at every frame, whatever moves, arrives, goes or is switched off is still listed
// exactly when it can be seen, in creation order.
TEST(RenderListTest, TheGridFollowsMovesArrivalsAndDepartures) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 100}]},
        {"name": "A", "position": [500, 0, 0], "components": [{"type": "MeshRenderer"}]},
        {"name": "Group", "position": [-500, 0, 0], "children": [
            {"name": "B", "position": [0, 0, 5], "components": [{"type": "MeshRenderer"}]}]},
        {"name": "C", "components": [{"type": "MeshRenderer"}]}]})"));
    // Far off behind the camera: 1,000 renderers the sweep takes several frames to visit.
    for (int i = 0; i < 1000; ++i) {
        engine::Object* o = engine::CreateObject("Filler");
        o->transform().SetPosition({static_cast<float>(i % 40) * 3, 0, -300.0f - static_cast<float>(i / 40) * 3});
        o->AddComponent<engine::MeshRenderer>();
    }
    auto listed = [&w] {
        engine::RenderList list;
        engine::BuildRenderList(list);
        std::vector<std::string> names;
        for (const engine::DrawItem& item : list.items)
            for (const char* name : {"A", "Group/B", "C", "D"})
                if (engine::Object* o = w.Find(name))
                    if (engine::Vec3(item.world[3]) == o->transform().position()) names.push_back(name);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(listed(), Names{"C"});
    w.Find("A")->transform().SetPosition({2, 0, 10});
    w.Find("Group")->transform().SetPosition({-2, 0, 0});
    EXPECT_EQ(listed(), (Names{"A", "Group/B", "C"})) << "moved in, itself or by its parent";
    w.Find("C")->transform().SetPosition({0, 0, 500});
    w.Find("Group")->SetActive(false);
    EXPECT_EQ(listed(), Names{"A"});
    w.Find("Group")->SetActive(true);
    engine::Object* d = engine::CreateObject("D");
    d->transform().SetPosition({-3, 0, 5});
    d->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(listed(), (Names{"A", "Group/B", "D"}));
    engine::Destroy(w.Find("A"));
    w.Step();
    EXPECT_EQ(listed(), (Names{"Group/B", "D"}));
    // Re-parented under an object out of view, B goes with it.
    w.Find("Group/B")->transform().SetParent(&w.Find("C")->transform(), false);
    EXPECT_EQ(listed(), Names{"D"});
    EXPECT_EQ(w.Find("C/B")->transform().position(), engine::Vec3(0, 0, 505));
}

}  // namespace
