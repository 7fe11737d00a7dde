// Selling cargo at the stations: when a sale starts, the launch pauses, the coins and the
// cleared total paid on arrival, the truck fills and the departure of a full truck.
#include "game/economy/cargo_sale.h"

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/kits/animator.h"
#include "engine/kits/off_screen_target.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "game/boat/saw_obstacle.h"
#include "game/boat/ship_wreck.h"
#include "game/economy/log_sell.h"
#include "game/economy/metal_sell.h"
#include "game/economy/plastic_sell.h"
#include "game/services/sound_player.h"
#include "game/services/sounds.h"
#include "game/ui/station_markers.h"

#include "economy_scene.h"
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using engine::Object;
using engine::Vec3;
using game::ShipManager;
using game::TruckManager;
using testing_support::TestWorld;

// A pause of 0.01 s spans 5 of these frames and 0.02 s spans 10, so the tests can allow 1.5 frames
// of error and still tell the two apart.
constexpr float kDt = 0.002f;  // fine frames, so launch pauses can be told apart

TEST(CargoSaleTest, LaunchPauseIsTwoHundredthsUpToFiveObjects) {
    // The longer pause holds from one to five objects. Zero, a negative count and the larger
    // counts get 0.01 s, so an odd count doesn't lead to a zero or negative wait.
    const std::pair<int32_t, float> cases[] = {{0, 0.01f},         {1, 0.02f}, {3, 0.02f},
                                               {5, 0.02f},         {6, 0.01f}, {8, 0.01f},
                                               {INT32_MAX, 0.01f}, {-1, 0.01f}};
    for (auto [n, pause] : cases) EXPECT_FLOAT_EQ(game::CargoSale::LaunchPause(n), pause) << n;
}

// Shared setup for the sale tests. SetUp just renews the save, because the starting ship differs
// from test to test: the tests call Load themselves, and the accessors below dereference what the
// loaded scene provides, so they must wait for it.
struct Selling : ::testing::Test {
    TestWorld w;
    game::SaveData* save = nullptr;

    void SetUp() override { save = &economy_test::FreshSave(); }
    void Load(const std::string& ship, const std::string& extra = "") {
        ASSERT_TRUE(economy_test::LoadSellScene(w, ship, extra));
    }
    ShipManager& ships() { return *ShipManager::scr; }
    TruckManager& trucks() { return *TruckManager::scr; }
    game::GlobalSettings& hud() { return *game::GlobalSettings::scr; }
    engine::Collider& boat() { return *w.Get<engine::Collider>("Boat"); }

    // `count` cargo objects under `parent`, one metre apart; `inactive` lists hidden ones.
    std::vector<Object*> Cargo(const std::string& parent, int count,
                               std::vector<int> inactive = {}) {
        std::vector<Object*> out;
        Object* p = w.Find(parent);
        for (int i = 0; i < count; ++i) {
            Object* o = engine::CreateObject(parent + "Item" + std::to_string(out.size()));
            // Parent first, local position after: the items then stand in a row along the parent's
            // z axis at 0, 1, 2 and so on, wherever the boat is.
            o->transform().SetParent(&p->transform(), false);
            o->transform().SetLocalPosition(Vec3(0, 0, static_cast<float>(i)));
            out.push_back(o);
        }
        for (int i : inactive) out[static_cast<size_t>(i)]->SetActive(false);
        return out;
    }

    // Steps until every frame task is done, noting the game time at which each object first
    // leaves its start position (one frame after its launch).
    std::vector<double> Run(const std::vector<Object*>& items, double seconds = 1.5) {
        // -1 marks an object that hasn't moved yet; the tests read a negative entry as skipped.
        std::vector<double> moved(items.size(), -1);
        std::vector<Vec3> start;
        // World positions, noted before this call's first frame; where a test has already stepped
        // once, they are the places after that frame. A change of parent that leaves the object
        // where it is doesn't count as a launch.
        for (Object* o : items) start.push_back(o->transform().position());
        const int frames = static_cast<int>(seconds / kDt);
        // Runs the full time even after all objects have left, since coins and the truck's fill
        // come with the landings. The default 1.5 s is about 750 frames.
        for (int f = 0; f < frames; ++f) {
            w.Step(1, kDt);
            for (size_t i = 0; i < items.size(); ++i)
                if (moved[i] < 0 && items[i]->transform().position() != start[i])
                    moved[i] = w.world().time().time;
        }
        return moved;
    }
};

