// The oil station: the whole load goes from the boat's bag into the oil truck over one
// second, then 10 coins a unit; a hose comes up along a five-point spline and drains again.
#include "game/economy/oil_sell.h"

#include "engine/core/object.h"
#include "engine/kits/spline.h"
#include "engine/kits/tube_mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/runtime_mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/boat/character_move.h"
#include "game/boat/ship_manager.h"
#include "game/economy/truck_manager.h"

#include "economy/economy_scene.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec3;
using game::OilSell;
using game::ShipManager;
using testing_support::TestWorld;

// Test data for a station at (-20, 0, 0), so its nozzle at local (-4, 3, 0) lies at world (-24, 3,
// 0). The hose begins inactive, with its renderer off and both clips at 1, so no length of tube is
// open until a sale changes them. The spline has five points to match the five positions the
// station computes.
const char* kOilStation = R"({"name": "OilStation", "position": [-20, 0, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [10, 1, 10]},
     {"type": "OilSell", "liquidStartPos": "OilStation/Nozzle", "modifierSpeed": 0.5,
      "comp": "OilStation/Hose", "hoseMesh": "OilStation/Hose",
      "hoseMeshRenderer": "OilStation/Hose"}],
   "children": [
     {"name": "Nozzle", "position": [-4, 3, 0]},
     {"name": "Hose", "active": false, "components": [
        {"type": "Spline", "points": [[0, 0, 0], [0, 0, 1], [0, 0, 2], [0, 0, 3], [0, 0, 4]]},
        {"type": "TubeMesh", "clipStart": 1, "clipEnd": 1,
         "sizeKeys": [{"start": 0, "end": 0.5}, {"start": 0.5, "end": 1}]},
        {"type": "MeshRenderer", "mesh": "none", "enabled": false}]}]})";

// Loads the oil scene once per test and keeps raw pointers into it. They stay usable only while
// the world in this fixture lives, so they must not outlast it.
struct Fixture {
    TestWorld w;
    ShipManager* ships = nullptr;
    OilSell* station = nullptr;
    game::TruckManager* trucks = nullptr;
    engine::SkinnedMeshRenderer* truckLoad = nullptr;

    Fixture() {
        economy_test::FreshSave();
        EXPECT_TRUE(economy_test::LoadSellScene(w, "OilPumper", kOilStation));
        // The Leave clip lasts 1 s and calls ChangeType at 0.5 s, so 1.1 s carries the trucks past
        // the swap and back to Idle before a sale begins.
        w.StepSeconds(1.1);  // the oil truck the loadout called in has arrived
        ships = ShipManager::scr.get();
        station = w.Get<OilSell>("OilStation");
        trucks = game::TruckManager::scr.get();
        // Entry 1 of truckBlends is Trucks/Oil/Load; entry 0 is the garbage truck. The same index
        // is passed to SetBlendFill below.
        truckLoad = trucks->truckBlends[1].get();
        // The PastFull case expects 82.5 + 27.5 = 110 on this mesh, so its ceiling is raised well
        // above that sum.
        truckLoad->maxBlendWeight = 1000;
    }
    // Calls the trigger handler directly with the boat's collider, so a test decides exactly when
    // a contact happens and need not steer the boat into the station.
    void Stay() { station->OnTriggerStay(*w.Get<engine::Collider>("Boat")); }
    float Bag() {
        return w.Get<engine::SkinnedMeshRenderer>("Boat/OilBag")->GetBlendShapeWeight(0);
    }
};

struct SaleCase {
    const char* name;
    int32_t capacity, units;
    float truckBefore;
    // For capacity 15, h = 35 / 2 = 17 and a full bag peaks at 33. For capacity 60, h = -10 / 2 =
    // -5 and the peak is 55, so 30 units, half a load, give 27.5.
    float startBlend;  // the bag's fill for that load, and the truck's rise
    bool leaves;
};

class OilSaleTest : public ::testing::TestWithParam<SaleCase> {};

