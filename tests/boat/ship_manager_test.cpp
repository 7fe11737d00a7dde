// Ship loadout: hulls and side models, tool sizes per saved range, the truck-free paths,
// the full-load hint and outline, the collector's tutorial step and the oil bag.
#include "engine/core/type_info.h"
#include "engine/kits/virtual_camera.h"
#include "engine/physics/collider_shapes.h"
#include "engine/render/camera.h"
#include "engine/render/highlight.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/boat/ship_kinds.h"
#include "game/economy/truck_manager.h"
#include "game/economy/virtual_cameras.h"
#include "game/level/level_settings.h"

#include "boat_scene.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::ShipManager;
using testing_support::TestWorld;
using Ships = ShipManager::Ships;

// Compares by component with a tolerance of 1e-5, because a size reached by float arithmetic may
// miss the written literal in its last bits.
void ExpectVec(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// Reads the object's own active flag, so a hidden parent does not matter. The result of Find is
// used unchecked: the path must exist in the loaded scene, hidden objects included.
bool Shown(TestWorld& w, const std::string& path) { return w.Find(path)->activeSelf(); }

TEST(ShipManagerTest, StartShowsOneHullAndTheSideModelsOfTheLevel) {
    struct Case {
        const char* ship;
        const char* amount;
        // Index into Hull0 to Hull3. The hulls run Collect, OilPumper, Magnet, Saw, an order that
        // differs from that of the side models below: the oil pumper is hull 1 but side model 3.
        int hull;
        bool side[4];  // Collect, Magnet, Saw, OilPumper
    };
    // The amount says how many kinds the level has, and the ship in use never gets a side model.
    // With "three" and the saw in use, the collector and the magnet show, the saw is left out as
    // the current ship, and the oil pumper is not part of the level yet.
    const Case cases[] = {
        {"Collect", "four", 0, {false, true, true, true}},
        {"Magnet", "one", 2, {true, false, false, false}},  // amount 0: the collector stays
        {"Magnet", "two", 2, {true, false, false, false}},
        {"Saw", "three", 3, {true, true, false, false}},
        {"OilPumper", "four", 1, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ship) + " / " + c.amount);
        // The save comes before the world, since the start step sizes the tools from it.
        boat_test::FreshSave();
        TestWorld w;
        // A failed load ends the test here, before the unchecked look-ups below would follow a
        // null object.
        ASSERT_TRUE(w.Load(boat_test::BoatScene(c.ship, c.amount)));
        // The first frame runs the start step, which picks the hull and the side models.
        w.Step();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Shown(w, "Boat/Hull" + std::to_string(k)), k == c.hull) << k;
        const char* sides[4] = {"SideCollect", "SideMagnet", "SideSaw", "SideOil"};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Shown(w, std::string("Boat/") + sides[k]), c.side[k]) << sides[k];
    }
}

