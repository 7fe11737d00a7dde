// The trucks: which one is shown and emptied per kind, the leave animation that swaps them by
// calling ChangeType by name, and the departures the ship changes cause.
#include "engine/kits/animator.h"
#include "engine/render/skinned_mesh_renderer.h"

#include "economy_scene.h"
#include <gtest/gtest.h>

#include <string>

namespace {

using game::ShipManager;
using game::TruckManager;
using testing_support::TestWorld;
using Trucks = TruckManager::Trucks;

// Loading is left to each test because the ship chosen decides whether a truck departs at the
// start. The save record is reset earlier, in SetUp, so the scene reads fresh values.
struct TruckTest : ::testing::Test {
    TestWorld w;
    void SetUp() override { economy_test::FreshSave(); }
    void Load(const std::string& ship = "Collect") {
        ASSERT_TRUE(economy_test::LoadSellScene(w, ship));
    }
    TruckManager& trucks() { return *TruckManager::scr; }
    engine::Animator& anim() { return *w.Get<engine::Animator>("Trucks"); }
    bool Shown(const char* truck) { return w.Find(std::string("Trucks/") + truck)->activeSelf(); }
    // The wood truck shows its load by the height of an object, not by a blend weight: 0 is empty
    // and 0.5 is half the full height.
    float Wood() { return trucks().sawFill->transform().localScale().y; }
};

// All three loads are filled beforehand, so a case shows both that the current truck is emptied
// and that the hidden ones keep their load. For Oil the fills 40, 70 and 0.5 become 40, 0 and 0.5.
TEST_F(TruckTest, ChangeTypeShowsOnlyTheCurrentTruckAndEmptiesIt) {
    Load();
    struct Case {
        Trucks kind;
        bool garbage, oil, wood;
        float garbageFill, oilFill, woodFill;
    } cases[] = {
        {Trucks::Garbage, true, false, false, 0, 70, 0.5f},
        {Trucks::Oil, false, true, false, 40, 0, 0.5f},
        {Trucks::Woodchips, false, false, true, 40, 70, 0},
        {static_cast<Trucks>(7), false, false, false, 40, 70, 0.5f},
    };
    // The last kind, 7, is outside the enum: it must hide all three trucks and empty none of them.
    // The fills are set again on every pass because the previous ChangeType may have emptied one.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        trucks().SetBlendFill(0, 40);
        trucks().SetBlendFill(1, 70);
        trucks().sawFill->transform().SetLocalScale({1, 0.5f, 1});
        trucks().currentTruck = c.kind;
        trucks().ChangeType();
        EXPECT_EQ(Shown("Garbage"), c.garbage);
        EXPECT_EQ(Shown("Oil"), c.oil);
        EXPECT_EQ(Shown("Wood"), c.wood);
        EXPECT_FLOAT_EQ(trucks().BlendFill(0), c.garbageFill);
        EXPECT_FLOAT_EQ(trucks().BlendFill(1), c.oilFill);
        EXPECT_FLOAT_EQ(Wood(), c.woodFill);
    }
}

TEST_F(TruckTest, TheLeaveAnimationSwapsTheTruckWhileItIsAway) {
    Load();
    EXPECT_EQ(anim().currentState(), "") << "Collect with Garbage authored: no departure";
    trucks().currentTruck = Trucks::Oil;
    // Starts the animation but swaps nothing yet. The garbage truck stays visible until the event
    // at 0.5 s calls ChangeType.
    trucks().ChangeTruck();
    EXPECT_EQ(anim().currentState(), "Leave");
    w.Step(20, 0.02f);  // 0.4 s: still on its way out
    EXPECT_TRUE(Shown("Garbage"));
    // Ten more frames make 0.6 s, past the event at 0.5 s but before the end of the state at 1 s,
    // so the next call arrives while the truck is still leaving.
    w.Step(10, 0.02f);
    EXPECT_FALSE(Shown("Garbage"));
    EXPECT_TRUE(Shown("Oil"));
    // Sent again while leaving, it starts the leave over.
    trucks().ChangeTruck();
    EXPECT_NEAR(anim().stateTime(), 0, 1e-6);
}

TEST_F(TruckTest, ShipChangesSendTheTruckOnlyForAnotherKind) {
    Load();
    // The fill of 35 is a marker: a needless swap would empty the garbage truck and lose it.
    trucks().SetBlendFill(0, 35);
    ShipManager::scr->ship = ShipManager::Ships::Magnet;
    ShipManager::scr->ChangeShip();
    EXPECT_EQ(anim().currentState(), "") << "the magnet sells to the garbage truck too";
    EXPECT_FLOAT_EQ(trucks().BlendFill(0), 35);
    ShipManager::scr->ship = ShipManager::Ships::Saw;
    ShipManager::scr->ChangeShip();
    // The kind changes at once, while the visible truck waits for the animation event.
    EXPECT_EQ(trucks().currentTruck, Trucks::Woodchips);
    EXPECT_EQ(anim().currentState(), "Leave");
}

TEST_F(TruckTest, ALevelStartingWithTheSawBringsBackTheWoodChipTruckEmpty) {
    Load("Saw");
    EXPECT_EQ(trucks().currentTruck, Trucks::Woodchips);
    EXPECT_EQ(anim().currentState(), "Leave");
    // Past the 1 s length of Leave, whose next state is Idle. Still being in Leave would mean that
    // the departure had been triggered again.
    w.StepSeconds(1.1, 0.02f);
    EXPECT_EQ(anim().currentState(), "Idle") << "left once";
    EXPECT_TRUE(Shown("Wood"));
    EXPECT_FALSE(Shown("Garbage"));
    EXPECT_FLOAT_EQ(Wood(), 0);
}

// Uses a bare world with no Animator and lists that are too short. Entries that are absent are
// skipped, while the one truck present is still hidden because the current kind is Oil.
TEST(TruckManagerTest, ShortListsAreReportedOnceAndSkipped) {
    economy_test::FreshSave();
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Trucks", "components": [
        {"type": "TruckManager", "currentTruck": "Oil", "truckList": ["Trucks/G"],
         "truckBlends": []}],
        "children": [{"name": "G"}]}]})"));
    TruckManager& t = *TruckManager::scr;
    t.ChangeType();
    // The second call repeats the same failure, and the count below must still be 1.
    t.ChangeType();
    t.SetBlendFill(1, 50);
    // Reading a fill that has no entry gives 0 instead of failing.
    EXPECT_FLOAT_EQ(t.BlendFill(0), 0);
    EXPECT_FALSE(w.Find("Trucks/G")->activeSelf());
    int reports = 0;
    for (const std::string& line : w.log()) {
        if (line.find("Trucks: TruckManager.truckList has 1 entries, needs 3") != std::string::npos)
            ++reports;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(w.LogContains("Trucks: TruckManager.truckBlends has no entry 1"));
    // Without an animator the truck is swapped at once rather than never.
    t.currentTruck = Trucks::Garbage;
    t.ChangeTruck();
    EXPECT_TRUE(w.Find("Trucks/G")->activeSelf());
    EXPECT_TRUE(w.LogContains("TruckManager.anim is missing"));
}

}  // namespace