TEST_P(OilSaleTest, MovesTheLoadIntoTheTruckOverOneSecondThenPays) {
    const SaleCase& c = GetParam();
    Fixture f;
    // Capacity goes in before ChangeOilBag, because the expected fill of the bag depends on both
    // the capacity and the units carried.
    game::SA::Hide::State().record.capacityOil = c.capacity;
    f.trucks->SetBlendFill(1, c.truckBefore);
    f.ships->currentOil = c.units;
    // Setting currentOil is followed by this call so that the bag mesh shows the load before the
    // sale starts to drain it.
    f.ships->ChangeOilBag();
    f.Stay();
    // The count drops to zero on the first contact while the bag still looks full; from here the
    // station holds the amount in OilAmount.
    EXPECT_EQ(f.ships->currentOil, 0) << "taken at once";
    EXPECT_EQ(f.station->OilAmount(), c.units);
    EXPECT_NEAR(f.Bag(), c.startBlend, 1e-3f);
    f.w.StepSeconds(0.5);
    // The drain advances in frame steps, so the half-way value gets a 5 % margin: a bag that began
    // at 30 may read 15 plus or minus about 1.5.
    EXPECT_NEAR(f.Bag(), c.startBlend * 0.5f, c.startBlend * 0.05f + 1e-3f);
    EXPECT_EQ(game::SA::Data().coins, 0) << "paid once the second is over";
    // Brings the total to 1.05 s, just past the end of the one-second transfer.
    f.w.StepSeconds(0.55);
    EXPECT_EQ(game::SA::Data().coins, c.units * 10);
    EXPECT_NEAR(f.truckLoad->GetBlendShapeWeight(0), c.truckBefore + c.startBlend, 1e-3f);
    EXPECT_NEAR(f.Bag(), 0, 1e-3f);
    EXPECT_EQ(f.w.Get<engine::Text>("Money")->text, std::to_string(c.units * 10));
    // A truck that leaves is swapped 0.5 s into its Leave clip, so another 0.6 s is enough to see
    // it emptied.
    f.w.StepSeconds(0.6);
    // A full truck drives off and comes back empty.
    EXPECT_EQ(f.truckLoad->GetBlendShapeWeight(0) == 0.0f, c.leaves);
}