// A level of the collector and the saw (its trash says so) shows the saw's side model, not
// the magnet's that the bare ship amount two would pick.
TEST(ShipManagerTest, SideModelsAreThoseOfTheShipsTheLevelsTrashNeeds) {
    boat_test::FreshSave();
    TestWorld w;
    ASSERT_TRUE(w.Load(boat_test::BoatScene("Collect", "two", R"(
      {"name": "Bottle", "components": [{"type": "CollectableThrash"}]},
      {"name": "Log", "components": [{"type": "SawObstacle"}]})")));
    // Must be set between the load and the first frame: the start step reads this list when it
    // picks the side models. The bottle stands for the collector and the log for the saw.
    game::LevelSettings::scr->trashes = {w.Find("Bottle"), w.Find("Log")};
    w.Step();
    EXPECT_FALSE(Shown(w, "Boat/SideCollect"));  // the ship in use
    EXPECT_FALSE(Shown(w, "Boat/SideMagnet"));
    EXPECT_TRUE(Shown(w, "Boat/SideSaw"));
    EXPECT_FALSE(Shown(w, "Boat/SideOil"));
}

TEST(ShipManagerTest, ToolSizesFollowTheSavedRange) {
    struct Case {
        Ships ship;
        int32_t range;
        const char* object;
        Vec3 scale;
    };
    // The rows at 4 and 5 pin the change of model for the magnet and the saw. The magnet grows by
    // 0.1 a range, from 0.55 to 0.55 + 4 * 0.1 = 0.95; the round one starts again at 1.75 and
    // reaches 1.75 + 3 * 0.1 = 2.05 at range 8. The double saw gains 0.05 a range: 1.75 + 2 * 0.05
    // = 1.85 at range 7.
    const Case cases[] = {
        {Ships::Collect, 0, "Boat/Collector", {1, 0.59f, 1}},
        {Ships::Collect, 10, "Boat/Collector", {1.5f, 0.59f, 2}},
        {Ships::OilPumper, 2, "Boat/OilShip/Vacuum", {1.4f, 1, 1}},
        {Ships::Magnet, 0, "Boat/Crane/Magnet", Vec3(0.55f)},
        {Ships::Magnet, 4, "Boat/Crane/Magnet", Vec3(0.95f)},
        {Ships::Magnet, 5, "Boat/Crane/Round", Vec3(1.75f)},
        {Ships::Magnet, 8, "Boat/Crane/Round", Vec3(2.05f)},
        {Ships::Saw, 4, "Boat/SawShip/Saw", Vec3(1.45f)},
        {Ships::Saw, 5, "Boat/SawShip/DoubleSaw", Vec3(1.75f)},
        {Ships::Saw, 7, "Boat/SawShip/DoubleSaw", Vec3(1.85f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " range " + std::to_string(c.range));
        game::SaveData& save = boat_test::FreshSave();
        // All four ranges get the same value, so a row needs no field of its own; the tool that is
        // checked belongs to the ship set below.
        save.rangeCollect = save.rangeOil = save.rangeMagnet = save.rangeSaw = c.range;
        TestWorld w;
        ASSERT_TRUE(w.Load(boat_test::BoatScene()));
        w.Step();
        // The ship is switched after the start step, so these sizes come from ChangeShip and not
        // from the ship the scene began with.
        ShipManager::scr->ship = c.ship;
        ShipManager::scr->ChangeShip();
        ExpectVec(w.Find(c.object)->transform().localScale(), c.scale);
    }
}

TEST(ShipManagerTest, MagnetSwitchesToTheRoundMagnetFromRangeFive) {
    struct Case {
        int32_t range;
        bool round;
        Vec3 box;
    };
    // The round magnet's box grows by 0.2 a range on every axis, counted from range 5: at 7 it is
    // (2, 12, 2.65) plus 0.4, which is (2.4, 12.4, 3.05).
    const Case cases[] = {{4, false, {4.4f, 30.4f, 4.4f}},
                          {5, true, {2, 12, 2.65f}},
                          {7, true, {2.4f, 12.4f, 3.05f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        boat_test::FreshSave().rangeMagnet = c.range;
        TestWorld w;
        ASSERT_TRUE(w.Load(boat_test::BoatScene("Magnet")));
        w.Step();
        EXPECT_EQ(Shown(w, "Boat/Crane/Magnet"), !c.round);
        EXPECT_EQ(Shown(w, "Boat/Crane/Round/Piece"), c.round);
        // The box sits in different places: on a child of the plain magnet, but on the piece
        // itself for the round one.
        const char* boxPath = c.round ? "Boat/Crane/Round/Piece" : "Boat/Crane/Magnet/Box";
        ExpectVec(w.Get<engine::BoxCollider>(boxPath)->size, c.box);
    }
}

// On the shipped boat the round magnet at range 10 has the size of the loadout table whether
// it was bought step by step or sized at the level start, and its piece (the pickup box) is
// not scaled a second time by the model it copies.
TEST(ShipManagerTest, TheShippedRoundMagnetAtRangeTenHasTheTableSize) {
    // Starting at 10 skips the buying loop below, so the size comes from ChangeShip alone.
    // Starting at 5 goes through it five times, and both ways must end at the same numbers.
    for (const int32_t startRange : {10, 5}) {
        SCOPED_TRACE(startRange);
        boat_test::FreshSave().rangeMagnet = startRange;
        TestWorld w;
        ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
        w.Step();
        ShipManager& ships = *ShipManager::scr;
        // Puts the magnet in use whatever ship the level file starts with.
        ships.ship = Ships::Magnet;
        ships.ChangeShip();
        while (game::SA::Data().rangeMagnet < 10) {
            // growRange is given the range before the purchase, so it runs ahead of the raise and
            // sees 5 to 9. The raise is also what ends the loop.
            game::FindShipKind(Ships::Magnet)->growRange(ships, game::SA::Data().rangeMagnet);
            game::SA::RaiseUpgrade(&game::SaveData::rangeMagnet, 1);
        }
        const engine::Transform& round = ships.magnetRound->transform();
        const engine::Transform& piece = ships.magnetRoundPiece->transform();
        // From the first round size: 1.75 + 5 * 0.1 = 2.25. The box follows the same count, (2,
        // 12, 2.65) plus 5 * 0.2 on each axis.
        ExpectVec(round.localScale(), Vec3(2.25f));
        ExpectVec(piece.localScale(), Vec3(2.25f));
        ExpectVec(ships.magnetRoundPiece->GetComponent<engine::BoxCollider>()->size,
                  Vec3(3, 13, 3.65f));
        // Equal local scales are not enough. Were the piece scaled by the round magnet as well,
        // its world scale would carry 2.25 * 2.25 = 5.0625 instead of 2.25.
        ExpectVec(piece.lossyScale(), round.lossyScale());
    }
}

TEST(ShipManagerTest, UnknownShipHidesEveryHullAndNothingElse) {
    boat_test::FreshSave();
    TestWorld w;
    ASSERT_TRUE(w.Load(boat_test::BoatScene()));
    w.Step();
    // 7 matches none of the four kinds, so ChangeShip finds no row for it and has to cope without
    // one.
    ShipManager::scr->ship = static_cast<Ships>(7);
    ShipManager::scr->ChangeShip();
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(Shown(w, "Boat/Hull" + std::to_string(k)));
    // Still showing from the start step: an unknown ship does not touch the side models.
    EXPECT_TRUE(Shown(w, "Boat/SideMagnet"));
    w.Step();  // the per-frame step leaves the unknown ship alone
    EXPECT_FALSE(Shown(w, "Hud/Full"));
}

TEST(ShipManagerTest, ShortListsAreReportedAndSkipped) {
    boat_test::FreshSave();
    TestWorld w;
    ASSERT_TRUE(w.Load(boat_test::BoatScene("Saw")));
    auto* ships = w.Get<ShipManager>("Boat");
    // Shortened before the first frame, so the start step meets the short lists. The saw needs
    // hull index 3, past the end of a list of two.
    ships->shipList.resize(2);
    ships->sideShips.resize(1);
    w.Step();
    EXPECT_TRUE(w.LogContains("Boat: ShipManager.shipList has 2 entries, needs 4"));
    EXPECT_TRUE(w.LogContains("Boat: ShipManager.sideShips has 1 entries, needs 4"));
    // Index 0 still exists in the list of one, so the entries that are there keep working.
    EXPECT_TRUE(Shown(w, "Boat/SideCollect"));
}

TEST(ShipManagerTest, FullLoadShowsTheTextAndTurnsTheOutlineRed) {
    struct Case {
        Ships ship;
        const char* highlight;
        // Pointer to the load counter of the row's ship, which lets one loop body serve all four.
        int32_t ShipManager::*counter;
    };
    const Case cases[] = {
        {Ships::Collect, "Boat/Collector", &ShipManager::currentCollect},
        {Ships::OilPumper, "Boat/OilShip", &ShipManager::currentOil},
        {Ships::Magnet, "Boat/Crane", &ShipManager::currentMagnet},
        {Ships::Saw, "Boat/SawShip", &ShipManager::currentSaw},
    };
    const engine::Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ship));
        game::SaveData& save = boat_test::FreshSave();
        // With equal capacities, the load counter written below is what decides whether the ship
        // in use is full.
        save.capacityCollect = save.capacityOil = save.capacityMagnet = save.capacitySaw = 3;
        TestWorld w;
        ASSERT_TRUE(w.Load(boat_test::BoatScene()));
        w.Step();
        ShipManager& ships = *ShipManager::scr;
        ships.ship = c.ship;
        ships.ChangeShip();
        auto* outline = w.Get<engine::Highlight>(c.highlight);
        // Member access binds tighter than the pointer-to-member operator, so this reads as
        // ships.*(c.counter). One below the capacity of 3 must not count as full yet.
        ships.*c.counter = 2;
        w.Step();
        EXPECT_FALSE(Shown(w, "Hud/Full"));
        EXPECT_EQ(outline->outlineColor, white);
        ships.*c.counter = 3;
        // The hint and the outline are refreshed by the per-frame step, so a new count shows after
        // a frame has run.
        w.Step();
        EXPECT_TRUE(Shown(w, "Hud/Full"));
        EXPECT_EQ(outline->outlineColor, red);
        ships.*c.counter = 4;  // past the capacity stays full
        w.Step();
        EXPECT_EQ(outline->outlineColor, red);
    }
}

TEST(ShipManagerTest, FullCollectorMovesTheTutorialFromCollectToSell) {
    boat_test::FreshSave().capacityCollect = 2;
    TestWorld w;
    ASSERT_TRUE(w.Load(boat_test::BoatScene()));
    w.Step();
    // The collector is full from here on, which leaves the visible collect hint as the one
    // condition still to be met.
    ShipManager::scr->currentCollect = 2;
    w.Step();  // collect hint not showing: nothing moves
    EXPECT_FALSE(Shown(w, "Hints/Sell"));
    w.Find("Hints/Collect")->SetActive(true);
    w.Step();
    EXPECT_FALSE(Shown(w, "Hints/Collect"));
    EXPECT_TRUE(Shown(w, "Hints/Sell"));
    EXPECT_TRUE(Shown(w, "Hints/Arrow"));
}

TEST(ShipManagerTest, OilBagFillPeaksByCapacity) {
    struct Case {
        int32_t n, c;
        float fill;
    };
    // A full bag peaks higher the larger the capacity: 30 at 10, 50 at 50, 100 at 150. Other loads
    // take their share of that peak, so 5 of 10 gives 15 and 20 of 10 gives 60, while 40 of 10
    // would give 120 and is capped at 100. A count of zero or less gives 0 even at capacity 0; a
    // positive count over a capacity of zero or less gives 100. The last row uses the extremes of
    // the type, where plain integer products would overflow.
    const Case cases[] = {{10, 10, 30},
                          {5, 10, 15},
                          {50, 50, 50},
                          {90, 90, 70},
                          {150, 150, 100},
                          {20, 10, 60},
                          {40, 10, 100},
                          {0, 10, 0},
                          {11, 11, 31},
                          {-3, 10, 0},
                          {5, 0, 100},
                          {0, 0, 0},
                          {INT32_MAX, INT32_MIN, 100}};
    for (const Case& c : cases)
        EXPECT_NEAR(ShipManager::OilBagFill(c.n, c.c), c.fill, 1e-4f) << c.n << " / " << c.c;
}

TEST(ShipManagerTest, ChangeOilBagWritesBothBlendShapes) {
    boat_test::FreshSave().capacityOil = 10;
    TestWorld w;
    ASSERT_TRUE(w.Load(boat_test::BoatScene("OilPumper")));
    w.Step();
    ShipManager::scr->currentOil = 5;
    ShipManager::scr->ChangeOilBag();
    auto* bag = w.Get<engine::SkinnedMeshRenderer>("Boat/OilBag");
    // 5 of 10 is half of the peak of 30. The second shape takes the rest up to 100, so the two
    // weights have to be written together.
    EXPECT_FLOAT_EQ(bag->GetBlendShapeWeight(0), 15);
    EXPECT_FLOAT_EQ(bag->GetBlendShapeWeight(1), 85);
}

// Trucks without their animation swap at once (and say so), which shows each send-off.
const char* kTrucks = R"({"name": "Trucks", "components": [{"type": "TruckManager",
    "truckList": ["Trucks/Garbage", "Trucks/Oil", "Trucks/Chips"]}],
  "children": [{"name": "Garbage"}, {"name": "Oil", "active": false},
               {"name": "Chips", "active": false}]})";

