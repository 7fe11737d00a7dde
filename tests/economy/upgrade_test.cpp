// Upgrades: prices by level, the bars and buttons a canvas shows, each purchase's effect on the
// save record and the tools, the maxima, and the zone that opens the canvases.
#include "engine/core/time.h"
#include "engine/kits/sphere_brush.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shapes.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/vacuum_vfx.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"

#include "economy_scene.h"
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

namespace {

using engine::Object;
using engine::Vec3;
using game::ShipManager;
using game::UpgradeManager;
using game::UpgradeZone;
using Ships = game::ShipManager::Ships;
using testing_support::TempDir;
using testing_support::TestWorld;

// Compares axis by axis, so a failure shows which component differs, with the label telling which
// object was measured.
void ExpectVec(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(UpgradePriceTest, DoublesFromThirtyAndSaturates) {
    // The price is 30 x 2^level. Level 26 gives 30 x 67108864 = 2013265920, the last one that
    // fits; level 27 would be 4026531840 and is held at INT32_MAX. Negative levels halve instead,
    // so -1 gives 15 and very low levels reach 0.
    const std::pair<int32_t, int32_t> cases[] = {{0, 30},
                                                 {1, 60},
                                                 {2, 120},
                                                 {3, 240},
                                                 {4, 480},
                                                 {5, 960},
                                                 {6, 1920},
                                                 {7, 3840},
                                                 {8, 7680},
                                                 {9, 15360},
                                                 {26, 2013265920},
                                                 {27, INT32_MAX},
                                                 {INT32_MAX, INT32_MAX},
                                                 {-1, 15},
                                                 {INT32_MIN, 0}};
    for (auto [level, price] : cases) EXPECT_EQ(UpgradeManager::Price(level), price) << level;
}

TEST(UpgradePriceTest, CapacityLevelsAndMaximaPerBase) {
    // The level is (capacity - base) / inc, truncated towards zero: (65 - 20) / 5 = 9, and 12 over
    // base 10 is still level 0. With a step of 5 the maximum lies ten steps above the base, at 60
    // or 70. The extreme rows need arithmetic wider than 32 bits: INT32_MIN - 20 is -2147483668,
    // which divided by 5 gives -429496733.
    const struct {
        int32_t capacity, base, inc, level;
        bool maxed;
    } cases[] = {
        {10, 10, 5, 0, false},
        {55, 10, 5, 9, false},
        {60, 10, 5, 10, true},
        {65, 20, 5, 9, false},
        {70, 20, 5, 10, true},
        {12, 10, 5, 0, false},
        {10, 10, INT32_MAX, 0, false},
        {INT32_MAX, 10, 5, 429496727, true},
        {INT32_MIN, 20, 5, -429496733, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + " base " + std::to_string(c.base));
        EXPECT_EQ(UpgradeManager::CapacityMaxed(c.capacity, c.base, c.inc), c.maxed);
        EXPECT_EQ(UpgradeManager::CapacityLevel(c.capacity, c.base, c.inc), c.level);
    }
    // A step of zero or less can never raise the capacity, so it counts as maxed even at the base
    // value, which closes the purchase.
    EXPECT_TRUE(UpgradeManager::CapacityMaxed(10, 10, 0)) << "no step: nothing to buy";
    EXPECT_TRUE(UpgradeManager::CapacityMaxed(10, 10, -5));
}

// The canvas starts inactive, so its check waits until a test shows it. Both icon lists run oil,
// magnet, saw, and the ship in use picks the entry. PlasticCanvas is a bare object that exists for
// the zone to open; the collector's purchases are tested through the manager on UpgradeCanvas.
const char* kCanvas = R"(
  {"name": "UpgradeCanvas", "active": false, "components": [{"type": "UpgradeManager",
     "rangeFill": "UpgradeCanvas/RangeFill", "capacityFill": "UpgradeCanvas/CapacityFill",
     "rangePriceText": "UpgradeCanvas/RangePrice",
     "capacityPriceText": "UpgradeCanvas/CapacityPrice",
     "rangeMaxButton": "UpgradeCanvas/RangeMax", "rangeGrayButton": "UpgradeCanvas/RangeGray",
     "rangeGreenButton": "UpgradeCanvas/RangeGreen",
     "capacityMaxButton": "UpgradeCanvas/CapacityMax",
     "capacityGrayButton": "UpgradeCanvas/CapacityGray",
     "capacityGreenButton": "UpgradeCanvas/CapacityGreen",
     "rangeIcons": ["Icons/OilRange", "Icons/MagnetRange", "Icons/SawRange"],
     "capacityIcons": ["Icons/OilCap", "Icons/MagnetCap", "Icons/SawCap"],
     "rangeIcon": "UpgradeCanvas/RangeIcon", "capacityIcon": "UpgradeCanvas/CapacityIcon",
     "tutorialHand": "UpgradeCanvas/Hand", "rangeLevelText": "UpgradeCanvas/RangeLevel",
     "capacityLevelText": "UpgradeCanvas/CapacityLevel"}],
   "children": [
     {"name": "RangeFill", "components": [{"type": "Image"}]},
     {"name": "CapacityFill", "components": [{"type": "Image"}]},
     {"name": "RangeIcon", "components": [{"type": "Image"}]},
     {"name": "CapacityIcon", "components": [{"type": "Image"}]},
     {"name": "RangePrice", "components": [{"type": "Text"}]},
     {"name": "CapacityPrice", "components": [{"type": "Text"}]},
     {"name": "RangeLevel", "components": [{"type": "Text"}]},
     {"name": "CapacityLevel", "components": [{"type": "Text"}]},
     {"name": "RangeMax"}, {"name": "RangeGray"}, {"name": "RangeGreen"},
     {"name": "CapacityMax"}, {"name": "CapacityGray"}, {"name": "CapacityGreen"},
     {"name": "Hand", "active": false}]},
  {"name": "Zone", "position": [-30, 0, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "UpgradeZone", "canalBlock": "Zone/Block"}],
   "children": [{"name": "Block"}]},
  {"name": "PlasticCanvas", "active": false},
  {"name": "UpgradeHints", "children": [{"name": "Upgrade", "active": false}]})";