TEST_F(Selling, ThreePlasticItemsLaunchTwoHundredthsApartAndPayThirty) {
    Load("Collect");
    const auto items = Cargo("Boat/Deck", 3);
    const Vec3 firstStart = items[0]->transform().position();
    ships().currentCollect = 3;
    const float cleared = hud().totalClearedTrash;

    // The stay is delivered by hand, once. Since the counter falls to 0 inside the call, a further
    // stay before the landings would find nothing to sell.
    w.Get<game::PlasticSell>("PlasticStation")->OnTriggerStay(boat());
    EXPECT_EQ(ships().currentCollect, 0) << "the counter drops at once";
    const auto moved = Run(items);

    EXPECT_NEAR(moved[1] - moved[0], 0.02, 1.5 * kDt);
    EXPECT_NEAR(moved[2] - moved[1], 0.02, 1.5 * kDt);
    EXPECT_EQ(save->coins, 30);
    EXPECT_EQ(w.Get<engine::Text>("Money")->text, "30");
    EXPECT_FLOAT_EQ(hud().totalClearedTrash, cleared + 3);
    // Each plastic item adds 5 to the garbage fill, hence 15 for three, well short of the 100 that
    // sends the truck off.
    EXPECT_FLOAT_EQ(trucks().BlendFill(0), 15);
    for (Object* o : items) EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(items[0]->transform().position(), firstStart) << "moved back after landing";
    EXPECT_EQ(w.Get<engine::Animator>("Trucks")->currentState(), "") << "the truck stays";

    // The second sale of the level finds six children, three of them hidden from the first.
    const auto second = Cargo("Boat/Deck", 3);
    ships().currentCollect = 3;
    w.Get<game::PlasticSell>("PlasticStation")->OnTriggerStay(boat());
    const auto moved2 = Run(second);
    // The pause follows the six children rather than the three just loaded: LaunchPause(6) is
    // 0.01. The three hidden ones pay nothing, so the coins rise by 30, not 60.
    EXPECT_NEAR(moved2[1] - moved2[0], 0.01, 1.5 * kDt);
    EXPECT_EQ(save->coins, 60);
}

TEST_F(Selling, EightItemsLaunchOneHundredthApartAndInactiveOnesEarnNothing) {
    Load("Collect");
    const auto items = Cargo("Boat/Deck", 8, {2, 5});
    ships().currentCollect = 8;  // the coins follow the objects flown, not the counter
    w.Get<game::PlasticSell>("PlasticStation")->OnTriggerStay(boat());
    const auto moved = Run(items);
    EXPECT_NEAR(moved[1] - moved[0], 0.01, 1.5 * kDt);
    // Items 2 and 5 are hidden, so they keep the -1 that Run starts with, and the six landings pay
    // 60.
    EXPECT_LT(moved[2], 0) << "skipped";
    EXPECT_NEAR(moved[3] - moved[1], 0.01, 1.5 * kDt) << "a skipped child takes no pause";
    EXPECT_EQ(save->coins, 60);
}

