// What floating pieces keep clear of: the list of marked rectangles is kept between asks,
// and must answer as a fresh look at every mark does after each change that could move,
// hide, add or remove one.
#include "engine/ui/keep_clear.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

#include "ui/ui_test_util.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::KeepClear;
using engine::Rect;

class KeepClearTest : public ui_test::UiTest {
protected:
    // Gives null for a missing object as well as for one without a mark, since paths in the list
    // stop being valid as the test moves and destroys things.
    KeepClear* Mark(const std::string& path) {
        engine::Object* o = tw.Find(path);
        return o ? o->GetComponent<KeepClear>() : nullptr;
    }
    /// The marks in `order` (the order they were turned on) looked at one by one.
    std::vector<Rect> Fresh(bool widgetsOnly, const KeepClear* except) {
        // Built from scratch on each call and following the same rules as the kept list: marks
        // that are off, hidden by a parent or excepted are left out, and so is one without a
        // screen rectangle.
        std::vector<Rect> out;
        for (const std::string& path : order) {
            const KeepClear* k = Mark(path);
            if (!k || k == except || !k->isActiveAndEnabled()) continue;
            if (widgetsOnly && !k->GetComponent<engine::RectTransform>()) continue;
            if (const auto r = k->screenRect()) out.push_back(*r);
        }
        return out;
    }
    // Compares all four combinations of the two arguments. The excepted mark is B, looked up under
    // either canvas because the test moves its panel from one to the other.
    void ExpectAsFresh(const char* step) {
        SCOPED_TRACE(step);
        for (const bool widgetsOnly : {false, true})
            for (const KeepClear* except :
                 {static_cast<KeepClear*>(nullptr),
                  Mark("Canvas/Panel/B") ? Mark("Canvas/Panel/B") : Mark("Scaled/Panel/B")}) {
                const std::vector<Rect> kept = KeepClear::Current(widgetsOnly, except);
                const std::vector<Rect> fresh = Fresh(widgetsOnly, except);
                // Stops this comparison if the sizes differ, as the byte compare below reads the
                // same length from both lists.
                ASSERT_EQ(kept.size(), fresh.size()) << "widgets only " << widgetsOnly;
                // Compares bytes, so order counts and no rounding is forgiven: a kept rectangle
                // has to be the very one a new calculation gives.
                EXPECT_EQ(std::memcmp(kept.data(), fresh.data(), kept.size() * sizeof(Rect)), 0);
            }
    }

    // Kept up by hand: the test rewrites it whenever a change alters the order in which marks were
    // turned on, or the path to one.
    std::vector<std::string> order;
};

TEST_F(KeepClearTest, TheKeptListAnswersAsAFreshLookAfterEveryChange) {
    LoadOrFail(R"({"name": "UI", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]},
                                       {"type": "KeepClear"}]},
          {"name": "Panel", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200]}],
           "children": [{"name": "B", "components": [{"type": "RectTransform"}, {"type": "KeepClear"}]}]},
          {"name": "C", "components": [{"type": "RectTransform", "sizeDelta": [30, 30]}]}]},
        {"name": "Scaled", "components": [{"type": "Canvas"}, {"type": "CanvasScaler",
           "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [450, 800]}],
         "children": [{"name": "D", "components": [{"type": "RectTransform",
           "anchoredPosition": [40, -60]}, {"type": "KeepClear"}]}]},
        {"name": "Boat", "components": [{"type": "KeepClear", "size": [0.2, 0.2, 0.2]}]}]})");
    order = {"Canvas/A", "Canvas/Panel/B", "Scaled/D", "Boat"};
    // The boat's mark lies in the world and needs a camera to have a screen rectangle; without one
    // the count below would be 3.
    engine::CameraView::SetMain({});
    tw.Step();
    ASSERT_NE(Mark("Canvas/Panel/B"), nullptr);
    ExpectAsFresh("as loaded");
    // A fixed count, so that two lists which are both wrongly empty cannot pass as equal.
    EXPECT_EQ(KeepClear::Current().size(), 4u);

    // Plain field writes call no setter that could announce the change, so the list has to notice
    // them when asked. The panel carries no mark itself, but B lies inside it.
    tw.Find("Canvas/A")->GetComponent<engine::RectTransform>()->anchoredPosition = {-80, 30};
    tw.Find("Canvas/Panel")->GetComponent<engine::RectTransform>()->sizeDelta = {300, 20};
    tw.Find("Boat")->transform().SetPosition({0.3f, -0.2f, 0});
    ExpectAsFresh("moved by plain fields and the transform");

    Mark("Canvas/Panel/B")->SetEnabled(false);
    ExpectAsFresh("a mark turned off");
    Mark("Canvas/Panel/B")->SetEnabled(true);
    order = {"Canvas/A", "Scaled/D", "Boat", "Canvas/Panel/B"};
    ExpectAsFresh("turned on again, now last");

    // B's own switch stays on here; only its parent goes. B is already last in the order, so
    // showing it again needs no new order.
    tw.Find("Canvas/Panel")->SetActive(false);
    ExpectAsFresh("its parent hidden");
    tw.Find("Canvas/Panel")->SetActive(true);
    ExpectAsFresh("its parent shown again");
    // With false the panel keeps its local values, so B's screen place is now worked out under the
    // scaled canvas. Its path changes but its turn in the order does not.
    tw.Find("Canvas/Panel")->transform().SetParent(&tw.Find("Scaled")->transform(), false);
    order = {"Canvas/A", "Scaled/D", "Boat", "Scaled/Panel/B"};
    ExpectAsFresh("moved into the scaled canvas");

    tw.Find("Canvas/C")->AddComponent<KeepClear>();
    order.push_back("Canvas/C");
    ExpectAsFresh("a new mark");

    tw.Find("Boat")->AddComponent<engine::RectTransform>();
    ExpectAsFresh("the world mark became a widget");

    // Destruction is completed by the next step, so the answer is checked both before and after
    // it.
    engine::Destroy(Mark("Canvas/A"));
    ExpectAsFresh("a mark being destroyed");
    tw.Step();
    ExpectAsFresh("a mark destroyed");
    // Five marks less A: D, the boat, B and C.
    EXPECT_EQ(KeepClear::Current().size(), 4u);

    tw.Find("Boat")->GetComponent<engine::RectTransform>()->SetEnabled(false);
    ExpectAsFresh("the world mark's RectTransform turned off: still a widget");
    engine::Destroy(tw.Find("Boat")->GetComponent<engine::RectTransform>());
    tw.Step();
    engine::CameraView::ClearMain();
    ExpectAsFresh("a world mark again, with no camera");
    // D, B and C remain; the boat is a world mark again and has no rectangle without a camera.
    EXPECT_EQ(KeepClear::Current().size(), 3u);
}

}  // namespace