// Gives each test a fresh save record and its own directory for the save file. A test may edit the
// record before Load, to start at a given level, or afterwards, in which case CheckUpgrades must
// run before the canvas shows the change.
struct Upgrading : ::testing::Test {
    TestWorld w;
    TempDir dir;
    // Points at the live record, so writes through it are seen by the game and purchases can be
    // read back from it.
    game::SaveData* save = nullptr;

    void SetUp() override {
        save = &economy_test::FreshSave();
        engine::Application::SetPersistentDataPath(dir.str());
        // Comes after the new data path is set, so that the save file is looked for in this test's
        // directory.
        game::SA::Hide::ResetSavePath();
    }
    // Drops the save path again, because the temporary directory belongs to this fixture and goes
    // away with it.
    void TearDown() override { game::SA::Hide::ResetSavePath(); }
    // Loads the scene with the given ship and wires the canvases and the hint into the globals
    // that the zone works through. An ASSERT that fails here returns from this helper only, not
    // from the calling test.
    void Load(const std::string& ship) {
        ASSERT_TRUE(economy_test::LoadSellScene(w, ship, kCanvas));
        auto& hud = *game::GlobalSettings::scr;
        hud.UpgradeCanvas = w.Find("UpgradeCanvas");
        hud.UpgradeCanvasPlastic = w.Find("PlasticCanvas");
        game::Tutorial::scr->upgradeTutorial = w.Find("UpgradeHints/Upgrade");
        Open();
    }
    // The canvas checks itself each time it is shown.
    void Open() {
        // Hiding first guarantees a real change from inactive to active; showing a canvas that is
        // already up would not trigger its check.
        w.Find("UpgradeCanvas")->SetActive(false);
        w.Find("UpgradeCanvas")->SetActive(true);
        w.Step(1, 0.02f);
    }
    UpgradeManager& m() { return *w.Get<UpgradeManager>("UpgradeCanvas"); }
    // Reads the child's own flag, not its visibility on screen, so it answers the same whether or
    // not the canvas is open.
    bool Shown(const std::string& child) { return w.Find("UpgradeCanvas/" + child)->activeSelf(); }
    float Fill(const std::string& child) {
        return w.Get<engine::Image>("UpgradeCanvas/" + child)->fillAmount;
    }
    std::string Label(const std::string& child) {
        return w.Get<engine::Text>("UpgradeCanvas/" + child)->text;
    }
    ShipManager& ships() { return *ShipManager::scr; }
    // Tells whether a purchase has written the save file into the temporary directory.
    bool Saved() { return std::filesystem::exists(dir.path() / "save.data"); }
};

