// The interface keeps its widget tree between frames: every change that shows must still
// reach hit tests and the draw list, whether it goes through the hierarchy (activity,
// parents, new components) or a plain field (rect, colour).
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include "ui/ui_test_util.h"

namespace {

using engine::Object;
using engine::UISystem;
using engine::Vec2;

class WidgetCacheTest : public ui_test::UiTest {
protected:
    Object* Hit(float x, float y) { return UISystem::Get()->Raycast(Vec2(x, y)); }
    size_t DrawnCount() { return UISystem::Get()->drawList().items.size(); }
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
    EXPECT_EQ(Hit(360, 640), A());
    EXPECT_EQ(DrawnCount(), 2u);

    // A plain field: the rect moves without any hierarchy change.
    A()->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 300};
    tw.Step();
    EXPECT_EQ(Hit(360, 640), nullptr);
    EXPECT_EQ(Hit(360, 940), A());

    // Activity, a disabled graphic, a new graphic on a new child.
    A()->SetActive(false);
    tw.Step();
    EXPECT_EQ(Hit(360, 940), nullptr);
    EXPECT_EQ(DrawnCount(), 1u);
    A()->SetActive(true);
    tw.Find("Canvas/B")->GetComponent<engine::Image>()->SetEnabled(false);
    tw.Step();
    EXPECT_EQ(Hit(560, 640), nullptr);
    EXPECT_EQ(DrawnCount(), 1u);
    Object* c = engine::CreateObject("C");
    c->transform().SetParent(&tw.Find("Canvas")->transform(), false);
    c->AddComponent<engine::RectTransform>()->sizeDelta = {50, 50};
    c->AddComponent<engine::Image>();
    tw.Step();
    EXPECT_EQ(Hit(360, 640), c);
    EXPECT_EQ(DrawnCount(), 2u);

    // A colour written straight into the field shows in the next draw list.
    A()->GetComponent<engine::Image>()->color = {1, 0, 0, 1};
    tw.Step();
    const auto& list = UISystem::Get()->drawList();
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items.front().color, (engine::Color{1, 0, 0, 1}));

    // Destroyed widgets leave the tree.
    engine::Destroy(c);
    tw.Step();
    EXPECT_EQ(Hit(360, 640), nullptr);
}

}  // namespace
