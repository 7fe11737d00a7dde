// Station markers and the hint line keep what they found (stations, icons, trigger volumes,
// hints' groups) between frames; every change to those must still show in what is drawn.
#include "game/ui/station_markers.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shapes.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/boat/ship_changer.h"
#include "game/ui/hint_line.h"

#include "ui/ui_test_util.h"

#include <cmath>
#include <string>

namespace {

class StationMarkersTest : public ui_test::UiTest {
protected:
    game::StationMarkers* Markers() { return tw.Get<game::StationMarkers>("Canvas/Markers"); }
    /// Whether the icon of the station at `path` is up.
    bool Shown(const std::string& path) {
        const engine::Object* station = tw.Find(path);
        for (const auto& icon : tw.Find("Canvas/Markers")->children()) {
            const engine::RectTransform* rt = icon->GetComponent<engine::RectTransform>();
            if (!icon->activeSelf() || !rt || !station) continue;
            // An icon sits over its station: the identity camera puts x = 0.5 at 3/4 width.
            const float x = station->transform().position().x;
            if (std::abs(rt->anchoredPosition.x - x * 360) < 1) return true;
        }
        return false;
    }
};

TEST_F(StationMarkersTest, IconsFollowEveryChangeToTheirStations) {
    LoadOrFail(R"({"name": "Level", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Markers", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "StationMarkers", "changerSprite": "", "height": 0, "size": 40}]}]},
        {"name": "West", "position": [-0.5, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true}, {"type": "ShipChanger"}]},
        {"name": "East", "position": [0.5, 0, 0], "components": [{"type": "ShipChanger"}]}]})");
    engine::CameraView::SetMain({});
    tw.Step();
    EXPECT_EQ(Markers()->shownCount(), 0u) << "no sprite, no icons";

    // A sprite written into the field is picked up at the next look for stations.
    Markers()->changerSprite = "Sprites/Marker";
    tw.StepSeconds(1.1);
    EXPECT_TRUE(Shown("West"));
    EXPECT_TRUE(Shown("East"));
    EXPECT_EQ(Markers()->shownCount(), 2u);

    tw.Get<engine::Collider>("West")->SetEnabled(false);
    tw.Step();
    EXPECT_FALSE(Shown("West")) << "its volume is off";
    engine::Destroy(tw.Get<engine::Collider>("West"));
    tw.Step(2);
    EXPECT_TRUE(Shown("West")) << "no volume at all";

    // A volume added (off) to a station that had none hides it.
    tw.Find("East")->AddComponent<engine::BoxCollider>()->SetEnabled(false);
    tw.Step();
    EXPECT_FALSE(Shown("East"));
    tw.Find("East")->SetActive(false);
    tw.Get<engine::Collider>("East")->SetEnabled(true);
    tw.Step();
    EXPECT_FALSE(Shown("East")) << "the station is hidden";
    tw.Find("East")->SetActive(true);
    tw.Step();
    EXPECT_TRUE(Shown("East"));

    // Moved by its transform, the icon follows.
    tw.Find("East")->transform().SetPosition({0.25f, 0, 0});
    tw.Step();
    EXPECT_TRUE(Shown("East"));

    engine::Destroy(tw.Find("West"));
    tw.Step(2);
    EXPECT_FALSE(Shown("West"));
    EXPECT_EQ(Markers()->shownCount(), 1u);

    // A station made later gets an icon within a second.
    engine::Object* late = engine::CreateObject("Late");
    late->transform().SetPosition({-0.75f, 0, 0});
    late->AddComponent<game::ShipChanger>();
    tw.StepSeconds(1.1);
    EXPECT_TRUE(Shown("Late"));
    EXPECT_EQ(Markers()->shownCount(), 2u);
}

}  // namespace

namespace {

// The hint line keeps each hint's canvas group between frames; a hint list written anew,
// a group destroyed or a hint destroyed must not leave it hiding the wrong thing.
TEST_F(StationMarkersTest, TheHintLineHidesExactlyTheHintsThatLost) {
    LoadOrFail(ui_test::CanvasScene(R"(
        {"name": "Line", "components": [{"type": "RectTransform"}, {"type": "HintLine",
           "hints": ["Canvas/A", "Canvas/B"]}]},
        {"name": "A", "components": [{"type": "RectTransform"}]},
        {"name": "B", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "C", "components": [{"type": "RectTransform"}]})"));
    auto* line = tw.Get<game::HintLine>("Canvas/Line");
    auto alpha = [&](const char* path) {
        const auto* g = tw.Find(path)->GetComponent<engine::CanvasGroup>();
        return g ? g->alpha : 1.0f;
    };
    tw.Step();
    EXPECT_EQ(line->current(), tw.Find("Canvas/A"));
    tw.Find("Canvas/B")->SetActive(true);
    tw.Step();
    EXPECT_EQ(line->current(), tw.Find("Canvas/B"));
    EXPECT_EQ(alpha("Canvas/A"), 0.0f);
    EXPECT_EQ(alpha("Canvas/B"), 1.0f);

    // The list written anew, no hierarchy change: C (showing first) wins, A draws again.
    line->hints = {tw.Find("Canvas/C"), tw.Find("Canvas/B")};
    tw.Step();
    EXPECT_EQ(alpha("Canvas/C"), 0.0f) << "B came up later";
    line->hints = {tw.Find("Canvas/B"), tw.Find("Canvas/A")};
    tw.Step();
    EXPECT_EQ(line->current(), tw.Find("Canvas/A"));
    EXPECT_EQ(alpha("Canvas/B"), 0.0f);

    // A's group destroyed while it loses: a new one hides it.
    engine::Destroy(tw.Find("Canvas/A")->GetComponent<engine::CanvasGroup>());
    tw.Step();
    tw.Find("Canvas/A")->SetActive(false);
    tw.Step();
    tw.Find("Canvas/A")->SetActive(true);
    tw.Find("Canvas/B")->SetActive(false);
    tw.Step();
    tw.Find("Canvas/B")->SetActive(true);
    tw.Step();
    EXPECT_EQ(line->current(), tw.Find("Canvas/B"));
    EXPECT_EQ(alpha("Canvas/A"), 0.0f);
    EXPECT_EQ(alpha("Canvas/B"), 1.0f);
}

}  // namespace
