// The pieces that float over play in the level scene (station markers, the off-screen
// indicator's arrows and boxes, the hint's pointer and line, the no-connection notice) at three phone
// shapes, with and without a notch: each lies whole inside the safe area and off the boat,
// with the boat at its sell station, and the notice covers no other piece.
#include "engine/core/object.h"
#include "engine/kits/off_screen_indicator.h"
#include "engine/platform/reachability.h"
#include "engine/ui/font_shaper.h"
#include "engine/ui/keep_clear.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "game/framework/sa.h"
#include "game/level/level_settings.h"
#include "game/ui/hint_line.h"
#include "game/ui/hint_pointer.h"
#include "game/ui/station_markers.h"

#include "support/drawn_bounds.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Rect;
using game::SA;
using testing_support::DrawnBounds;
using testing_support::TestWorld;
namespace fit = engine::ScreenFit;

/// The level canvas's object at `path` below the first object named like its first part
/// (safe-area holders rename themselves, so paths start below them).
engine::Object* Named(const std::string& path, engine::Object* from = nullptr) {
    if (!from) from = engine::FindObject("Canvas");
    if (!from) return nullptr;
    const std::string first = path.substr(0, path.find('/'));
    for (const auto& c : from->children()) {
        if (c->name() == first) {
            if (first.size() == path.size()) return c.get();
            if (engine::Transform* t = c->transform().Find(path.substr(first.size() + 1)))
                return &t->gameObject();
        }
        if (engine::Object* o = Named(path, c.get())) return o;
    }
    return nullptr;
}

struct Piece {
    std::string name;
    Rect rect;
};

TEST(FloatingPiecesTest, StayWholeInsideTheSafeAreaOffTheBoatAndClearOfTheNotice) {
    const struct {
        int width, height;
    } shapes[] = {{450, 800}, {450, 975}, {1080, 1920}};
    for (const auto& shape : shapes) {
        for (const int notch : {0, shape.height / 10}) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                         " notch " + std::to_string(notch));
            SA::Hide::State().record = {};
            TestWorld w;
            engine::SetTextShaper(
                std::make_unique<engine::FontShaper>(std::string(CS_ASSETS_DIR) + "/resources"));
            engine::Screen::SetResolution(shape.width, shape.height);
            const Rect safe{0, 0, static_cast<float>(shape.width),
                            static_cast<float>(shape.height - notch)};
            engine::Screen::SetSafeArea(safe);
            ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
            SA::SetIsGame(true);
            engine::Network::SetOffline(true);  // the notice stays up once shown
            w.Step(3);
            // The sale's hint (which turns the indicator on), its pointer and the notice.
            for (const char* path : {"Tutorial/Sell", "Tutorial/SellArrow", "Notice"}) {
                engine::Object* o = Named(path);
                ASSERT_NE(o, nullptr) << path;
                o->SetActive(true);
            }
            const engine::Object* station = game::LevelSettings::scr->tutorialTarget.get();
            ASSERT_NE(station, nullptr);
            w.Find("Boat")->transform().SetPosition(station->transform().position());
            w.StepSeconds(2);  // the camera settles on the boat at the dock

            const engine::KeepClear* boatMark = w.Find("Boat")->GetComponent<engine::KeepClear>();
            ASSERT_NE(boatMark, nullptr);
            const std::optional<Rect> boat = boatMark->screenRect();
            ASSERT_TRUE(boat.has_value());
            EXPECT_TRUE(fit::Overlap(*boat, safe)) << "the boat is not on screen";
            const Rect notice = Named("Notice")->GetComponent<engine::RectTransform>()->screenRect();

            std::vector<Piece> pieces;
            auto* markers = engine::FindObjectsOfType<game::StationMarkers>().front();
            for (const auto& child : markers->gameObject().children())
                if (child->activeSelf())
                    pieces.push_back({"marker", child->GetComponent<engine::RectTransform>()->screenRect()});
            const size_t markerCount = pieces.size();
            auto* indicator = engine::FindObjectsOfType<engine::OffScreenIndicator>().front();
            for (const auto& s : indicator->shown())
                pieces.push_back({s.arrow ? "arrow" : "box",
                                  s.object->GetComponent<engine::RectTransform>()->screenRect()});
            const size_t indicatorCount = pieces.size() - markerCount;
            auto* pointer = engine::FindObjectsOfType<game::HintPointer>().front();
            ASSERT_NE(pointer->arrow(), nullptr);
            pieces.push_back({"pointer", pointer->arrow()->GetComponent<engine::RectTransform>()->screenRect()});
            auto* line = engine::FindObjectsOfType<game::HintLine>().front();
            ASSERT_EQ(line->current(), Named("Tutorial/Sell"));
            engine::UISystem::Get()->RebuildDrawList();
            pieces.push_back({"hint line", DrawnBounds(line->current())});
            EXPECT_GT(pieces.back().rect.width, 0) << "the hint is not drawn";
            EXPECT_GT(markerCount, 0u);
            EXPECT_GT(indicatorCount, 0u);

            for (const Piece& p : pieces) {
                SCOPED_TRACE(p.name);
                EXPECT_TRUE(fit::Within(p.rect, safe));
                EXPECT_FALSE(fit::Overlap(p.rect, *boat)) << "over the boat";
                EXPECT_FALSE(fit::Overlap(p.rect, notice)) << "under the notice";
            }
            EXPECT_TRUE(fit::Within(notice, safe));
            for (const char* path : {"CoinPill", "LevelText", "LevelBarParent", "ShipChanger"})
                EXPECT_FALSE(fit::Overlap(
                    notice, Named(path)->GetComponent<engine::RectTransform>()->screenRect()))
                    << "the notice covers " << path;
            // An upgrade panel opening under the notice pushes it down, off the panel.
            Named("UpgradeCanvasPlastic")->SetActive(true);
            w.Step(2);
            const Rect moved = Named("Notice")->GetComponent<engine::RectTransform>()->screenRect();
            EXPECT_TRUE(fit::Within(moved, safe));
            for (const char* path : {"UpgradeCanvasPlastic", "UpgradeCanvasPlastic/Hand"})
                EXPECT_FALSE(fit::Overlap(moved, Named(path)->GetComponent<engine::RectTransform>()->screenRect()))
                    << "the notice covers " << path;
            Named("UpgradeCanvasPlastic")->SetActive(false);

            // The ship hint's pointer leads to a changer station, off the boat as well.
            Named("Tutorial/Sell")->SetActive(false);
            Named("Tutorial/Ship")->SetActive(true);
            w.Step(2);
            auto* shipPointer = Named("Tutorial/Ship")->GetComponent<game::HintPointer>();
            ASSERT_NE(shipPointer, nullptr);
            ASSERT_NE(shipPointer->arrow(), nullptr);
            EXPECT_TRUE(shipPointer->arrow()->activeInHierarchy());
            const Rect arrow = shipPointer->arrow()->GetComponent<engine::RectTransform>()->screenRect();
            EXPECT_TRUE(fit::Within(arrow, safe));
            if (const std::optional<Rect> b = boatMark->screenRect()) EXPECT_FALSE(fit::Overlap(arrow, *b));

            engine::Network::SetOffline(false);
            engine::SetTextShaper(nullptr);
            engine::Screen::ResetSafeArea();
        }
    }
}

}  // namespace