// h = (50 - c) / 2 truncated towards zero; peak 50 - h.
INSTANTIATE_TEST_SUITE_P(Loads, OilSaleTest,
                         ::testing::Values(SaleCase{"Fresh", 10, 10, 0, 30, false},
                                           SaleCase{"Capacity15", 15, 15, 0, 33, false},
                                           SaleCase{"Capacity55", 55, 55, 0, 52, false},
                                           SaleCase{"HalfOf60", 60, 30, 0, 27.5f, false},
                                           SaleCase{"PastFull", 60, 30, 82.5f, 27.5f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OilSellTest, NoSaleWhileTheBoatRunsOrForAnotherShipOrWithoutOil) {
    Fixture f;
    // First refusal: nothing has been loaded yet, so the contact must not start a sale.
    f.Stay();
    EXPECT_EQ(f.station->OilAmount(), 0);
    f.ships->currentOil = 5;
    game::CharacterMove::scr->isRunning = true;
    f.Stay();
    EXPECT_EQ(f.ships->currentOil, 5);
    // Running is switched off again so that the last refusal can come only from the ship kind,
    // with the 5 units still aboard.
    game::CharacterMove::scr->isRunning = false;
    f.ships->ship = ShipManager::Ships::Saw;
    f.Stay();
    EXPECT_EQ(f.ships->currentOil, 5);
}

TEST(OilSellTest, HoseComesUpAlongFivePointsFlowsAndDrains) {
    Fixture f;
    // The lookup uses the bare name because the hose is no longer a child of OilStation once the
    // scene has started.
    auto* spline = f.w.Get<engine::Spline>("Hose");
    auto* tube = f.w.Get<engine::TubeMesh>("Hose");
    ASSERT_TRUE(spline && tube);
    EXPECT_EQ(spline->gameObject().parentObject(), nullptr) << "detached at start";
    f.ships->currentOil = 10;
    f.Stay();
    // Points: nozzle, bag + 2 up, the middle 15 up, and the two between lifted 0.5.
    const Vec3 nozzle{-24, 3, 0};
    const Vec3 bag = f.w.Find("Boat/OilBag")->transform().position();
    EXPECT_EQ(f.station->positions[0], nozzle);
    EXPECT_EQ(f.station->positions[4], bag + Vec3(0, 2, 0));
    EXPECT_EQ(f.station->positions[2], (nozzle + bag) * 0.5f + Vec3(0, 15, 0));
    EXPECT_EQ(f.station->positions[1], (nozzle + f.station->positions[2]) * 0.5f + Vec3(0, 0.5f, 0));
    // The contact computes the positions at once but shows the hose later, so it must still be
    // hidden before any time has passed.
    EXPECT_FALSE(f.w.Find("Hose")->activeSelf()) << "up after 0.05 s";
    f.w.StepSeconds(0.07);
    EXPECT_TRUE(f.w.Find("Hose")->activeSelf());
    EXPECT_TRUE(f.station->isLiquidSpline);
    for (int i = 0; i < 5; ++i) {
        // Compared in world space, since the station's positions are world positions whatever the
        // transform of the detached hose.
        const Vec3 p = spline->GetPointWorldPosition(i);
        EXPECT_NEAR(glm::length(p - f.station->positions[static_cast<size_t>(i)]), 0, 1e-4f) << i;
    }
    // clipEnd stays at 1 and clipStart falls from 1 to 0, so the open part begins at position 4,
    // over the bag, and lengthens towards the nozzle.
    EXPECT_GT(tube->clipStart, 0.0);
    EXPECT_LT(tube->clipStart, 1.0) << "growing from the boat's end";
    EXPECT_EQ(tube->clipEnd, 1.0);
    f.w.StepSeconds(0.2);
    EXPECT_EQ(tube->clipStart, 0.0);
    EXPECT_FALSE(tube->mesh()->data.indices.empty());
    // Flowing: both keys travel by modifierSpeed and their weight is their end.
    const double start = tube->sizeKeys[0].start;
    f.w.StepSeconds(0.1);
    EXPECT_GT(tube->sizeKeys[0].start, start);
    // Exact equality is intended: the weight is the key's end converted to float, so both must
    // come from the same update.
    EXPECT_EQ(tube->sizeKeys[0].blendWeight, static_cast<float>(tube->sizeKeys[0].end));
    // Paid after a second; drained about 0.15 s later.
    f.w.StepSeconds(0.8);
    // The steps add up to 0.07 + 0.2 + 0.1 + 0.8 = 1.17 s, just beyond the 1 s sale and the 0.15 s
    // drain.
    EXPECT_FALSE(f.w.Find("Hose")->activeSelf());
    EXPECT_FALSE(f.station->isLiquidSpline);
    EXPECT_FALSE(f.w.Get<engine::MeshRenderer>("Hose")->enabled());
}

TEST(OilSellTest, AHoseWithoutItsPiecesIsReportedAndTheSaleStillPays) {
    economy_test::FreshSave();
    TestWorld w;
    // This station names no nozzle, hose or renderer. The missing pieces must cost only the
    // visuals: 3 units still pay 30 coins, and the log names the object.
    ASSERT_TRUE(economy_test::LoadSellScene(w, "OilPumper", R"({"name": "Bare", "components": [
        {"type": "BoxCollider", "isTrigger": true}, {"type": "OilSell"}]})"));
    ShipManager::scr->currentOil = 3;
    w.Get<OilSell>("Bare")->OnTriggerStay(*w.Get<engine::Collider>("Boat"));
    w.StepSeconds(1.2);
    EXPECT_EQ(game::SA::Data().coins, 30);
    EXPECT_TRUE(w.LogContains("OilSell on \"Bare\""));
}

}  // namespace