TEST_F(Selling, NoSaleWhileMovingEmptyOrOnTheWrongShip) {
    Load("Collect");
    Cargo("Boat/Deck", 2);
    auto* station = w.Get<game::PlasticSell>("PlasticStation");
    // Each case breaks one condition and leaves the others fit for a sale, so a failure points to
    // that condition alone.
    struct Case {
        const char* what;
        bool running;
        int32_t load;
        ShipManager::Ships ship;
        const char* tag;
    } cases[] = {
        {"moving", true, 2, ShipManager::Ships::Collect, "Player"},
        {"empty", false, 0, ShipManager::Ships::Collect, "Player"},
        {"magnet ship", false, 2, ShipManager::Ships::Magnet, "Player"},
        {"not the boat", false, 2, ShipManager::Ships::Collect, "Untagged"},
    };
    for (const Case& c : cases) {
        game::CharacterMove::scr->isRunning = c.running;
        ships().currentCollect = c.load;
        ships().ship = c.ship;
        w.Find("Boat")->SetTag(c.tag);
        station->OnTriggerStay(boat());
        EXPECT_EQ(ships().currentCollect, c.load) << c.what;
    }
    // Released inside the volume: the next stay sells.
    w.Find("Boat")->SetTag("Player");
    ships().ship = ShipManager::Ships::Collect;
    ships().currentCollect = 2;
    station->OnTriggerStay(boat());
    EXPECT_EQ(ships().currentCollect, 0);
}

TEST_F(Selling, CoinsSaturateAtTheLargestBalance) {
    Load("Collect");
    // Three landings pay 10 each: the first reaches the limit less 5, the second would pass it and
    // is held there, the third changes nothing. A plain int sum would overflow, which is undefined
    // behaviour.
    save->coins = INT32_MAX - 15;
    const auto items = Cargo("Boat/Deck", 3);
    ships().currentCollect = 3;
    w.Get<game::PlasticSell>("PlasticStation")->OnTriggerStay(boat());
    Run(items);
    EXPECT_EQ(save->coins, INT32_MAX);
    EXPECT_EQ(w.Get<engine::Text>("Money")->text, "2147483647");
}

TEST(CargoSaleTest, TheGarbageTruckLeavesAtTheEndOfTheSaleThatFillsIt) {
    // At 5 per item the fill is 95 with 19 items and 100 with 20; 22 would make 110 but is held at
    // 100.
    struct Case {
        int items;
        float fill;
        bool leaves;
    } cases[] = {{19, 95, false}, {20, 100, true}, {22, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        TestWorld fresh;
        economy_test::FreshSave();
        ASSERT_TRUE(economy_test::LoadSellScene(fresh, "Collect"));
        auto* deck = fresh.Find("Boat/Deck");
        for (int i = 0; i < c.items; ++i)
            engine::CreateObject("I" + std::to_string(i))
                ->transform()
                .SetParent(&deck->transform());
        ShipManager::scr->currentCollect = c.items;
        fresh.Get<game::PlasticSell>("PlasticStation")
            ->OnTriggerStay(*fresh.Get<engine::Collider>("Boat"));
        // The wait outlasts the launches and the flight, yet ends before the departing truck is
        // emptied, so its fill can still be read: for 22 items it is 0.15 + 0.1 + 0.22 + 0.1 =
        // 0.57 s.
        fresh.StepSeconds(0.15 + 0.02 * 5 + 0.01 * c.items + 0.1, kDt);
        auto* anim = fresh.Get<engine::Animator>("Trucks");
        EXPECT_EQ(anim->currentState() == "Leave", c.leaves);
        EXPECT_EQ(game::SA::Data().coins, 10 * c.items) << "later items still pay";
        if (!c.leaves) continue;
        EXPECT_FLOAT_EQ(TruckManager::scr->BlendFill(0), c.fill);
        fresh.StepSeconds(0.6, 0.02f);
        EXPECT_FLOAT_EQ(TruckManager::scr->BlendFill(0), 0) << "back empty";
        EXPECT_TRUE(fresh.Find("Trucks/Garbage")->activeSelf());
    }
}

TEST_F(Selling, TheFirstTutorialSaleOpensTheUpgradeZone) {
    // The zone starts fully asleep: collider, canvas, marker and block are all off, so the checks
    // on it below show what the sale itself turned on.
    Load("Collect", R"(
  {"name": "Hints2", "children": [{"name": "Upgrade", "active": false}]},
  {"name": "Target", "components": [{"type": "OffScreenTarget"}]},
  {"name": "Zone", "position": [-30, 0, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "enabled": false},
     {"type": "Canvas", "enabled": false},
     {"type": "OffScreenTarget", "enabled": false},
     {"type": "UpgradeZone", "canalBlock": "Zone/Block"}],
   "children": [{"name": "Block", "active": false}]})");
    game::Tutorial::scr->upgradeTutorial = w.Find("Hints2/Upgrade");
    game::LevelSettings::scr->tutorialTarget = w.Find("Target");
    w.Find("Hints/Sell")->SetActive(true);
    Cargo("Boat/Deck", 1);
    ships().currentCollect = 1;

    // No frame is stepped after this call, so the tutorial moves on inside the callback, at the
    // sale's start rather than at the landing.
    w.Get<game::PlasticSell>("PlasticStation")->OnTriggerStay(boat());
    EXPECT_FALSE(w.Find("Hints/Sell")->activeSelf());
    EXPECT_TRUE(w.Find("Hints2/Upgrade")->activeSelf());
    EXPECT_TRUE(w.Get<engine::Collider>("Zone")->enabled());
    EXPECT_TRUE(w.Get<engine::Canvas>("Zone")->enabled());
    EXPECT_TRUE(w.Get<engine::OffScreenTarget>("Zone")->enabled());
    EXPECT_TRUE(w.Find("Zone/Block")->activeSelf());
    EXPECT_FALSE(w.Get<engine::OffScreenTarget>("Target")->enabled());
}

