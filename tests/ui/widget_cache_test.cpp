// The interface keeps its widget tree between frames: every change that shows must still
// reach hit tests and the draw list, whether it goes through the hierarchy (activity,
// parents, new components) or a plain field (rect, colour).
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_key.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget_list.h"

#include "ui/ui_test_util.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

using engine::Object;
using engine::UISystem;
using engine::Vec2;

// Asks the running UISystem for its answers, so the tests see what it kept between frames.
// DrawCacheTest below builds on the same fixture.
class WidgetCacheTest : public ui_test::UiTest {
protected:
    // Takes screen pixels, with y growing upwards like anchoredPosition, and gives null where
    // nothing catches the point.
    Object* Hit(float x, float y) { return UISystem::Get()->Raycast(Vec2(x, y)); }
    size_t DrawnCount() { return UISystem::Get()->drawList().items.size(); }
    // Looked up by path on each call. It has to find A while A is inactive too, since the test
    // switches it back on through this.
    Object* A() { return tw.Find("Canvas/A"); }
};

// Two 100 x 100 squares, A centred, B to its right; the screen is 720 x 1280.
const char* kSquares = R"(
    {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
                                 {"type": "Image"}]},
    {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [100, 100],
                                  "anchoredPosition": [200, 0]}, {"type": "Image"}]})";

TEST_F(WidgetCacheTest, ChangesReachHitTestsAndTheDrawList) {
    LoadOrFail(ui_test::CanvasScene(kSquares));
    tw.Step();
    // Without a scaler one unit is one pixel, so A covers x 310 to 410 and y 590 to 690 around the
    // screen centre, and B is centred on x = 560.
    EXPECT_EQ(Hit(360, 640), A());
    EXPECT_EQ(DrawnCount(), 2u);

    // A plain field: the rect moves without any hierarchy change.
    A()->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 300};
    tw.Step();
    EXPECT_EQ(Hit(360, 640), nullptr);
    // 640 + 300 = 940: the old place must stop answering and the new one must start.
    EXPECT_EQ(Hit(360, 940), A());

    // Activity, a disabled graphic, a new graphic on a new child.
    A()->SetActive(false);
    tw.Step();
    EXPECT_EQ(Hit(360, 940), nullptr);
    EXPECT_EQ(DrawnCount(), 1u);
    A()->SetActive(true);
    // B's object stays active and just its graphic goes off. A is back by now, so the one item
    // left is A's.
    tw.Find("Canvas/B")->GetComponent<engine::Image>()->SetEnabled(false);
    tw.Step();
    EXPECT_EQ(Hit(560, 640), nullptr);
    EXPECT_EQ(DrawnCount(), 1u);
    Object* c = engine::CreateObject("C");
    c->transform().SetParent(&tw.Find("Canvas")->transform(), false);
    // C sits at the centre, which A left when it moved up by 300, so a hit at (360, 640) can be
    // nothing but C. The two items drawn are A and C, as B's image is still off.
    c->AddComponent<engine::RectTransform>()->sizeDelta = {50, 50};
    c->AddComponent<engine::Image>();
    tw.Step();
    EXPECT_EQ(Hit(360, 640), c);
    EXPECT_EQ(DrawnCount(), 2u);

    // A colour written straight into the field shows in the next draw list.
    A()->GetComponent<engine::Image>()->color = {1, 0, 0, 1};
    tw.Step();
    const auto& list = UISystem::Get()->drawList();
    // Stops here on an empty list, where front() would be undefined. The first item is A's because
    // A is the first child of the canvas.
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items.front().color, (engine::Color{1, 0, 0, 1}));

    // Destroyed widgets leave the tree.
    engine::Destroy(c);
    tw.Step();
    EXPECT_EQ(Hit(360, 640), nullptr);
}

