// Ship changer stations and buttons, the changer canvas and the one-shot ship hint.
#include "game/boat/ship_changer.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "game/boat/ship_change_canvas.h"
#include "game/boat/ship_change_tutorlal_trigger.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"

#include "boat_scene.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using game::CharacterMove;
using game::ShipChanger;
using game::ShipManager;
using testing_support::TestWorld;
using Ships = ShipManager::Ships;

// The stations sit at x = 30 and x = -30, and with boxes 6 wide their triggers span 27 to 33 and
// -33 to -27. Bottle and Buoy lie on the z axis, outside both, so they meet a station only when a
// test hands them in. Only Bottle carries the "Player" tag.
const char* kStations = R"(
  {"name": "ToMagnet", "position": [30, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [6, 1, 6]},
    {"type": "ShipChanger", "shipType": "Magnet"}]},
  {"name": "ToCollect", "position": [-30, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [6, 1, 6]},
    {"type": "ShipChanger", "shipType": "Collect"}]},
  {"name": "Bottle", "tag": "Player", "position": [0, 0, 40], "components": [
    {"type": "SphereCollider"}]},
  {"name": "Buoy", "position": [0, 0, -40], "components": [{"type": "SphereCollider"}]})";

// The boat starts as Collect and `station` is the Magnet one, so a change that takes effect shows
// as Collect turning into Magnet.
struct Changing : ::testing::Test {
    TestWorld w;
    ShipChanger* station = nullptr;
    void SetUp() override {
        boat_test::FreshSave();
        ASSERT_TRUE(w.Load(boat_test::BoatScene("Collect", "four", kStations)));
        w.Step(1, 0.02f);
        station = w.Get<ShipChanger>("ToMagnet");
    }
    // Calls the handler directly, so the boat need not be inside the box and each call stands for
    // exactly one physics contact.
    void Stay(const std::string& who) { station->OnTriggerStay(*w.Get<engine::Collider>(who)); }
    void Exit(const std::string& who) { station->OnTriggerExit(*w.Get<engine::Collider>(who)); }
    Ships ship() const { return ShipManager::scr->ship; }
};

// A stay contact repeats for as long as the boat is inside. The station therefore remembers that
// it has changed the ship; without that, the next contact would undo a choice made on the canvas.
// Driving through must not set this mark, or the boat could not change once it stops.
TEST_F(Changing, StoppedBoatTakesTheStationsTypeOncePerVisit) {
    CharacterMove::scr->isRunning = true;  // driving through
    Stay("Boat");
    EXPECT_EQ(ship(), Ships::Collect);
    EXPECT_FALSE(station->IsChanged());
    CharacterMove::scr->isRunning = false;
    Stay("Bottle");  // anything tagged "Player" stands for the boat
    EXPECT_EQ(ship(), Ships::Magnet);
    EXPECT_TRUE(w.Find("Boat/Hull2")->activeSelf());
    EXPECT_TRUE(station->IsChanged());
    // Picking another type on the canvas while inside is not undone...
    w.Get<ShipChanger>("ToCollect")->ChangeShip();
    EXPECT_EQ(ship(), Ships::Collect);
    Stay("Boat");
    EXPECT_EQ(ship(), Ships::Collect);
    // ...until any collider has left the station.
    Exit("Buoy");
    // Buoy has no "Player" tag and still clears the mark: leaving is not filtered by tag, while
    // staying is.
    EXPECT_FALSE(station->IsChanged());
    Stay("Boat");
    EXPECT_EQ(ship(), Ships::Magnet);
}

TEST_F(Changing, StationOfTheCurrentTypeAndOtherTagsChangeNothing) {
    Stay("Buoy");
    EXPECT_EQ(ship(), Ships::Collect);
    auto* same = w.Get<ShipChanger>("ToCollect");
    same->OnTriggerStay(*w.Get<engine::Collider>("Boat"));
    // A station that had nothing to change does not count the visit as used.
    EXPECT_FALSE(same->IsChanged());
    EXPECT_EQ(ship(), Ships::Collect);
}

TEST_F(Changing, ButtonForTheCurrentTypeDoesNothing) {
    w.Find("Boat/Hull1")->SetActive(true);  // would be hidden again by a re-apply
    w.Get<ShipChanger>("ToCollect")->ChangeShip();
    EXPECT_TRUE(w.Find("Boat/Hull1")->activeSelf());
    // The counter-check: a real change applies the hull set and hides Hull1, so Hull1 staying
    // visible above shows that nothing was applied.
    w.Get<ShipChanger>("ToMagnet")->ChangeShip();
    EXPECT_EQ(ship(), Ships::Magnet);
    EXPECT_FALSE(w.Find("Boat/Hull1")->activeSelf());
}

TEST_F(Changing, StationWorksThroughTheRealTrigger) {
    auto* rb = w.Get<engine::Rigidbody>("Boat");
    // With the movement component off, the velocity set in the loop is what drives the boat.
    w.Get<CharacterMove>("Boat")->SetEnabled(false);
    // At 20 m/s a step of 0.02 s covers 0.4 m, so 30 m from x = 0 takes about 75 steps. The limit
    // of 200 ends the loop if the boat gets stuck.
    for (int i = 0; i < 200 && w.Find("Boat")->transform().position().x < 30; ++i) {
        rb->SetVelocity(engine::Vec3(20, 0, 0));
        w.Step(1, 0.02f);
    }
    rb->SetVelocity(engine::Vec3(0));
    // The boat now rests inside the box, and these steps let physics deliver stay contacts to a
    // stopped boat.
    w.Step(2, 0.02f);
    EXPECT_EQ(ship(), Ships::Magnet);
}

