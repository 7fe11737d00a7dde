// Plastic collection: the slot grid on deck, the acceptance rules of the suction zone, the
// flight, the counts into the level's totals; the random variant of a piece of trash.
#include "engine/physics/collider_shapes.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/boat/collect_zone_check.h"
#include "game/boat/collectable_thrash.h"

#include "boat_scene.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::CollectZoneCheck;
using game::ShipManager;
using testing_support::TestWorld;

TEST(CollectTest, SlotGridAlternatesSidesInRowsOfRangePlusThree) {
    struct Case {
        int32_t n;
        Vec3 range0, range1;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}},           {1, {1.75f, 0, 0}, {1.75f, 0, 0}},
        {2, {-1.75f, 0, 0}, {-1.75f, 0, 0}}, {3, {0, 0, 2}, {3.5f, 0, 0}},
        {4, {-1.75f, 0, 2}, {0, 0, 2}},      {5, {1.75f, 0, 2}, {1.75f, 0, 2}},
        {6, {0, 0, 4}, {-1.75f, 0, 2}},      {9, {0, 0, 6}, {1.75f, 0, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectZoneCheck::SlotPosition(c.n, 0), c.range0) << c.n;
        EXPECT_EQ(CollectZoneCheck::SlotPosition(c.n, 1), c.range1) << c.n;
    }
    // Ranges that would make rows of no place, or overflow, still give a slot.
    EXPECT_EQ(CollectZoneCheck::SlotPosition(2, -5), Vec3(0, 0, 4));
    EXPECT_EQ(CollectZoneCheck::SlotPosition(1, INT32_MAX), Vec3(1.75f, 0, 0));
}

// Eleven floating items in a line ahead of the boat, beside its hull, and two look-alikes the
// zone must refuse.
std::string Items() {
    std::string s;
    for (int i = 0; i < 11; ++i) {
        s += R"({"name": "P)" + std::to_string(i) + R"(", "layer": 8, "position": [1.7, 0, )" +
             std::to_string(20 + 3 * i) + R"(], "components": [{"type": "SphereCollider",
             "radius": 0.4}, {"type": "CollectableThrash"}]},)";
    }
    s += R"({"name": "Other", "layer": 8, "position": [1.7, 0, 52], "components": [
              {"type": "SphereCollider", "radius": 0.4}]},
            {"name": "WrongLayer", "layer": 0, "position": [1.7, 0, 53], "components": [
              {"type": "SphereCollider", "radius": 0.4}, {"type": "CollectableThrash"}]})";
    return s;
}

void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// Where a flight from `start` to slot n rests: the last step used 0.14 of the 0.15 s.
Vec3 FlightEnd(Vec3 start, int32_t n) {
    return engine::Lerp(start, CollectZoneCheck::SlotPosition(n, 0), 0.14f / 0.15f);
}

struct Collecting : ::testing::Test {
    TestWorld w;
    void SetUp() override {
        boat_test::FreshSave();
        // The zone sits on its own layer; hull and cargo pass through the floating items.
        auto& physics = engine::PhysicsSystem::Of(w.world());
        physics.IgnoreLayerCollision(0, 8);
        physics.IgnoreLayerCollision(8, 8);
        ASSERT_TRUE(w.Load(boat_test::BoatScene("Collect", "four", Items())));
        w.Step(1, 0.02f);
    }
    // Feeds an item to the zone as a contact would.
    void Touch(const std::string& item) {
        w.Get<CollectZoneCheck>("Boat/Collector/Zone")
            ->OnTriggerEnter(*w.Get<engine::Collider>(item));
    }
    // Sails the boat along +z, one physics step per frame.
    void Sail(float z, float speed = 15) {
        auto* rb = w.Get<engine::Rigidbody>("Boat");
        w.Get<game::CharacterMove>("Boat")->SetEnabled(false);
        for (int i = 0; i < 2000 && w.Find("Boat")->transform().position().z < z; ++i) {
            rb->SetVelocity(Vec3(0, 0, speed));
            w.Step(1, 0.02f);
        }
        rb->SetVelocity(Vec3(0));
        w.Step(10, 0.02f);
    }
};