// Hit tests lay out only the widgets that catch input: over a stack of turned, scaled,
// grouped and nested widgets they answer as a full layout of every widget does.
TEST_F(WidgetCacheTest, HitTestsAnswerAsAFullLayout) {
    // The widgets overlap on purpose: one turned and unevenly scaled, one over the centre that
    // ignores input, one in a group that blocks no raycasts, and one in a nested canvas. Each is a
    // different reason for a hit to pass through or land elsewhere.
    LoadOrFail(ui_test::CanvasScene(R"(
        {"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [600, 900]},
                                        {"type": "Image"}],
         "children": [{"name": "Turned", "rotation": [0, 0, 30], "scale": [1.5, 0.5, 1],
                       "components": [{"type": "RectTransform", "sizeDelta": [300, 200],
                                       "anchoredPosition": [-100, 150]}, {"type": "Image"}]}]},
        {"name": "Glass", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
                                         {"type": "Image", "raycastTarget": false}]},
        {"name": "Group", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                                          "anchorMax": [0.5, 0.5]},
                                         {"type": "CanvasGroup", "blocksRaycasts": false}],
         "children": [{"name": "Hidden", "components": [{"type": "RectTransform",
                        "sizeDelta": [200, 200]}, {"type": "Image"}]}]},
        {"name": "Inner", "components": [{"type": "RectTransform", "sizeDelta": [250, 250],
                                          "anchoredPosition": [150, -250]},
                                         {"type": "Canvas"}],
         "children": [{"name": "Button", "components": [{"type": "RectTransform",
                        "anchorMin": [0, 0], "anchorMax": [1, 0.5]}, {"type": "Image"}]}]})"));
    tw.Step();
    std::vector<engine::Ref<engine::Canvas>> canvases{tw.Get<engine::Canvas>("Canvas")};
    // Collects the widgets anew on each call, so the expected answer comes from the fields as they
    // are now and not from an earlier sweep.
    auto expectSame = [&] {
        std::vector<engine::ui_detail::Widget> widgets;
        engine::ui_detail::CollectWidgets(canvases, widgets);
        int hits = 0;
        // Both edges are included: 65 rows of 37 points, 2405 hit tests per sweep.
        for (float y = 0; y <= 1280; y += 20)
            for (float x = 0; x <= 720; x += 20) {
                Object* want = engine::ui_detail::RaycastWidgets(widgets, {x, y});
                hits += want != nullptr;
                // A failed ASSERT leaves the lambda and not the test, so the first differing point
                // ends this sweep and keeps the log short.
                ASSERT_EQ(Hit(x, y), want) << x << ", " << y;
            }
        // Without this, two sides that both answered null everywhere would pass.
        EXPECT_GT(hits, 0);
    };
    expectSame();
    // Moved by plain fields between tests.
    auto* turned = tw.Find("Canvas/Back/Turned")->GetComponent<engine::RectTransform>();
    // No Step follows these writes, so the hit test itself must notice the new field values. The
    // sweep before them gave the system a chance to keep the old layout.
    turned->anchoredPosition = {50, -50};
    tw.Find("Canvas/Inner")->GetComponent<engine::RectTransform>()->sizeDelta = {400, 100};
    expectSame();
}