// Counts the log lines that report the missing animation, one for each swap. The log keeps growing
// over the life of the world, so an unchanged count means that no further truck was sent.
int SendOffs(const TestWorld& w) {
    int n = 0;
    for (const std::string& l : w.log())
        n += l.find("TruckManager.anim is missing") != std::string::npos;
    return n;
}

TEST(ShipManagerTrucksTest, TruckFollowsTheShipTypeOnlyWhenItDiffers) {
    struct Case {
        const char* ship;
        game::TruckManager::Trucks truck;
        int sendOffs;
    };
    // The garbage truck is the one active in the scene and serves both the collector and the
    // magnet, so these two send nothing off. The other ships need a different truck, which costs
    // one swap.
    const Case cases[] = {{"Collect", game::TruckManager::Trucks::Garbage, 0},
                          {"Magnet", game::TruckManager::Trucks::Garbage, 0},
                          {"OilPumper", game::TruckManager::Trucks::Oil, 1},
                          {"Saw", game::TruckManager::Trucks::Woodchips, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ship);
        boat_test::FreshSave();
        TestWorld w;
        ASSERT_TRUE(w.Load(boat_test::BoatScene(c.ship, "four", kTrucks)));
        w.Step();
        EXPECT_EQ(game::TruckManager::scr->currentTruck, c.truck);
        EXPECT_EQ(SendOffs(w), c.sendOffs);
        // Re-applying the same type re-sizes the tools and leaves the truck alone.
        w.Find("Boat/Collector")->transform().SetLocalScale(Vec3(9));
        ShipManager::scr->ChangeShip();
        EXPECT_EQ(SendOffs(w), c.sendOffs);
        // The name is a plain character pointer, so one side is made a string to compare text and
        // not addresses. At range 0 the collector must be back from the spoiled scale of 9 to its
        // table size.
        if (c.ship == std::string("Collect")) {
            ExpectVec(w.Find("Boat/Collector")->transform().localScale(), {1, 0.59f, 1});
        }
    }
}