TEST_F(Upgrading, AFreshOilPumperStartsAtLevelZeroEverywhere) {
    Load("OilPumper");
    EXPECT_EQ(m().capacityPrice, 30);
    // Both prices are those of level 0, 30 x 2^0, and the empty bars below agree with that level.
    EXPECT_EQ(m().rangePrice, 30);
    EXPECT_EQ(Label("CapacityPrice"), "30");
    EXPECT_EQ(Label("RangePrice"), "30");
    EXPECT_FLOAT_EQ(Fill("CapacityFill"), 0);
    EXPECT_FLOAT_EQ(Fill("RangeFill"), 0);
    EXPECT_EQ(w.Get<engine::Image>("UpgradeCanvas/RangeIcon")->sprite, "Icons/OilRange");
    EXPECT_EQ(w.Get<engine::Image>("UpgradeCanvas/CapacityIcon")->sprite, "Icons/OilCap");
    EXPECT_FALSE(Shown("CapacityMax"));
    EXPECT_FALSE(Shown("RangeMax"));
    // The tutorial hand was authored inactive, so seeing it here means the check switched it on.
    EXPECT_TRUE(Shown("Hand")) << "first level";
}

TEST_F(Upgrading, TheGreenButtonShowsFromCoinsEqualToThePrice) {
    Load("Magnet");
    const struct {
        int32_t coins;
        bool green;
    } cases[] = {{0, false}, {29, false}, {30, true}, {INT32_MAX, true}, {-5, false}};
    // Both rows are at level 0 and cost 30, so one balance decides both pairs of buttons. The edge
    // is inclusive: 29 is gray, 30 is green. Exactly one button of a pair shows each time, also
    // for a negative balance.
    for (const auto& c : cases) {
        save->coins = c.coins;
        // Writing the coins does not refresh the canvas; the buttons change in this check.
        m().CheckUpgrades();
        EXPECT_EQ(Shown("CapacityGreen"), c.green) << c.coins;
        EXPECT_EQ(Shown("CapacityGray"), !c.green) << c.coins;
        EXPECT_EQ(Shown("RangeGreen"), c.green) << c.coins;
        EXPECT_EQ(Shown("RangeGray"), !c.green) << c.coins;
    }
}

TEST_F(Upgrading, TenMagnetCapacityStepsReachTheMaximumAndCloseIt) {
    Load("Magnet");
    save->coins = 100000;
    // Nine steps of 5 raise the capacity from 10 to 55. The check after the last one prices level
    // 9 at 30 x 512 = 15360 and fills the bar to 9/10.
    for (int i = 0; i < 9; ++i) m().UpgradeCapacity();
    EXPECT_EQ(save->capacityMagnet, 55);
    EXPECT_EQ(m().capacityPrice, 15360);
    EXPECT_FLOAT_EQ(Fill("CapacityFill"), 0.9f);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(w.Get<engine::Text>("Money")->text, std::to_string(save->coins));

    m().UpgradeCapacity();
    EXPECT_EQ(save->capacityMagnet, 60);
    // Ten doubling prices sum to 30 x (2^10 - 1) = 30690, which leaves 69310 coins.
    EXPECT_EQ(save->coins, 100000 - 30 * 1023) << "30 + 60 + ... + 15360";
    EXPECT_FLOAT_EQ(Fill("CapacityFill"), 1);
    EXPECT_TRUE(Shown("CapacityMax"));
    EXPECT_FALSE(m().canUpgradeCapacity);
    EXPECT_EQ(m().capacityPrice, 15360) << "a maxed part keeps its last price";
    // An eleventh purchase must change neither the capacity nor the coins, although 69310 would
    // cover the price still stored.
    m().UpgradeCapacity();
    EXPECT_EQ(save->capacityMagnet, 60);
    EXPECT_EQ(save->coins, 100000 - 30 * 1023);
}

