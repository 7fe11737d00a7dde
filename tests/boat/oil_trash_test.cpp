// Oil slicks: the painted share of the slick turns into oil units on board, one per frame,
// for the oil pumper only, until 90 percent; then the slick fades out.
#include "game/boat/oil_trash.h"

#include "engine/core/object.h"
#include "engine/kits/nearby_painter.h"
#include "engine/kits/paintable_surface.h"
#include "engine/kits/sphere_brush.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/ship_manager.h"
#include "game/level/global_settings.h"

#include "boat/boat_scene.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Vec3;
using game::OilTrash;
using game::ShipManager;
using testing_support::TestWorld;

// A 10 m square slick with 200 mask texels: each painted texel is half a percent.
std::string Slick(const std::string& fields = "") {
    return R"({"name": "Slick", "components": [
        {"type": "MeshRenderer", "mesh": "quad", "size": [10, 0, 10], "color": [0, 0, 0, 0.8]},
        {"type": "PaintableSurface", "maskWidth": 20, "maskHeight": 10},
        {"type": "PaintChangeCounter"}, {"type": "OilTrash")" + fields + "}]}";
}

// Paints the first `n` texels, row by row, each with a tiny brush at its centre.
void PaintTexels(engine::PaintableSurface& s, int n) {
    for (int k = 0; k < n; ++k) {
        const Vec3 at{-5 + 0.25f + 0.5f * static_cast<float>(k % 20), 0,
                      -5 + 0.5f + static_cast<float>(k / 20)};
        const engine::Mat4 toUnit =
            glm::scale(engine::Mat4(1), Vec3(10)) * glm::translate(engine::Mat4(1), -at);
        s.PaintEllipsoid(toUnit, at - Vec3(0.1f), at + Vec3(0.1f));
    }
}

struct Fixture {
    TestWorld w;
    ShipManager* ships = nullptr;
    OilTrash* slick = nullptr;
    engine::PaintableSurface* surface = nullptr;
    game::GlobalSettings* totals = nullptr;

    explicit Fixture(const std::string& ship = "OilPumper", const std::string& fields = "") {
        boat_test::FreshSave();
        EXPECT_TRUE(w.Load(boat_test::BoatScene(ship, "four", Slick(fields))));
        ships = game::ShipManager::scr.get();
        slick = w.Get<OilTrash>("Slick");
        surface = w.Get<engine::PaintableSurface>("Slick");
        totals = game::GlobalSettings::scr.get();
    }
};

// The level starts with the collector; the slick has counted itself before the boat changes.
void Counted(Fixture& f) {
    f.w.StepSeconds(0.6);
    f.ships->ship = ShipManager::Ships::OilPumper;
}

TEST(OilTrashTest, FirstUnitComesBeforeAnyPaintingAndTheSlickCountsNinety) {
    Fixture f("Collect");
    Counted(f);
    EXPECT_EQ(f.totals->totalTrash, 90);
    EXPECT_EQ(f.ships->currentOil, 0);
    f.w.Step();
    EXPECT_EQ(f.ships->currentOil, 1);
    EXPECT_EQ(f.slick->percentage, 1);
    EXPECT_EQ(f.totals->totalClearedTrash, 1);
    f.w.Step(10);
    EXPECT_EQ(f.ships->currentOil, 1) << "nothing more without painting";
}

TEST(OilTrashTest, OtherShipsPayNothingWhateverThePaint) {
    for (const char* ship : {"Collect", "Magnet", "Saw"}) {
        SCOPED_TRACE(ship);
        Fixture f(ship);
        f.w.Step();
        PaintTexels(*f.surface, 100);
        f.w.Step(10);
        EXPECT_EQ(f.ships->currentOil, 0);
        EXPECT_EQ(f.totals->totalClearedTrash, 0);
    }
}

struct RoundCase {
    const char* name;
    int texels;        // painted, half a percent each
    float percentage;  // already paid out
    int units;         // paid by the next frame
};

class OilRoundingTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(OilRoundingTest, RoundsHalvesToEvenBeforeComparing) {
    const RoundCase& c = GetParam();
    Fixture f("Collect");
    Counted(f);
    PaintTexels(*f.surface, c.texels);
    f.slick->percentage = c.percentage;
    f.w.Step();
    EXPECT_EQ(f.ships->currentOil, c.units);
}