TEST(ShipManagerCameraTest, PlayerViewAndMainCameraStartOnTheBoat) {
    boat_test::FreshSave();
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
      {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Views", "components": [{"type": "VirtualCameras", "playerCam": "Views/Player"}],
       "children": [{"name": "Player", "position": [0, 80, -40], "components": [
         {"type": "VirtualCamera", "followOffset": [0, 80, -40]}]}]},
      {"name": "Boat", "position": [5, 0, 7], "components": [{"type": "ShipManager"}]}]})"));
    // The start step runs at the start of the first frame: look before anything else moves.
    auto* ships = w.Get<ShipManager>("Boat");
    // Called directly, because a whole frame would also let the virtual camera move things by its
    // follow offset.
    ships->Start();
    // The view began at (0, 80, -40), so this shows that it was moved onto the boat itself,
    // without the follow offset added.
    EXPECT_EQ(w.Find("Views/Player")->transform().position(), Vec3(5, 0, 7));
    EXPECT_EQ(w.Find("Main")->transform().position(), Vec3(5, 0, 7));
    EXPECT_EQ(w.Get<engine::VirtualCamera>("Views/Player")->follow.get(), w.Find("Boat"));
}

}  // namespace

// The names in the ship-kind table are read as type names by the sales and the content check:
// each must be a registered behaviour, and each station must lead back to its own row.
TEST(ShipKindTableTest, StationsAndTrashNameRegisteredTypesAndStationsFindTheirRow) {
    for (const game::ShipKind& k : game::ShipKinds()) {
        SCOPED_TRACE(k.name);
        // Compares addresses: the look-up must return this very row of the table, so a second row
        // for the same ship would fail.
        EXPECT_EQ(game::FindShipKind(k.ship), &k);
        EXPECT_NE(engine::Types::Find(k.sellStation), nullptr);
        // Two rows sharing a station would fail here, as the look-up by name can lead back to just
        // one of them.
        EXPECT_EQ(&game::ShipKindSoldAt(k.sellStation), &k);
        // The first trash slot must be filled; later slots may be null and are skipped below.
        EXPECT_NE(k.trash[0].behaviour, nullptr);
        for (const game::ShipKind::Trash& t : k.trash)
            if (t.behaviour) EXPECT_NE(engine::Types::Find(t.behaviour), nullptr) << t.behaviour;
    }
}