TEST_F(Collecting, ItemsStartCountedAndFlyToTheirSlotsUntilTheLoadIsFull) {
    EXPECT_FLOAT_EQ(game::GlobalSettings::scr->totalTrash, 12);  // the wrong layer counts too
    Sail(55);
    EXPECT_GE(w.Find("Boat")->transform().position().z, 55);
    ShipManager& ships = *ShipManager::scr;
    EXPECT_EQ(ships.currentCollect, 10);
    engine::Transform& deck = w.Find("Boat/Deck")->transform();
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        engine::Object* item = w.Find("Boat/Deck/P" + std::to_string(n));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->tag(), "Player");
        EXPECT_TRUE(item->GetComponent<engine::Collider>()->isTrigger);
        // The flight stops at most one frame short of the slot.
        const Vec3 slot = CollectZoneCheck::SlotPosition(n, 0);
        EXPECT_LT(glm::distance(item->transform().localPosition(), slot), 1.5f);
        EXPECT_EQ(item->transform().parent(), &deck);
    }
    // The eleventh item stays afloat; so do the two look-alikes.
    EXPECT_NE(w.Find("P10"), nullptr);
    EXPECT_NE(w.Find("Other"), nullptr);
    EXPECT_NE(w.Find("WrongLayer"), nullptr);
    EXPECT_EQ(w.Find("P10")->tag(), "Untagged");
}

TEST_F(Collecting, FlightEndsAtTheLastInterpolatedPlace) {
    engine::Transform& deck = w.Find("Boat/Deck")->transform();
    const Vec3 start = deck.InverseTransformPoint(w.Find("P0")->transform().position());
    Touch("P0");
    engine::Transform& item = w.Find("Boat/Deck/P0")->transform();
    // The first step ran in the contact's frame, at fraction 0.
    ExpectNear(item.localPosition(), start);
    auto* collider = item.gameObject().GetComponent<engine::Collider>();
    EXPECT_FALSE(collider->isTrigger);
    w.Step(7, 0.02f);
    EXPECT_FALSE(collider->isTrigger);
    w.Step(1, 0.02f);  // the loop ends once 0.15 s have gathered
    EXPECT_TRUE(collider->isTrigger);
    ExpectNear(item.localPosition(), FlightEnd(start, 0));
}

TEST_F(Collecting, ItemsInTheSameStepTakeNextSlotsAndAResetStartsAtSlotZero) {
    engine::Transform& deck = w.Find("Boat/Deck")->transform();
    Vec3 start[4];
    for (int i = 0; i < 4; ++i)
        start[i] =
            deck.InverseTransformPoint(w.Find("P" + std::to_string(i))->transform().position());
    Touch("P0");
    Touch("P1");
    Touch("P2");
    EXPECT_EQ(ShipManager::scr->currentCollect, 3);
    w.Step(12, 0.02f);
    ExpectNear(w.Find("Boat/Deck/P1")->transform().localPosition(), FlightEnd(start[1], 1));
    ExpectNear(w.Find("Boat/Deck/P2")->transform().localPosition(), FlightEnd(start[2], 2));
    ShipManager::scr->currentCollect = 0;  // as the sell point does
    Touch("P3");
    w.Step(12, 0.02f);
    ExpectNear(w.Find("Boat/Deck/P3")->transform().localPosition(), FlightEnd(start[3], 0));
}

TEST_F(Collecting, FullLoadAndLookAlikesAreRefused) {
    game::SA::Hide::State().record.capacityCollect = 1;
    Touch("Other");
    Touch("WrongLayer");
    EXPECT_EQ(ShipManager::scr->currentCollect, 0);
    Touch("P0");
    Touch("P1");
    EXPECT_EQ(ShipManager::scr->currentCollect, 1);
    EXPECT_EQ(w.Find("P1")->tag(), "Untagged");
}

TEST_F(Collecting, ClearHidesTheItemAndCountsItCleared) {
    w.Get<game::CollectableThrash>("P4")->Clear();
    EXPECT_FALSE(w.Find("P4")->activeSelf());
    EXPECT_FLOAT_EQ(game::GlobalSettings::scr->totalClearedTrash, 1);
}

TEST(RandomTrashTest, ShowsExactlyOneChildAndEveryChildCanBeChosen) {
    std::vector<int> seen(3, 0);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        TestWorld w(CS_ASSETS_DIR, seed);
        ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Bottle", "components": [
            {"type": "RandomTrash"}], "children": [{"name": "A", "active": false},
            {"name": "B", "active": false}, {"name": "C", "active": false}]}]})"));
        w.Step();
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            if (!w.Find("Bottle")->children()[i]->activeSelf()) continue;
            ++shown;
            ++seen[static_cast<size_t>(i)];
        }
        EXPECT_EQ(shown, 1);
    }
    for (int count : seen) EXPECT_GT(count, 0);
}

TEST(RandomTrashTest, NoChildIsReported) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Empty", "components": [
        {"type": "RandomTrash"}]}]})"));
    w.Step();
    EXPECT_TRUE(w.LogContains("Empty: RandomTrash has no child to show"));
}

}  // namespace
