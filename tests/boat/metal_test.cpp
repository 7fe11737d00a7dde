// Metal collection: who may pick a piece up, the cluster's spread by load, the flight to the
// magnet, and a full magnet.
#include "game/boat/metal.h"

#include "engine/physics/collider.h"

#include "boat_scene.h"
#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::Metal;
using game::ShipManager;
using testing_support::TestWorld;

// Below 5 pieces the expected spread is 0.5; from there it is m / 5 rounded down and capped at 10,
// so 14 gives 2 and 49 gives 9. INT32_MAX checks that a huge load stays at the cap.
TEST(MetalTest, SpreadGrowsWithEveryFivePiecesUpToTen) {
    const std::pair<int32_t, float> cases[] = {{1, 0.5f}, {4, 0.5f},      {5, 1},  {9, 1},
                                               {10, 2},   {14, 2},        {49, 9}, {50, 10},
                                               {60, 10},  {INT32_MAX, 10}};
    for (auto [m, b] : cases) EXPECT_EQ(Metal::Spread(m), b) << m;
}

// Pieces M0, M1 and so on lie in a row at x = 10, 12, 14, each with its own name for Touch and
// OnBoard to look up.
std::string Pieces(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += ",";
        s += R"({"name": "M)" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(10 + 2 * i) + R"(, 0, 0], "components": [
             {"type": "BoxCollider", "isTrigger": true}, {"type": "Metal"}]})";
    }
    return s;
}

// Capacity is set before the scene loads, and 14 pieces against room for 12 leave spare ones for
// the full-magnet case. The one frame in SetUp lets the pieces count themselves into the level
// total before a test starts.
struct Magnetising : ::testing::Test {
    TestWorld w;
    void SetUp() override {
        boat_test::FreshSave().capacityMagnet = 12;
        ASSERT_TRUE(w.Load(boat_test::BoatScene("Magnet", "four", Pieces(14))));
        w.Step(1, 0.02f);
    }
    // Calls the handler directly with the named collider, so the pickup does not depend on the
    // physics step finding an overlap.
    void Touch(int piece, const std::string& by) {
        w.Get<Metal>("M" + std::to_string(piece))->OnTriggerEnter(*w.Get<engine::Collider>(by));
    }
    engine::Object* OnBoard(int piece) {
        return w.Find("Boat/Crane/Hold/M" + std::to_string(piece));
    }
};

TEST_F(Magnetising, PiecesStartCounted) {
    EXPECT_FLOAT_EQ(game::GlobalSettings::scr->totalTrash, 14);
}

TEST_F(Magnetising, OnlyTheMagnetLayerTaggedPlayerPicksUp) {
    Touch(0, "Boat");  // the hull: tagged "Player" on layer 0
    EXPECT_EQ(ShipManager::scr->currentMagnet, 0);
    // The same box is tried without and then with the tag, which shows that its layer alone is not
    // enough.
    w.Find("Boat/Crane/Magnet/Box")->SetTag("Untagged");
    Touch(0, "Boat/Crane/Magnet/Box");
    EXPECT_EQ(ShipManager::scr->currentMagnet, 0);
    EXPECT_EQ(OnBoard(0), nullptr);
    w.Find("Boat/Crane/Magnet/Box")->SetTag("Player");
    Touch(0, "Boat/Crane/Magnet/Box");
    EXPECT_EQ(ShipManager::scr->currentMagnet, 1);
    ASSERT_NE(OnBoard(0), nullptr);
    EXPECT_FALSE(OnBoard(0)->GetComponent<engine::Collider>()->enabled());
}

TEST_F(Magnetising, SolidPiecesArePickedUpOnCollision) {
    engine::Collision hit;
    hit.collider = w.Get<engine::Collider>("Boat/Crane/Magnet/Box");
    w.Get<Metal>("M3")->OnCollisionEnter(hit);
    EXPECT_EQ(ShipManager::scr->currentMagnet, 1);
    EXPECT_NE(OnBoard(3), nullptr);
}

TEST_F(Magnetising, PiecesHangInAClusterThatGrowsWithTheLoad) {
    for (int i = 0; i < 12; ++i) Touch(i, "Boat/Crane/Magnet/Box");
    // Ten frames of 0.02 s give each flight 0.2 s, enough to end.
    w.Step(10, 0.02f);
    const Vec3 centre(0, -1.2f, 0);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(OnBoard(i), nullptr);
        // Piece i was the (i + 1)-th on board; the flight ends exactly at its point.
        const float radius = 0.5f * Metal::Spread(i + 1);
        // The bound follows the load when the piece came aboard: 0.25 for the first, 0.5 for the
        // fifth, 1 for the tenth to twelfth.
        EXPECT_LE(glm::distance(OnBoard(i)->transform().localPosition(), centre), radius + 1e-5f);
    }
    // Full: the next piece stays where it lies, its collider on.
    Touch(12, "Boat/Crane/Magnet/Box");
    EXPECT_EQ(ShipManager::scr->currentMagnet, 12);
    EXPECT_EQ(OnBoard(12), nullptr);
    EXPECT_TRUE(w.Get<engine::Collider>("M12")->enabled());
    // Once sold, the same piece can be taken.
    ShipManager::scr->currentMagnet = 0;
    Touch(12, "Boat/Crane/Magnet/Box");
    EXPECT_NE(OnBoard(12), nullptr);
}

TEST_F(Magnetising, FlightEndsExactlyAtItsPoint) {
    Touch(0, "Boat/Crane/Magnet/Box");
    engine::Transform& piece = OnBoard(0)->transform();
    // After 0.14 s the piece is still under way and after 0.18 s it has arrived, so the last three
    // frames must not move it.
    w.Step(7, 0.02f);
    const Vec3 mid = piece.localPosition();
    w.Step(2, 0.02f);
    const Vec3 end = piece.localPosition();
    EXPECT_NE(mid, end);
    EXPECT_LE(glm::distance(end, Vec3(0, -1.2f, 0)), 0.25f + 1e-5f);
    w.Step(3, 0.02f);
    EXPECT_EQ(piece.localPosition(), end);
}

TEST_F(Magnetising, ClearHidesThePieceAndCountsItCleared) {
    w.Get<Metal>("M5")->Clear();
    EXPECT_FALSE(w.Find("M5")->activeSelf());
    EXPECT_FLOAT_EQ(game::GlobalSettings::scr->totalClearedTrash, 1);
}

}  // namespace