INSTANTIATE_TEST_SUITE_P(Painted, OilRoundingTest,
                         ::testing::Values(RoundCase{"At88_5", 177, 89, 0},
                                           RoundCase{"At89_5", 179, 89, 1},
                                           RoundCase{"At2_5", 5, 3, 0}, RoundCase{"At3_5", 7, 4, 1},
                                           RoundCase{"Behind", 20, 11, 0},
                                           RoundCase{"ClearedStaysCleared", 200, 90, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OilTrashTest, PaintedFarAheadPaysOneUnitAFrameAndFadesOutAtNinety) {
    Fixture f("Collect");
    game::SA::Hide::State().record.capacityOil = 1000;  // room for the whole slick
    Counted(f);
    PaintTexels(*f.surface, 200);  // 100 %
    f.w.Step(10);
    EXPECT_EQ(f.ships->currentOil, 10);
    f.w.Step(100);
    EXPECT_EQ(f.ships->currentOil, 90) << "units stop at 90 even with everything painted";
    EXPECT_EQ(f.slick->percentage, 90);
    EXPECT_EQ(f.totals->totalClearedTrash, f.totals->totalTrash) << "the slick is fully counted";
    EXPECT_FALSE(f.w.Find("Slick")->activeSelf());
    EXPECT_FALSE(f.slick->enabled());
    EXPECT_EQ(f.w.Get<engine::MeshRenderer>("Slick")->color.a, 0);
}

// Every unit paid counts one in the level total, whatever share of the slick it stands for,
// and the total holds exactly the units the slick pays: otherwise the level never finishes.
struct ShareCase {
    const char* name;
    const char* ship;  // at the start of the level
    float spawnPercentage;
    int units;
};

class OilShareTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(OilShareTest, TheUnitsPaidMeetTheLevelTotalExactly) {
    const ShareCase& c = GetParam();
    Fixture f(c.ship, R"(, "spawnPercentage": )" + std::to_string(c.spawnPercentage));
    game::SA::Hide::State().record.capacityOil = 1000;
    f.w.StepSeconds(0.6);  // the slick counts itself 0.5 s in
    f.ships->ship = ShipManager::Ships::OilPumper;
    PaintTexels(*f.surface, 200);
    f.w.Step(c.units + 20);
    EXPECT_EQ(f.ships->currentOil, c.units);
    EXPECT_EQ(f.totals->totalTrash, c.units);
    EXPECT_EQ(f.totals->totalClearedTrash, f.totals->totalTrash);
    EXPECT_FALSE(f.w.Find("Slick")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Shares, OilShareTest,
    ::testing::Values(ShareCase{"One", "Collect", 1, 90}, ShareCase{"Nine", "Collect", 9, 10},
                      ShareCase{"SevenDoesNotDivideNinety", "Collect", 7, 13},
                      // 0.1 in single precision: the summed steps reach 90 one unit late.
                      ShareCase{"ATenth", "Collect", 0.1f, 901},
                      // The first unit comes in the first frame, before the slick counts.
                      ShareCase{"PumperFromTheStart", "OilPumper", 1, 90},
                      ShareCase{"PumperFromTheStartNine", "OilPumper", 9, 10}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(OilTrashTest, AFullTankTakesNothingMoreAndThePaintedRestWaitsOnTheSlick) {
    Fixture f("Collect");
    Counted(f);
    PaintTexels(*f.surface, 200);  // far more than the tank of 10 holds
    f.w.Step(30);
    EXPECT_EQ(f.ships->currentOil, 10);
    EXPECT_EQ(f.totals->totalClearedTrash, 10);
    f.ships->currentOil = 0;  // sold
    f.w.Step(30);
    EXPECT_EQ(f.ships->currentOil, 10) << "the rest pays out once there is room";
    EXPECT_EQ(f.slick->percentage, 20);
}

TEST(OilTrashTest, ClearAmountCountsTheRemainingWeightToBothTotals) {
    Fixture f("Collect", R"(, "spawnPercentage": 2)");
    f.slick->percentage = 30;
    f.slick->ClearAmount();
    EXPECT_EQ(f.totals->totalTrash, 30);
    EXPECT_EQ(f.totals->totalClearedTrash, 30);
}

TEST(OilTrashTest, SpawnPercentageZeroOrLessIsReportedAndCountsAsCleared) {
    for (const char* bad : {"0", "-1", "0.001"}) {
        SCOPED_TRACE(bad);
        Fixture f("OilPumper", std::string(R"(, "spawnPercentage": )") + bad);
        f.w.StepSeconds(1);
        EXPECT_TRUE(f.w.LogContains("OilTrash on \"Slick\": field spawnPercentage"));
        EXPECT_FALSE(f.w.Find("Slick")->activeSelf());
        EXPECT_EQ(f.ships->currentOil, 0);
        f.slick->ClearAmount();
        EXPECT_TRUE(std::isfinite(f.totals->totalTrash));
        EXPECT_EQ(f.totals->totalTrash, 0);
        EXPECT_EQ(f.totals->totalClearedTrash, 0);
    }
}

TEST(OilTrashTest, VacuumPaintsOnlyWhileTheOilLoadHasRoom) {
    boat_test::FreshSave();
    TestWorld w;
    // The vacuum carries the brush and the painter; the loadout switches the painter.
    ASSERT_TRUE(w.Load(boat_test::BoatScene("OilPumper", "four", Slick())));
    engine::Object* vacuum = w.Find("Boat/OilShip/Vacuum");
    auto* brush = vacuum->AddComponent<engine::SphereBrush>();
    auto* painter = vacuum->AddComponent<engine::NearbyPainter>();
    brush->radius = 1;
    w.Step();
    EXPECT_FLOAT_EQ(brush->scale.x, 2.8f) << "sized by the loadout: vacuum x 1 times 2.8";
    EXPECT_TRUE(painter->enabled());
    game::ShipManager::scr->currentOil = game::SA::Data().capacityOil;
    w.Step();
    EXPECT_FALSE(painter->enabled());
    game::ShipManager::scr->currentOil = 0;
    w.Step();
    EXPECT_TRUE(painter->enabled());
}

}  // namespace