// The tutorial moves on from the hint that shows: a full load's sale (sell hint) and a part
// load's sale while the collect hint still shows both reach the upgrade; with neither hint up
// (later levels) a sale touches no hint.
TEST_F(Selling, ATutorialSaleMovesOnFromTheSellOrTheCollectHint) {
    // "part load" has the collect hint up and the sell hint down, the reverse of "full load";
    // either one being up is enough. "no hint" must leave the zone asleep.
    const struct {
        const char* name;
        bool collect, sell, upgradeAfter;
    } cases[] = {{"full load", false, true, true},
                 {"part load", true, false, true},
                 {"no hint", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        ASSERT_TRUE(economy_test::LoadSellScene(tw, "Collect", R"(
  {"name": "Hints2", "children": [{"name": "Upgrade", "active": false}]},
  {"name": "Zone", "position": [-30, 0, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "enabled": false},
     {"type": "UpgradeZone", "canalBlock": "Zone/Block", "markers": ["Zone/Pad"]}],
   "children": [{"name": "Block", "active": false}, {"name": "Pad"}]})"));
        game::Tutorial::scr->upgradeTutorial = tw.Find("Hints2/Upgrade");
        // The scene text leaves the pad active, so it is the zone that hides its markers while
        // asleep.
        EXPECT_FALSE(tw.Find("Zone/Pad")->activeSelf()) << "a sleeping zone shows no pad";
        tw.Find("Hints/Collect")->SetActive(c.collect);
        tw.Find("Hints/Sell")->SetActive(c.sell);
        tw.Find("Hints/Arrow")->SetActive(c.sell);  // step 2 shows both
        Object* item = engine::CreateObject("Item");
        item->transform().SetParent(&tw.Find("Boat/Deck")->transform(), false);
        ShipManager::scr->currentCollect = 1;

        tw.Get<game::PlasticSell>("PlasticStation")->OnTriggerStay(*tw.Get<engine::Collider>("Boat"));
        EXPECT_FALSE(tw.Find("Hints/Collect")->activeSelf());
        EXPECT_FALSE(tw.Find("Hints/Sell")->activeSelf());
        EXPECT_EQ(tw.Find("Hints2/Upgrade")->activeSelf(), c.upgradeAfter);
        // In the part load case the arrow was off and has to be turned on; in the full load case
        // it just stays.
        EXPECT_EQ(tw.Find("Hints/Arrow")->activeSelf(), c.upgradeAfter);
        EXPECT_EQ(tw.Get<engine::Collider>("Zone")->enabled(), c.upgradeAfter);
        EXPECT_EQ(tw.Find("Zone/Pad")->activeSelf(), c.upgradeAfter);
        EXPECT_EQ(tw.Find("Zone/Block")->activeSelf(), c.upgradeAfter);
    }
}

TEST_F(Selling, MetalFliesFromTheLastPieceDownAndLeavesTheDeck) {
    Load("Magnet");
    const auto pieces = Cargo("Boat/Crane/Hold", 8);
    ships().currentMagnet = 8;
    const float cleared = hud().totalClearedTrash;
    w.Get<game::MetalSell>("MetalStation")->OnTriggerStay(boat());
    EXPECT_EQ(ships().currentMagnet, 0);
    const auto moved = Run(pieces);
    // Piece 7 goes first and piece 6 follows after the 0.01 s pause that eight objects get.
    EXPECT_NEAR(moved[6] - moved[7], 0.01, 1.5 * kDt) << "eight counted at the start";
    EXPECT_LT(moved[7], moved[0]);
    EXPECT_EQ(save->coins, 80);
    EXPECT_FLOAT_EQ(hud().totalClearedTrash, cleared + 8);
    EXPECT_FLOAT_EQ(trucks().BlendFill(0), 40);
    // Metal leaves its parent for good, unlike plastic, which stays hidden under the deck and is
    // counted again by the next sale.
    EXPECT_EQ(w.Find("Boat/Crane/Hold")->transform().childCount(), 0);
    for (Object* o : pieces) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->parentObject(), nullptr);
    }
}