// A widget's frame asked on its own (rect(), screen corners) keeps the walk up to its
// canvas while the hierarchy holds, and a canvas keeps which scaler it scales by: after
// every change the frames must still be a full layout's, bit for bit.
TEST_F(WidgetCacheTest, FramesAskedAloneAnswerAsAFullLayout) {
    // Two root canvases with different scaling, one by screen size and one by a fixed factor, so a
    // widget moved across must change its scale as well as its place. Panel has no graphic of its
    // own; its rect is checked through the widgets below it.
    LoadOrFail(R"({"name": "UI", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler",
            "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [450, 800]}],
         "children": [
            {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [300, 200],
                                              "anchoredPosition": [20, -40]}],
             "children": [{"name": "Icon", "rotation": [0, 0, 20], "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1]},
                {"type": "Image"}]}]},
            {"name": "Side", "components": [{"type": "RectTransform", "sizeDelta": [100, 50],
                                             "anchoredPosition": [-150, 300]},
                                            {"type": "Image"}]}]},
        {"name": "Other", "components": [{"type": "Canvas"}, {"type": "CanvasScaler",
            "scaleFactor": 2}],
         "children": [{"name": "Box", "components": [{"type": "RectTransform",
            "sizeDelta": [80, 80], "anchoredPosition": [10, 10]}, {"type": "Image"}]}]}]})");
    tw.Step();
    auto rt = [&](const char* path) {
        return tw.Find(path)->GetComponent<engine::RectTransform>();
    };
    // Plain pointers are enough here: the changes move the canvases around and alter their scalers
    // but destroy neither canvas. Their paths do change, so finding them again by path would not
    // work throughout.
    engine::Canvas* const canvases[] = {tw.Get<engine::Canvas>("Canvas"),
                                        tw.Get<engine::Canvas>("Other")};
    // Compares in two parts: the scale of both canvases against one worked out here, then the
    // frame of each collected widget against the frame asked for on its own.
    auto expectSame = [&](const std::string& what) {
        std::vector<engine::Ref<engine::Canvas>> roots;
        // The roots are worked out on each call because Other spends one of the changes below
        // Canvas and is no root then.
        for (engine::Canvas* c : canvases)
            if (c->isRootCanvas()) roots.emplace_back(c);
        // A canvas scales by the scaler of the top canvas at or above it.
        for (engine::Canvas* c : canvases) {
            // The walk goes all the way up and overwrites `top` at each canvas it meets, so the
            // outermost one wins. While Other is nested, this yields Canvas, and Other's own
            // factor of 2 does not count.
            const engine::Canvas* top = c;
            for (Object* o = c->gameObject().parentObject(); o; o = o->parentObject())
                if (auto* up = o->GetComponent<engine::Canvas>()) top = up;
            // A missing or disabled scaler means a scale of 1. Both happen below: Canvas's is
            // switched off and Other's is destroyed.
            const auto* scaler = top->GetComponent<engine::CanvasScaler>();
            const float want =
                scaler && scaler->enabled()
                    ? scaler->ComputeScaleFactor({static_cast<float>(engine::Screen::width()),
                                                  static_cast<float>(engine::Screen::height())})
                    : 1.0f;
            EXPECT_EQ(c->scaleFactor(), want) << what << ": " << c->gameObject().Path();
        }
        std::vector<engine::ui_detail::Widget> widgets;
        engine::ui_detail::CollectWidgets(roots, widgets);
        // An empty list would let the loop below pass without comparing anything.
        ASSERT_FALSE(widgets.empty()) << what;
        for (const engine::ui_detail::Widget& w : widgets) {
            const engine::ui_detail::RectFrame got =
                engine::ui_detail::FrameOf(w.graphic->gameObject());
            // Compares bytes, not values within a tolerance: a frame that took another order of
            // float operations and differs in the last bit fails.
            EXPECT_EQ(std::memcmp(&got, &w.frame, sizeof got), 0)
                << what << ": " << w.graphic->gameObject().Path();
        }
    };
    // The changes pile up on one scene and their order matters. Later entries use paths made by
    // earlier ones, such as "Canvas/Other" after the nesting and "Other/Panel" after the move, so
    // a new entry must leave those paths intact. The lookups run when the entry does, not when the
    // list is built.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"as loaded", [] {}},
        {"a plain field",
         [&] {
             rt("Canvas/Panel")->anchoredPosition = {-30, 60};
         }},
        // Plain fields, at the top and the bottom of a chain: no hierarchy change.
        {"anchors",
         [&] {
             rt("Canvas/Panel/Icon")->anchorMin = {0.25f, 0};
         }},
        {"anchor max",
         [&] {
             // A change at the top of the chain: Icon's own fields stay as they were, but its
             // frame hangs on Panel's rect and must follow.
             rt("Canvas/Panel")->anchorMax = {0.6f, 0.5f};
         }},
        {"pivot",
         [&] {
             rt("Canvas/Panel/Icon")->pivot = {0, 1};
         }},
        {"size",
         [&] {
             rt("Canvas/Panel")->sizeDelta = {310, 190};
         }},
        {"turn",
         [&] {
             tw.Find("Canvas/Panel")->transform().SetLocalEulerAngles({0, 0, -15});
         }},
        {"scale",
         [&] {
             tw.Find("Canvas/Panel/Icon")->transform().SetLocalScale({2, 0.5f, 1});
         }},
        {"scaler field",
         [&] {
             // The screen is still 720 x 1280 here. Against 450 x 800 both axes give 1.6, against
             // 500 x 900 they give 1.44 and about 1.42, so a kept scale would show.
             tw.Get<engine::CanvasScaler>("Canvas")->referenceResolution = {500, 900};
         }},
        {"screen", [&] { engine::Screen::SetResolution(450, 975); }},
        {"re-parented",
         [&] {
             // From here on Side hangs below Panel and moves along with it to the other canvas.
             tw.Find("Canvas/Side")->transform().SetParent(&tw.Find("Canvas/Panel")->transform());
         }},
        {"to another canvas",
         [&] { tw.Find("Canvas/Panel")->transform().SetParent(&tw.Find("Other")->transform()); }},
        {"a canvas nested in another",
         [&] { tw.Find("Other")->transform().SetParent(&tw.Find("Canvas")->transform(), false); }},
        {"a nested canvas made root again",
         [&] { tw.Find("Canvas/Other")->transform().SetParent(nullptr, false); }},
        {"its scaler switched off",
         [&] { tw.Get<engine::CanvasScaler>("Canvas")->SetEnabled(false); }},
        {"a scaler destroyed", [&] { engine::Destroy(tw.Get<engine::CanvasScaler>("Other")); }},
        {"a scaler added",
         [&] { tw.Find("Other")->AddComponent<engine::CanvasScaler>()->scaleFactor = 3; }},
        {"a pass-through parent given a rect",
         [&] {
             // Holder starts without a rect and Panel goes under it first. The rect comes last, so
             // Panel's parent frame changes through an added component and not through a new
             // parent.
             engine::Object* holder = engine::CreateObject("Holder");
             holder->transform().SetParent(&tw.Find("Other")->transform(), false);
             tw.Find("Other/Panel")->transform().SetParent(&holder->transform(), false);
             holder->AddComponent<engine::RectTransform>()->sizeDelta = {50, 500};
         }},
        {"the screen resized", [&] { engine::Screen::SetResolution(1080, 1920); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        tw.Step();
        // Checked after each change and not once at the end, so a stale frame is reported under
        // the name of the change that caused it.
        expectSame(what);
    }
}

}  // namespace