// A maxed row offers nothing: its price (and the coin that sits on it) is hidden, its level
// reads MAX; below the maximum the price shows again and the level counts from 1.
TEST_F(Upgrading, EachRowShowsItsLevelAndAMaxedRowHidesItsPrice) {
    Load("Magnet");
    // Capacity 25 is three steps above base 10, so it reads LV 4, while range 4 reads LV 5. The
    // last row repeats the first after a maxed one, to prove that the prices come back.
    const struct {
        int32_t capacity, range;
        const char *capacityLevel, *rangeLevel;
    } cases[] = {{10, 0, "LV 1", "LV 1"},
                 {25, 4, "LV 4", "LV 5"},
                 {55, 9, "LV 10", "LV 10"},
                 {60, 10, "MAX", "MAX"},
                 {10, 0, "LV 1", "LV 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacityLevel);
        save->capacityMagnet = c.capacity;
        save->rangeMagnet = c.range;
        m().CheckUpgrades();
        EXPECT_EQ(Label("CapacityLevel"), c.capacityLevel);
        EXPECT_EQ(Label("RangeLevel"), c.rangeLevel);
        // Range alone can stand for both rows, because the table maxes the two parts in the same
        // case.
        const bool maxed = c.range == 10;
        EXPECT_EQ(Shown("CapacityPrice"), !maxed);
        EXPECT_EQ(Shown("RangePrice"), !maxed);
        EXPECT_EQ(Shown("CapacityMax"), maxed);
    }
}

TEST_F(Upgrading, TheSawsCapacityTopsOutAtSeventy) {
    Load("Saw");
    // The saw's base is 20, so 65 is level 9 and costs 15360; with the base of 10 used by the
    // magnet it would already be past the maximum.
    save->capacitySaw = 65;
    m().CheckUpgrades();
    // The balance was never raised in this test, so this flag speaks only of the maximum and not
    // of what the player can afford.
    EXPECT_TRUE(m().canUpgradeCapacity);
    EXPECT_EQ(m().capacityPrice, 15360);
    m().UpgradeCapacity();
    EXPECT_EQ(save->capacitySaw, 70);
    EXPECT_FALSE(m().canUpgradeCapacity);
    EXPECT_EQ(w.Get<engine::Image>("UpgradeCanvas/RangeIcon")->sprite, "Icons/SawRange");
}

TEST_F(Upgrading, TheMagnetTurnsRoundAtRangeFive) {
    // Set before Load, because the size of the magnet for its saved range is applied while the
    // scene starts.
    save->rangeMagnet = 4;
    Load("Magnet");
    Object* magnet = ships().magnet.get();
    Object* piece = ships().magnetRoundPiece.get();
    auto* box = w.Get<engine::BoxCollider>("Boat/Crane/Magnet/Box");
    ExpectVec(magnet->transform().localScale(), Vec3(0.95f), "small magnet at 4");
    // The step from 4 to 5 does two things: the small magnet still grows by 0.1, from 0.95 to
    // 1.05, and is then hidden in favour of the round piece.
    m().UpgradeRange();
    ExpectVec(magnet->transform().localScale(), Vec3(1.05f), "grown once more");
    ExpectVec(box->size, Vec3(4.5f, 30.5f, 4.5f), "its box");
    EXPECT_EQ(save->rangeMagnet, 5);
    EXPECT_FALSE(magnet->activeSelf());
    EXPECT_TRUE(piece->activeSelf());

    // The sizes are taken after the swap, so the checks below measure just the growth of the next
    // step and need no authored values.
    const Vec3 round = ships().magnetRound->transform().localScale();
    const Vec3 pieceBox = piece->GetComponent<engine::BoxCollider>()->size;
    // From range 5 on, a step enlarges the round model instead: its scale gains 0.1 and the box of
    // the piece gains 0.2. The piece's own scale is set equal to the model's.
    m().UpgradeRange();
    ExpectVec(ships().magnetRound->transform().localScale(), round + Vec3(0.1f), "round");
    ExpectVec(piece->GetComponent<engine::BoxCollider>()->size, pieceBox + Vec3(0.2f), "piece");
    ExpectVec(piece->transform().localScale(), round + Vec3(0.1f), "piece follows the model");
    EXPECT_EQ(save->rangeMagnet, 6);
}

TEST_F(Upgrading, TheSawDoublesAtRangeFive) {
    save->rangeSaw = 4;
    Load("Saw");
    Object* saw = ships().saw.get();
    Object* twin = ships().doubleSaw.get();
    // Measured after loading at range 4, so the expected result is one step of 0.05 on top of
    // whatever size that range gives.
    const Vec3 single = saw->transform().localScale();
    // As with the magnet, the single saw takes its last step before the double saw replaces it.
    m().UpgradeRange();
    ExpectVec(saw->transform().localScale(), single + Vec3(0.05f), "saw");
    EXPECT_FALSE(saw->activeSelf());
    EXPECT_TRUE(twin->activeSelf());
    const Vec3 doubled = twin->transform().localScale();
    // Past the swap the growth goes to the double saw, again by 0.05.
    m().UpgradeRange();
    ExpectVec(twin->transform().localScale(), doubled + Vec3(0.05f), "double saw");
    EXPECT_EQ(save->rangeSaw, 6);
}

TEST_F(Upgrading, TheCollectorsCombinedStepsEndAtRangeTenAndCapacitySixty) {
    Load("Collect");
    save->coins = 100000;
    // Each combined purchase raises range by 1 and capacity by 5 for a single price, which is
    // shown in the range row. After nine the range is 9, hence 15360 and a bar at 0.9.
    for (int i = 0; i < 9; ++i) m().UpgradePlastic();
    EXPECT_EQ(m().rangePrice, 15360);
    EXPECT_FLOAT_EQ(Fill("RangeFill"), 0.9f);
    m().UpgradePlastic();
    EXPECT_EQ(save->rangeCollect, 10);
    EXPECT_EQ(save->capacityCollect, 60);
    // The collector model must have followed the range through all ten steps to reach this size.
    ExpectVec(ships().plasticCollector->transform().localScale(), Vec3(1.5f, 0.59f, 2), "tool");
    EXPECT_FALSE(m().canUpgradeRange);
    EXPECT_TRUE(Shown("RangeMax"));
    EXPECT_FLOAT_EQ(Fill("RangeFill"), 1);
    // Remembers the balance so that the extra call can be shown to cost nothing once the range is
    // maxed.
    const int32_t coins = save->coins;
    m().UpgradePlastic();
    EXPECT_EQ(save->coins, coins) << "closed";
    EXPECT_EQ(save->rangeCollect, 10);
}

TEST(UpgradeBarsTest, RangeBarsAtTheMaximumFillForCollectorAndMagnetOnly) {
    // At range 10 the collector and the magnet fill the bar to 1, while the oil pumper and the saw
    // stay at the 0.9 of the check at range 9. Code that reads the bar must not take a full one as
    // the sign of a maximum; canUpgradeRange is false for all four.
    const struct {
        const char* ship;
        int32_t game::SaveData::*range;
        float fill;
    } cases[] = {{"Collect", &game::SaveData::rangeCollect, 1},
                 {"Magnet", &game::SaveData::rangeMagnet, 1},
                 {"OilPumper", &game::SaveData::rangeOil, 0.9f},
                 {"Saw", &game::SaveData::rangeSaw, 0.9f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ship);
        // A new world for each ship, since the ship is chosen when the scene loads.
        TestWorld fresh;
        // The pointer to member selects this ship's range field. It must be 9 before the canvas is
        // shown, so that 0.9 is in the bar when the range moves to 10.
        economy_test::FreshSave().*c.range = 9;
        ASSERT_TRUE(economy_test::LoadSellScene(fresh, c.ship, kCanvas));
        auto& canvas = *fresh.Get<UpgradeManager>("UpgradeCanvas");
        // No step follows before the bar is read, so showing the canvas must run the check
        // immediately.
        fresh.Find("UpgradeCanvas")->SetActive(true);
        EXPECT_FLOAT_EQ(fresh.Get<engine::Image>("UpgradeCanvas/RangeFill")->fillAmount, 0.9f);
        game::SA::Hide::State().record.*c.range = 10;
        canvas.CheckUpgrades();
        EXPECT_FLOAT_EQ(fresh.Get<engine::Image>("UpgradeCanvas/RangeFill")->fillAmount, c.fill);
        EXPECT_FALSE(canvas.canUpgradeRange);
    }
}

TEST_F(Upgrading, APurchaseChargesThePriceOfTheLastCheck) {
    Load("OilPumper");
    save->coins = 1000;
    save->rangeOil = 3;  // changed behind the canvas's back: the price shown is still 30
    // The purchase takes the stored price of 30, not the 240 that range 3 would cost: 1000 - 30 =
    // 970. Its own check then prices the new range 4 at 30 x 16 = 480.
    m().UpgradeRange();
    EXPECT_EQ(save->coins, 970);
    EXPECT_EQ(save->rangeOil, 4);
    EXPECT_EQ(m().rangePrice, 480) << "rechecked after the purchase";
    // The purchases trust the buttons; a balance pushed below the smallest saturates.
    save->coins = INT32_MIN + 10;
    // Taking 480 from INT32_MIN + 10 would overflow, so the balance has to stop at INT32_MIN
    // instead of wrapping to a large positive number.
    m().UpgradeRange();
    EXPECT_EQ(save->coins, INT32_MIN);
}

TEST_F(Upgrading, BadAuthoredValuesAreReportedAndCloseTheUpgrade) {
    Load("Magnet");
    m().capacityIncreaseAmount = 0;
    // Leaves just the oil entry, so the magnet's entry 1 is out of range. That has to be logged,
    // not read past the end.
    m().rangeIcons.resize(1);
    m().CheckUpgrades();
    EXPECT_FALSE(m().canUpgradeCapacity);
    EXPECT_TRUE(Shown("CapacityMax"));
    EXPECT_TRUE(w.LogContains("UpgradeCanvas: UpgradeManager.capacityIncreaseAmount is 0"));
    EXPECT_TRUE(w.LogContains("UpgradeCanvas: UpgradeManager.rangeIcons has no entry 1"));
    // The capacity icon is still set, so one bad list does not stop the rest of the check.
    EXPECT_EQ(w.Get<engine::Image>("UpgradeCanvas/CapacityIcon")->sprite, "Icons/MagnetCap");
    // With a step of 0 the upgrade counts as maxed, so the purchase does nothing and the capacity
    // stays at 10.
    m().UpgradeCapacity();
    EXPECT_EQ(save->capacityMagnet, 10);
}

TEST_F(Upgrading, TheZoneOpensTheCanvasOfTheShipOncePerVisit) {
    Load("Magnet");
    // Load has opened the canvas, so it is closed here to let the zone's own opening show.
    w.Find("UpgradeCanvas")->SetActive(false);
    auto& zone = *w.Get<UpgradeZone>("Zone");
    engine::Collider& boat = *w.Get<engine::Collider>("Boat");
    // A contact while the boat moves must neither open the canvas nor use up the visit, as the
    // next contact, at rest, still opens it.
    game::CharacterMove::scr->isRunning = true;
    zone.OnTriggerStay(boat);
    EXPECT_FALSE(w.Find("UpgradeCanvas")->activeSelf()) << "still moving";
    game::CharacterMove::scr->isRunning = false;
    zone.OnTriggerStay(boat);
    EXPECT_TRUE(w.Find("UpgradeCanvas")->activeSelf());
    EXPECT_FALSE(w.Find("PlasticCanvas")->activeSelf());
    // Stands for the player closing the canvas while still inside the zone; further contacts must
    // not bring it back.
    w.Find("UpgradeCanvas")->SetActive(false);
    zone.OnTriggerStay(boat);
    EXPECT_FALSE(w.Find("UpgradeCanvas")->activeSelf()) << "once per visit";

    zone.OnTriggerExit(*w.Get<engine::Collider>("Zone"));  // not the boat: still closed
    EXPECT_FALSE(zone.CanUse());
    // Shown by hand so that the exit has something to close. The boat's exit both hides the canvas
    // and makes the zone usable again for the next visit.
    w.Find("UpgradeCanvas")->SetActive(true);
    zone.OnTriggerExit(boat);
    EXPECT_FALSE(w.Find("UpgradeCanvas")->activeSelf());
    EXPECT_TRUE(zone.CanUse());

    // With the collector and the upgrade hint up, the hint, its arrow and the barrier go.
    ships().ship = ShipManager::Ships::Collect;
    // Both hints must be up beforehand, otherwise finding them hidden afterwards would prove
    // nothing.
    w.Find("UpgradeHints/Upgrade")->SetActive(true);
    w.Find("Hints/Arrow")->SetActive(true);
    zone.OnTriggerStay(boat);
    EXPECT_TRUE(w.Find("PlasticCanvas")->activeSelf());
    EXPECT_FALSE(w.Find("UpgradeHints/Upgrade")->activeSelf());
    EXPECT_FALSE(w.Find("Hints/Arrow")->activeSelf());
    EXPECT_FALSE(w.Find("Zone/Block")->activeSelf());
}

// The shipped canvas as a player reads it: the icons of the ship in use, the rows' captions
// starting at one x, each price with its coin inside its button, and a maxed row showing MAX
// with no price.
TEST(ShippedUpgradeCanvasTest, IconsLevelsAndPricesSitWhereTheyBelong) {
    // The collector is left out because the zone opens another canvas for it.
    const struct {
        Ships ship;
        const char *rangeIcon, *capacityIcon;
    } cases[] = {{Ships::OilPumper, "Sprites/UpgradeOilRange", "Sprites/UpgradeOilCapacity"},
                 {Ships::Magnet, "Sprites/UpgradeMagnetRange", "Sprites/UpgradeMagnetCapacity"},
                 {Ships::Saw, "Sprites/UpgradeSawRange", "Sprites/UpgradeSawCapacity"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rangeIcon);
        game::SaveData& save = economy_test::FreshSave();
        // All three ranges are maxed and the capacities left at their base, so whichever ship is
        // in use shows one row at MAX and the other at LV 1.
        save.rangeOil = save.rangeMagnet = save.rangeSaw = 10;
        save.coins = 100;
        TestWorld w;
        ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
        w.Step();
        // The ship is changed before the canvas is shown, because the check made on showing picks
        // the icons and levels of the current ship.
        ShipManager::scr->ship = c.ship;
        Object* canvas = game::GlobalSettings::scr->UpgradeCanvas.get();
        canvas->SetActive(true);
        w.Step();
        const UpgradeManager& m = *canvas->GetComponent<UpgradeManager>();
        ASSERT_TRUE(m.rangeIcon && m.capacityIcon && m.rangeLevelText && m.capacityLevelText);
        EXPECT_EQ(m.rangeIcon->sprite, c.rangeIcon);
        EXPECT_EQ(m.capacityIcon->sprite, c.capacityIcon);
        EXPECT_EQ(m.capacityLevelText->text, "LV 1");
        EXPECT_EQ(m.rangeLevelText->text, "MAX");
        // Asks for visibility through the parents too, so a price hidden with its row would also
        // pass; the next line then demands that the MAX button is really visible.
        EXPECT_FALSE(m.rangePriceText->gameObject().activeInHierarchy());
        EXPECT_TRUE(m.rangeMaxButton->activeInHierarchy());
        // Gives the final rectangle on screen, so elements under different parents can be compared
        // directly.
        const auto rect = [&](const std::string& path) {
            return w.Find("Canvas/UpgradeCanvas/" + path)->GetComponent<engine::RectTransform>()->screenRect();
        };
        EXPECT_FLOAT_EQ(rect("Capacity/Caption").x, rect("Range/Caption").x);
        const engine::Rect button = rect("Capacity/Gray");
        // The coin is a child of the price, so its rectangle is tested separately: the text could
        // fit while the coin beside it sticks out of the button.
        for (const char* inside : {"Capacity/Price", "Capacity/Price/Coin"}) {
            SCOPED_TRACE(inside);
            const engine::Rect r = rect(inside);
            EXPECT_GE(r.x, button.x);
            EXPECT_LE(r.x + r.width, button.x + button.width);
            EXPECT_GE(r.y, button.y);
            EXPECT_LE(r.y + r.height, button.y + button.height);
        }
    }
}

}  // namespace