TEST_F(Selling, MetalSoldStillFliesAndPaysWhenTheShipChangesDuringTheLaunches) {
    Load("Magnet");
    const auto pieces = Cargo("Boat/Crane/Hold", 8);
    ships().currentMagnet = 8;
    const float cleared = hud().totalClearedTrash;
    w.Get<game::MetalSell>("MetalStation")->OnTriggerStay(boat());
    // One frame lets the sale get under way before the crane is hidden. The hold is below the
    // crane, so pieces still waiting there are no longer active in the hierarchy, and the sale
    // must not skip them for that.
    w.Step(1, kDt);
    w.Find("Boat/Crane")->SetActive(false);  // the player picks another ship at once
    Run(pieces);
    EXPECT_EQ(save->coins, 80);
    EXPECT_FLOAT_EQ(hud().totalClearedTrash, cleared + 8);
    for (Object* o : pieces) EXPECT_FALSE(o->activeSelf());
}

// Adds cargo for the saw ship, where logs and bags have separate roles: the log counter sets the
// cleared total, while the bags fly and earn the coins. Board must come before Sell and WoodLoad,
// as it loads the scene.
struct LogSelling : Selling {
    std::vector<Object*> bags, logs;
    void Board(int logCount, int bagCount) {
        Load("Saw");
        w.StepSeconds(1.2, 0.02f);  // the truck's departure at the level start is over
        bags = Cargo("Boat/SawShip", bagCount);
        logs = Cargo("Boat/SawShip/Saw", logCount);
        // The sale works from these lists, so the objects made above have to be registered as well
        // as parented.
        for (Object* b : bags) ships().sawBags.emplace_back(b);
        for (Object* l : logs) ships().logHolder.emplace_back(l);
        ships().currentSaw = logCount;
    }
    void Sell() { w.Get<game::LogSell>("LogStation")->OnTriggerStay(boat()); }
    // The load is read from the fill's height: a y scale of 0 is an empty truck, and at 1 the
    // truck leaves.
    float WoodLoad() { return trucks().sawFill->transform().localScale().y; }
};

TEST_F(LogSelling, OneLogStaysOnBoard) {
    Board(1, 0);
    engine::CreateObject("Lying")->AddComponent<game::SawObstacle>();
    Sell();
    EXPECT_EQ(ships().currentSaw, 1);
    EXPECT_TRUE(logs[0]->activeSelf());
    EXPECT_EQ(ships().logHolder.size(), 1u);
}