namespace {

using engine::Color;

// A label with an outline and a shadow over a filled image, inside a canvas group.
const char* kPanel = R"(
    {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]},
        {"type": "CanvasGroup"}, {"type": "Image", "imageType": "Filled", "fillAmount": 0.5}],
     "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Text", "text": "Capacity 3 / 40", "fontSize": 40},
        {"type": "Outline", "effectDistance": [2, -2]},
        {"type": "Shadow", "effectDistance": [1, -3]}]}]})";

// Holds the kept draw list against one built from nothing, and counts how many widgets were built
// to get there. Right output with too many rebuilds fails as much as a stale list.
class DrawCacheTest : public WidgetCacheTest {
protected:
    /// The draw list as built from scratch for the scene as it stands.
    engine::UIDrawList Fresh() {
        // Goes through collecting and building with empty containers, so nothing from earlier
        // frames can slip into the expected list.
        std::vector<engine::Ref<engine::Canvas>> canvases{tw.Get<engine::Canvas>("Canvas")};
        std::vector<engine::ui_detail::Widget> widgets;
        engine::ui_detail::CollectWidgets(canvases, widgets);
        engine::UIDrawList out;
        engine::ui_detail::BuildDrawList(widgets, out);
        return out;
    }
    // Call it after a Step: the system's list is the one from the last frame, while the fresh one
    // reads the scene as it is now.
    void ExpectSameAsFresh() {
        const engine::UIDrawList& got = UISystem::Get()->drawList();
        const engine::UIDrawList want = Fresh();
        // The sizes are fatal checks because the loops below index both lists by the length of the
        // first.
        ASSERT_EQ(got.items.size(), want.items.size());
        ASSERT_EQ(got.vertices.size(), want.vertices.size());
        for (size_t i = 0; i < got.vertices.size(); ++i) {
            EXPECT_EQ(got.vertices[i].position, want.vertices[i].position) << i;
            EXPECT_EQ(got.vertices[i].uv, want.vertices[i].uv) << i;
            EXPECT_EQ(got.vertices[i].color, want.vertices[i].color) << i;
        }
        for (size_t i = 0; i < got.items.size(); ++i) {
            EXPECT_EQ(got.items[i].color, want.items[i].color) << i;
            EXPECT_EQ(got.items[i].fillAmount, want.items[i].fillAmount) << i;
            EXPECT_EQ(got.items[i].fontSize, want.items[i].fontSize) << i;
        }
    }
    // A running total, so tests take the difference around a change. Building the fresh list must
    // not add to it, as the comparison runs before the total is read.
    uint64_t Rebuilt() { return UISystem::Get()->widgetsRebuilt(); }
};