TEST(ShipChangeCanvasTest, ShowsThePanelForTheLevelsShipAmount) {
    // The second value is the index into `panels`. For "one" it is -1, which matches no index in
    // the loop below, so all three panels must stay hidden.
    const std::pair<const char*, int> cases[] = {
        {"one", -1}, {"two", 0}, {"three", 1}, {"four", 2}};
    for (auto [amount, panel] : cases) {
        SCOPED_TRACE(amount);
        boat_test::FreshSave().level = 1;
        TestWorld w;
        ASSERT_TRUE(w.Load(boat_test::BoatScene("Collect", amount, R"(
          {"name": "Changer", "active": false, "components": [{"type": "ShipChangeCanvas",
            "panels": ["Changer/Two", "Changer/Three", "Changer/Four"],
            "tutorialHand": "Changer/Hand"}],
           "children": [{"name": "Two", "active": false}, {"name": "Three", "active": false},
                        {"name": "Four", "active": false}, {"name": "Hand", "active": false}]})")));
        w.Step();
        // The canvas loads inactive and is switched on after a frame, so it picks its panel in a
        // level that is already running.
        w.Find("Changer")->SetActive(true);
        w.Step();
        const char* names[3] = {"Two", "Three", "Four"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.Find(std::string("Changer/") + names[i])->activeSelf(), i == panel);
        // The hand shows for every amount, even "one", where no panel does.
        EXPECT_TRUE(w.Find("Changer/Hand")->activeSelf());
    }
}

TEST(ShipChangeCanvasTest, ShortPanelListIsReported) {
    boat_test::FreshSave().level = 4;
    TestWorld w;
    // Amount "four" needs index 2, but the list holds a single entry; the gap must be logged, not
    // read past the end.
    ASSERT_TRUE(w.Load(boat_test::BoatScene("Collect", "four", R"(
      {"name": "Changer", "components": [{"type": "ShipChangeCanvas", "panels": ["Changer"],
        "tutorialHand": "Changer/Hand"}], "children": [{"name": "Hand", "active": false}]})")));
    w.Step();
    EXPECT_TRUE(w.LogContains("Changer: ShipChangeCanvas.panels has 1 entries, needs 3"));
    EXPECT_FALSE(w.Find("Changer/Hand")->activeSelf());
}

TEST(ShipChangeTutorialTest, FiresOnceOnTheFirstLevelOnly) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        // Each pass starts from a new save, set before the scene loads, so the hint fired at level
        // 0 cannot affect level 1.
        boat_test::FreshSave().level = level;
        TestWorld w;
        ASSERT_TRUE(w.Load(boat_test::BoatScene("Collect", "four", R"(
          {"name": "Gate", "position": [100, 0, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true}, {"type": "ShipChangeTutorlalTrigger"}]},
          {"name": "Log", "position": [-100, 0, 0], "components": [
            {"type": "SphereCollider"}]})")));
        w.Step();
        auto* gate = w.Get<game::ShipChangeTutorlalTrigger>("Gate");
        gate->OnTriggerEnter(*w.Get<engine::Collider>("Log"));  // not the boat
        EXPECT_FALSE(w.Find("Hints/Ship")->activeSelf());
        gate->OnTriggerEnter(*w.Get<engine::Collider>("Boat"));
        EXPECT_EQ(w.Find("Hints/Ship")->activeSelf(), level == 0);
        // Firing turns the gate's own collider off, which keeps the hint from coming twice. On
        // level 1 nothing fires and the collider stays on.
        EXPECT_EQ(w.Get<engine::Collider>("Gate")->enabled(), level != 0);
    }
}

// The shipped two-ship panel shows the buttons of the level's own ship types, the second in
// the second slot, whichever pair the level's trash asks for.
TEST(ShipChangeCanvasTest, TheShippedPanelShowsTheShipsTheLevelOffers) {
    const struct {
        int savedLevel;
        const char* second;
    } cases[] = {{1, "Magnet"}, {4, "Saw"}, {6, "OilPumper"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        boat_test::FreshSave().level = c.savedLevel;
        TestWorld w;
        ASSERT_TRUE(w.world().OpenSceneFile(std::string(CS_ASSETS_DIR) + "/scenes/level.json"));
        w.Step();
        game::SA::StartGame(true);  // the reveal shows the ship button and its canvas
        w.Step();
        auto* canvas = game::GlobalSettings::scr->shipChangerCanvas->GetComponent<game::ShipChangeCanvas>();
        ASSERT_TRUE(canvas);
        // Index 0 is the two-ship panel, as in the table of the panel test above.
        engine::Object* two = canvas->panels.at(0).get();
        ASSERT_TRUE(two && two->activeSelf());
        std::vector<std::string> shown;
        // Only active children with a ShipChanger count as buttons. Names are gathered in child
        // order and compared as a whole list, so an extra button or a swapped order fails too.
        for (const auto& b : two->children())
            if (b->activeSelf() && b->GetComponent<ShipChanger>()) shown.push_back(b->name());
        EXPECT_EQ(shown, (std::vector<std::string>{"Collect", c.second}));
        const auto* second = two->transform().Find(c.second)->gameObject().GetComponent<engine::RectTransform>();
        // The position is the same for all three pairs, so the second button must close up to this
        // slot whichever type it is.
        EXPECT_EQ(second->anchoredPosition, engine::Vec2(0, -123));
    }
}

}  // namespace