// The last log of an odd total would otherwise stay on board for good.
TEST_F(LogSelling, ALoneLogSellsOnlyWhenNoWoodIsLeftToTake) {
    Board(1, 0);
    Object* lying = engine::CreateObject("Lying");
    lying->AddComponent<game::SawObstacle>();
    // The same load of one is asked about with a log lying, with the canal clear and with a wreck
    // standing. An inactive object counts as gone.
    EXPECT_FALSE(game::LogSell::Sellable(1)) << "another log still lies in the canal";
    lying->SetActive(false);  // sold earlier
    EXPECT_TRUE(game::LogSell::Sellable(1));
    Object* wreck = engine::CreateObject("Wreck");
    wreck->AddComponent<game::ShipWreck>();
    EXPECT_FALSE(game::LogSell::Sellable(1)) << "a wreck still stands";
    wreck->SetActive(false);
    // Log and wreck are both gone now, so the refusal comes from the zero load alone.
    EXPECT_FALSE(game::LogSell::Sellable(0));
    const float cleared = hud().totalClearedTrash;
    Sell();
    EXPECT_EQ(ships().currentSaw, 0);
    EXPECT_FLOAT_EQ(hud().totalClearedTrash, cleared + 1);
    Run({});
    EXPECT_FALSE(logs[0]->activeSelf());
    EXPECT_TRUE(ships().logHolder.empty());
    EXPECT_EQ(save->coins, 0) << "no bag, no coins";
}

TEST_F(LogSelling, FiveLogsInTwoBagsPayFortyAndClearAllFive) {
    Board(5, 2);
    const float cleared = hud().totalClearedTrash;
    Sell();
    EXPECT_EQ(ships().currentSaw, 0);
    EXPECT_FLOAT_EQ(hud().totalClearedTrash, cleared + 5) << "counted when the sale starts";
    Run(bags);
    // Two bags at 20 coins each make 40; the fifth log adds no coins yet still counts as cleared.
    EXPECT_EQ(save->coins, 40);
    EXPECT_FLOAT_EQ(hud().totalClearedTrash, cleared + 5) << "bags add nothing";
    EXPECT_TRUE(ships().logHolder.empty());
    for (Object* l : logs) EXPECT_FALSE(l->activeSelf());
    EXPECT_FLOAT_EQ(WoodLoad(), 0.2f) << "0.15 with the first bag, + 0.05 with the second";
}

TEST_F(LogSelling, BagsStillFlyAndPayWhenTheShipChangesDuringTheLaunchesThenGoBackOnDeck) {
    Board(6, 3);
    std::vector<Vec3> onDeck;
    // Local positions, since the bags are to return to their place on the ship wherever the ship
    // itself is by then.
    for (Object* b : bags) onDeck.push_back(b->transform().localPosition());
    Sell();
    w.Step(1, kDt);
    w.Find("Boat/SawShip")->SetActive(false);  // the player picks another ship at once
    const std::vector<double> moved = Run(bags);
    EXPECT_EQ(save->coins, 60);
    for (size_t i = 0; i < bags.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(moved[i], 0) << "flew";
        EXPECT_FALSE(bags[i]->activeSelf());
        EXPECT_EQ(bags[i]->transform().parent(), &w.Find("Boat/SawShip")->transform());
        EXPECT_EQ(bags[i]->transform().localPosition(), onDeck[i]);
    }
}