TEST_F(DrawCacheTest, EveryMeshInputRebuildsItsWidgetAndIdleFramesRebuildNothing) {
    LoadOrFail(ui_test::CanvasScene(kPanel));
    tw.Step();
    ExpectSameAsFresh();
    const uint64_t first = Rebuilt();
    // Panel's image and Label's text. The outline and the shadow belong to Label's mesh and do not
    // count as widgets.
    EXPECT_EQ(first, 2u);
    // Nothing changes in these frames, so the list must stay right without a single widget being
    // built.
    for (int i = 0; i < 3; ++i) {
        tw.Step();
        ExpectSameAsFresh();
    }
    EXPECT_EQ(Rebuilt(), first) << "idle frames built widgets again";

    auto label = [&] { return tw.Get<engine::Text>("Canvas/Panel/Label"); };
    auto image = [&] { return tw.Get<engine::Image>("Canvas/Panel"); };
    struct Change {
        const char* what;
        std::function<void()> apply;
        // An exact number: a higher one means untouched widgets were built too, a lower one that a
        // change was missed.
        uint64_t rebuilt;  // widgets built again
    };
    // The changes add up on one scene. A field of one widget costs one rebuild. Panel's rect costs
    // two because Label is stretched over it by its anchors, and the group's alpha costs two
    // because it reaches both. Hiding Label builds nothing, as Panel is still good; showing it
    // again builds Label alone.
    const std::vector<Change> changes = {
        {"text", [&] { label()->text = "Capacity 4 / 40"; }, 1},
        {"font size", [&] { label()->fontSize = 30; }, 1},
        {"text colour", [&] { label()->color = Color{1, 1, 0, 1}; }, 1},
        {"fill", [&] { image()->fillAmount = 0.75f; }, 1},
        {"image colour", [&] { image()->color = Color{0, 0, 1, 1}; }, 1},
        {"outline distance",
         [&] { tw.Get<engine::Outline>("Canvas/Panel/Label")->effectDistance = {4, -4}; }, 1},
        {"shadow switched off",
         [&] { tw.Get<engine::Shadow>("Canvas/Panel/Label")->SetEnabled(false); }, 1},
        {"rect", [&] { tw.Get<engine::RectTransform>("Canvas/Panel")->sizeDelta = {500, 90}; }, 2},
        {"canvas group alpha",
         [&] { tw.Get<engine::CanvasGroup>("Canvas/Panel")->alpha = 0.5f; }, 2},
        {"label deactivated", [&] { tw.Find("Canvas/Panel/Label")->SetActive(false); }, 0},
        {"label back", [&] { tw.Find("Canvas/Panel/Label")->SetActive(true); }, 1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const uint64_t before = Rebuilt();
        c.apply();
        // A single frame, so the change has to show in the very next draw list and not one later.
        tw.Step();
        ExpectSameAsFresh();
        EXPECT_EQ(Rebuilt() - before, c.rebuilt);
    }
}

}  // namespace

namespace {

// Idle frames compare keys without writing them: a key that stops short, runs on, or differs
// in one byte (strings included) is not the same.
TEST(MeshKeyTest, CheckingMatchesOnlyTheWholeKey) {
    using engine::MeshKey;
    const std::string label = "Capacity 3 / 40";
    MeshKey written;
    written.Add(3.5f);
    written.Add(label);
    // A copy of the bytes, which stays as it is whatever happens to the key that wrote it.
    const std::string old(written.bytes());
    // `add` feeds the same parts to whichever key it is given, so one case can run both in
    // checking and in writing.
    struct Case {
        const char* name;
        std::function<void(MeshKey&)> add;
        bool same;
    };
    // "short" is a true beginning of the old key, so matching part by part is not enough: the end
    // must be reached too. "longer" matches fully and then goes on. "number" and "text" keep the
    // length and differ in content alone.
    const Case cases[] = {
        {"equal", [&](MeshKey& k) { k.Add(3.5f); k.Add(label); }, true},
        {"short", [&](MeshKey& k) { k.Add(3.5f); }, false},
        {"longer", [&](MeshKey& k) { k.Add(3.5f); k.Add(label); k.Add(1); }, false},
        {"number", [&](MeshKey& k) { k.Add(3.25f); k.Add(label); }, false},
        {"text", [&](MeshKey& k) { k.Add(3.5f); k.Add(std::string("Capacity 4 / 40")); }, false},
        {"longer text", [&](MeshKey& k) { k.Add(3.5f); k.Add(label + "0"); }, false},
    };
    // One key serves all the cases, so a mismatch in one must not linger into the next.
    MeshKey key;
    for (const Case& c : cases) {
        // From here the parts added are compared with the old bytes and not stored, which the
        // empty bytes() below confirms.
        key.Check(old);
        c.add(key);
        EXPECT_EQ(key.Same(), c.same) << c.name;
        EXPECT_TRUE(key.bytes().empty()) << c.name;
        // Back to writing: the same parts now produce real bytes, and comparing those with the old
        // key must give the same verdict as the check did.
        key.Clear();
        c.add(key);
        EXPECT_EQ(key.bytes() == old, c.same) << c.name;
    }
}

}  // namespace