TEST_F(Upgrading, TheOilRangeStepWidensTheVacuumItsBrushAndItsEffect) {
    Load("OilPumper");
    engine::Object* vacuum = w.Find("Boat/OilShip/Vacuum");
    // The brush and the effect are added after loading, so the purchase has to reach components
    // that were not there when the scene started.
    auto* brush = vacuum->AddComponent<engine::SphereBrush>();
    auto* ps = vacuum->AddComponent<engine::ParticleSystem>();
    vacuum->AddComponent<game::VacuumVFX>();
    save->coins = 1000;
    m().CheckUpgrades();
    m().UpgradeRange();
    EXPECT_EQ(save->rangeOil, 1);
    EXPECT_FLOAT_EQ(vacuum->transform().localScale().x, 1.2f);
    // The axes scale differently: x is 1.2 x 2.8 = 3.36, y follows the vacuum at 1.2, and z stays
    // at 1.
    EXPECT_FLOAT_EQ(brush->scale.x, 1.2f * 2.8f);
    EXPECT_FLOAT_EQ(brush->scale.y, 1.2f);
    EXPECT_FLOAT_EQ(brush->scale.z, 1.0f);
    EXPECT_FLOAT_EQ(ps->shapeScale.x, 1.2f);
    // The particle shape moves forward as it widens: (1.2 - 1) x 6 = 1.2.
    EXPECT_NEAR(ps->shapePosition.z, 1.2f, 1e-5f) << "(s - 1) x 6";
}

TEST_F(Upgrading, EveryShipKindStartsAtCapacityLevelZeroOnAFreshSave) {
    // The table's saved capacity and base agree with what the canvas shows for each ship.
    Load("Collect");
    for (const game::ShipKind& kind : game::ShipKinds()) {
        SCOPED_TRACE(kind.name);
        ships().ship = kind.ship;
        // Setting the field alone is not enough; this call applies the new ship, and the truck
        // expected below depends on it.
        ships().ChangeShip();
        m().CheckUpgrades();
        EXPECT_EQ(m().rangePrice, 30);
        // A negative icon index marks a kind without a capacity row of its own to compare here, so
        // just its range price is checked.
        if (kind.upgradeIcon < 0) continue;
        // Ties the two sources together: if the saved default and the table's base differed, a new
        // player would not start at level 0 with a price of 30.
        EXPECT_EQ(save->*kind.capacity, game::BaseCapacity(kind));
        EXPECT_EQ(m().capacityPrice, 30);
        EXPECT_FLOAT_EQ(Fill("CapacityFill"), 0);
        EXPECT_EQ(game::TruckManager::scr->currentTruck, kind.truck);
    }
}