TEST(CargoSaleTest, TheWoodChipTruckLeavesWithTheEighteenthBag) {
    // The first bag gives 0.15 and each further one 0.05: 17 bags make 0.15 + 16 * 0.05 = 0.95,
    // and 18 make 1. With 24 the load passes 1 but ends at 1.15, short of the 1.30 that the sum
    // would give.
    struct Case {
        int bags;
        float load;
        bool leaves;
    } cases[] = {{17, 0.95f, false}, {18, 1.0f, true}, {24, 1.15f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bags);
        TestWorld fresh;
        economy_test::FreshSave();
        ASSERT_TRUE(economy_test::LoadSellScene(fresh, "Saw"));
        // The level started with the saw: the truck left once and came back as wood-chips.
        fresh.StepSeconds(1.2, 0.02f);
        ASSERT_TRUE(fresh.Find("Trucks/Wood")->activeSelf());
        ASSERT_FALSE(fresh.Find("Trucks/Garbage")->activeSelf());
        ASSERT_FLOAT_EQ(TruckManager::scr->sawFill->transform().localScale().y, 0);
        auto* deck = fresh.Find("Boat/SawShip");
        for (int i = 0; i < c.bags; ++i) {
            Object* b = engine::CreateObject("B" + std::to_string(i));
            b->transform().SetParent(&deck->transform());
            ShipManager::scr->sawBags.emplace_back(b);
        }
        // Two logs to a bag, so 18 bags mean 36 logs.
        ShipManager::scr->currentSaw = 2 * c.bags;
        fresh.Get<game::LogSell>("LogStation")->OnTriggerStay(*fresh.Get<engine::Collider>("Boat"));
        // Long enough for the last bag to land, short enough that the truck hasn't been emptied
        // again: 18 bags get 0.15 + 0.18 + 0.2 = 0.53 s.
        fresh.StepSeconds(0.15 + 0.01 * c.bags + 0.2, kDt);
        EXPECT_NEAR(TruckManager::scr->sawFill->transform().localScale().y, c.load, 1e-5f);
        EXPECT_EQ(fresh.Get<engine::Animator>("Trucks")->currentState() == "Leave", c.leaves);
    }
}

}  // namespace

namespace {

// What the sale asks of the sound device: the sale cue once, a coin per landing.
struct CountingDevice : engine::AudioBackend {
    // The device doesn't own this list; the test does, and has to keep it alive for as long as the
    // device can be called.
    std::vector<int>* played;
    explicit CountingDevice(std::vector<int>* p) : played(p) {}
    bool Open(std::string&) override { return true; }
    void Close() override {}
    std::string Describe() const override { return "counting"; }
    void Load(int, const std::vector<int16_t>&) override {}
    void PlayOnce(int id, float) override { played->push_back(id); }
    void SetLoop(int, float) override {}
    void SetTone(float, float) override {}
    void SetPaused(bool) override {}
};

TEST_F(Selling, ASalePlaysItsCueAndACoinForEachLanding) {
    // Clearing earlier sounds first makes the ids below start at 0.
    engine::Audio::Reset();
    const engine::Wave blip = engine::Synth::Render({engine::Shape::Sine, 0.01f, 440});
    engine::Audio::AddSound(game::Sounds::Name(game::Sounds::Effect::SellPlastic), blip);  // id 0
    engine::Audio::AddSound(game::Sounds::Name(game::Sounds::Effect::CoinLanded), blip);   // id 1
    std::vector<int> played;
    ASSERT_TRUE(engine::Audio::Open(std::make_unique<CountingDevice>(&played)));
    game::SoundPlayer::SetEnabled(true);
    Load("Collect");
    ASSERT_NE(game::SoundPlayer::Get(), nullptr);
    const auto items = Cargo("Boat/Deck", 3);
    ships().currentCollect = 3;
    w.Get<game::PlasticSell>("PlasticStation")->OnTriggerStay(boat());
    Run(items);
    EXPECT_EQ(played, (std::vector<int>{0, 1, 1, 1}));
    // Reset while played still exists, so that no later sound can reach a dead list.
    engine::Audio::Reset();
}

// On the first level the sleeping upgrade zone shows neither its pad nor its marker; the
// first sale's tutorial step brings both.
TEST(FirstLevelTest, TheUpgradeZoneShowsOnlyOnceTheSaleWakesIt) {
    economy_test::FreshSave();
    TestWorld w;
    ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
    w.Step(3);
    game::UpgradeZone& zone = *game::UpgradeZone::scr;
    auto* markers = engine::FindObjectsOfType<game::StationMarkers>().front();
    // Other stations may already show markers, so the count before is kept and a rise of exactly
    // one is expected.
    const size_t before = markers->shownCount();
    EXPECT_FALSE(zone.transform().Find("Pad")->gameObject().activeSelf());
    // Wakes the zone directly in place of a sale; the frames after it let the markers catch up
    // before they are counted.
    zone.ActivateUpgrade();
    w.Step(3);
    EXPECT_TRUE(zone.transform().Find("Pad")->gameObject().activeSelf());
    EXPECT_EQ(markers->shownCount(), before + 1);
}

}  // namespace
