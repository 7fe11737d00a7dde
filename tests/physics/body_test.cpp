// Rigid bodies: velocity, damping and heading; continuous collision against thin walls; the
// physics settings asset.
#include "engine/core/reflect.h"
#include "engine/physics/collider_shapes.h"
#include "engine/physics/physics_scenes.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using engine::Rigidbody;
using engine::Vec3;
using testing_support::TestWorld;

/// Sets its body's velocity in every physics step.
struct PhysDriver : engine::Behaviour {
    Vec3 velocity{0};
    // Sets the velocity anew in each step, so a test can change the field between two steps and
    // see the effect in the next one. The Rigidbody has to be on the same object.
    void FixedUpdate() { GetComponent<Rigidbody>()->SetVelocity(velocity); }
};
// Registering the field lets a scene author the velocity and lets the test name the type.
CS_TYPE(PhysDriver) { CS_FIELD(velocity); }

// Passing this as the frame time makes each Step advance the bodies by 0.02 s, so the expected
// distances are speed times 0.02.
constexpr float kStep = 0.02f;

TEST(BodyTest, VelocityIsWorldSpaceAndZeroStopsTheBodyInTheSameStep) {
    TestWorld w;
    // Turned a quarter: the velocity is still world space. The height is kept.
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Boat", "position": [0, 2, 0],
        "rotation": [0, 90, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
        {"type": "PhysDriver", "velocity": [5, 7, 0]}]}]})"));
    w.Step(1, kStep);
    engine::Transform& t = w.Find("Boat")->transform();
    // 5 units/s for 0.02 s is 0.1. The authored 7 along y is dropped: bodies move in the x-z
    // plane, so the height stays exactly 2 and velocity() reads back 0 for y.
    EXPECT_NEAR(t.position().x, 0.1f, 1e-6f);
    EXPECT_EQ(t.position().y, 2);
    EXPECT_NEAR(t.position().z, 0, 1e-6f);
    EXPECT_EQ(w.Get<Rigidbody>("Boat")->velocity(), Vec3(5, 0, 0));

    const Vec3 before = t.position();
    w.Get<PhysDriver>("Boat")->velocity = Vec3(0);
    w.Step(1, kStep);
    // Compared exactly, without a tolerance: a stopped body must not creep even by a rounding
    // error.
    EXPECT_EQ(t.position(), before);
    EXPECT_EQ(w.Get<Rigidbody>("Boat")->velocity(), Vec3(0));
}

TEST(BodyTest, DragFromContentDampsEachStep) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Log", "components": [
        {"type": "Rigidbody", "drag": 10, "mass": 3}, {"type": "SphereCollider"}]}]})"));
    auto* rb = w.Get<Rigidbody>("Log");
    rb->SetVelocity(Vec3(5, 0, 0));
    w.Step(1, kStep);
    // Damping divides by 1 + step * drag: 5 / 1.2 is about 4.17. The position below moves by that
    // damped speed, about 0.083, so damping comes before the move. The mass of 3 plays no part.
    EXPECT_NEAR(rb->velocity().x, 5 / (1 + kStep * 10), 1e-4f);
    EXPECT_NEAR(w.Find("Log")->transform().position().x, kStep * 5 / (1 + kStep * 10), 1e-5f);
}

TEST(BodyTest, NonFiniteVelocityIsRefused) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Log", "components": [
        {"type": "Rigidbody"}, {"type": "SphereCollider"}]}]})"));
    auto* rb = w.Get<Rigidbody>("Log");
    rb->SetVelocity(Vec3(1, 0, 0));
    // The bad value is dropped whole and the earlier (1, 0, 0) stays in force, which the check
    // after the step confirms.
    rb->SetVelocity(Vec3(std::nanf(""), 0, 0));
    EXPECT_TRUE(w.LogContains("velocity is not finite"));
    w.Step(1, kStep);
    EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
}

// Unturned, the hull reaches 0.25 to the side while the zone starts at z = 1.25. Turned by 90
// degrees, its half length of 2 lies along z and covers the zone.
TEST(BodyTest, HeadingSetByGameCodeTurnsTheFixtures) {
    TestWorld w;
    // A long hull along x; the zone sits off its side and is reached only once it turns.
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Zone", "position": [0, 0, 1.5], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 1, 0.5]}]},
        {"name": "Boat", "components": [{"type": "Rigidbody"},
            {"type": "BoxCollider", "size": [4, 1, 0.5]}]}]})"));
    auto& physics = engine::PhysicsSystem::Of(w.world());
    w.Step(1, kStep);
    EXPECT_EQ(physics.touchingTriggerPairs(), 0u);
    w.Find("Boat")->transform().SetEulerAngles(Vec3(0, 90, 0));
    w.Step(3, kStep);
    EXPECT_EQ(physics.touchingTriggerPairs(), 1u);
    // The simulation must also leave the heading alone and not turn the body back to its own
    // earlier angle.
    EXPECT_NEAR(w.Find("Boat")->transform().eulerAngles().y, 90, 1e-3f);
}

TEST(BodyTest, FastBodyNeverPassesAThinWall) {
    struct Case {
        const char* name;
        bool polygon;
        // The wall stands at x = 0, so the sign says which side the ball starts on.
        float startX;
    };
    for (const Case& c : {Case{"box wall", false, -5}, Case{"polygon wall", true, -5},
                          Case{"polygon wall from behind", true, 5}}) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        ASSERT_TRUE(w.Load(R"({"objects": []})"));
        // 95 units/s: 1.9 units a step against a wall 0.05 thick and a ball 0.5 across.
        engine::WallScene s = engine::BuildWallScene(95, c.polygon, c.startX);
        // Unhindered, 30 steps would carry the ball 57 units, far beyond a wall that is 5 away.
        w.Step(30, kStep);
        const float x = s.body->transform().position().x;
        // The product is positive as long as the ball is still on the side it started from,
        // whichever side that was.
        EXPECT_GT(x * c.startX, 0) << "ended at x = " << x;
        // One contact in all: a ball that was missed, or that met the wall again and again, would
        // give another count.
        EXPECT_EQ(s.wall->hits, 1);
    }
}

// Checks the scenes shared with the benchmarks, so that their timings measure real contacts and
// real movement.
TEST(BodyTest, BenchmarkScenesDoWhatTheySay) {
    {
        TestWorld w;
        ASSERT_TRUE(w.Load(R"({"objects": []})"));
        engine::SweepScene sweep = engine::BuildSweepScene(16);  // 4 x 4, swept along z = 4
        w.Step(50, kStep);
        for (size_t i = 0; i < sweep.triggers.size(); ++i) {
            const engine::ContactCounter& c = *sweep.triggers[i];
            SCOPED_TRACE(i);
            // Triggers are stored row by row, four to a row, so the swept row is number 2, indexes
            // 8 to 11. The other twelve must stay untouched.
            const bool onRow = i / 4 == 2;
            EXPECT_EQ(c.enters > 0, onRow);
            EXPECT_EQ(c.stays > 0, onRow);
            // Each enter is closed by an exit before the next one, so at most one contact is still
            // open when the run ends.
            EXPECT_LE(c.enters - c.exits, 1);
        }
    }
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": []})"));
    std::vector<Rigidbody*> drift = engine::BuildDriftScene(9, 3);
    // Index 4 is the middle one of the nine bodies.
    const Vec3 start = drift[4]->transform().position();
    w.Step(10, kStep);
    EXPECT_NE(drift[4]->transform().position(), start);
    EXPECT_GT(glm::length(drift[4]->velocity()), 0);
}

// All three objects sit at the origin and overlap, so the layer mask alone decides which pairs
// count. The asset lists the pair as [8, 6] and the test asks for (6, 8): the order of the two
// layers does not matter.
TEST(BodyTest, SettingsAssetMasksLayerPairs) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir.path() / "resources/PhysicsSettings.json",
                               R"({"asset": "PhysicsSettings", "ignoreCollisions": [[8, 6]]})");
    TestWorld w(dir.str());
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Magnet", "layer": 6, "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Plastic", "layer": 8, "components": [{"type": "Rigidbody"},
            {"type": "SphereCollider"}]},
        {"name": "Saw", "layer": 7, "components": [{"type": "Rigidbody"},
            {"type": "SphereCollider"}]}]})"));
    w.Step(1, kStep);
    auto& physics = engine::PhysicsSystem::Of(w.world());
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(6, 8));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(6, 7));
    EXPECT_EQ(physics.touchingTriggerPairs(), 1u);  // the magnet touches the saw only
}

// The scene still loads, and the message gives the file, the entry and the layer, so the bad line
// can be found.
TEST(BodyTest, SettingsAssetWithBadLayerIsReportedAndIgnored) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir.path() / "resources/PhysicsSettings.json",
                               R"({"asset": "PhysicsSettings", "ignoreCollisions": [[6, 40]]})");
    TestWorld w(dir.str());
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider"}]}]})"));
    EXPECT_TRUE(
        w.LogContains("PhysicsSettings.json: <root>: ignoreCollisions[0]: layer 40 is "
                      "outside 0..31"));
    // Layers 6 and 8 are asked about because 40 - 32 = 8: a layer number that wrapped at 32 bits
    // would have masked this very pair.
    EXPECT_FALSE(engine::PhysicsSystem::Of(w.world()).GetIgnoreLayerCollision(6, 8));
}

// A polygon with one point and a box scaled to nothing along z have no extent in the x-z plane.
// Both lie at the ball's position, yet no trigger pair may appear.
TEST(BodyTest, ShapeWithNoAreaWarnsAndTouchesNothing) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Bank", "components": [{"type": "PolygonCollider", "points": [[0, 0]]}]},
        {"name": "Flat", "scale": [1, 1, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Ball", "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}]})"));
    w.Step(2, kStep);
    EXPECT_TRUE(w.LogContains("PolygonCollider on \"Bank\" has no area"));
    EXPECT_TRUE(w.LogContains("BoxCollider on \"Flat\" has no area"));
    EXPECT_EQ(engine::PhysicsSystem::Of(w.world()).touchingTriggerPairs(), 0u);
}

// 3e38 is close to the largest float, so doubling or squaring it gives infinity, which could
// spread to other bodies through the solver. Ball and Heavy overlap on purpose, so that a contact
// between extreme values is really solved.
TEST(BodyTest, AShapeTooLargeToSimulateIsNamedAndLeavesTheOthersFinite) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Huge", "components": [{"type": "BoxCollider", "size": [3e38, 1, 3e38]}]},
        {"name": "Wide", "components": [{"type": "SphereCollider", "radius": 2e5}]},
        {"name": "Ball", "position": [1, 0, 1], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]},
        {"name": "Heavy", "position": [1.5, 0, 1], "components": [{"type": "Rigidbody", "mass": 1e38},
            {"type": "BoxCollider", "size": [3e3, 1, 1]}]}]})"));
    w.Step(20, kStep);
    EXPECT_TRUE(w.LogContains("Rigidbody on \"Heavy\": mass")) << "a mass past 1e6 kg";
    const engine::Vec3 h = w.Find("Heavy")->transform().position();
    // Where the body ends up is left open. The check is that no infinity or NaN reached its
    // position.
    EXPECT_TRUE(std::isfinite(h.x) && std::isfinite(h.z)) << h.x << " " << h.z;
    for (const char* name : {"BoxCollider on \"Huge\"", "SphereCollider on \"Wide\""})
        EXPECT_TRUE(w.LogContains(std::string(name) + " reaches past 100000 m")) << name;
    const engine::Vec3 p = w.Find("Ball")->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << p.x << " " << p.z;
}

// The pair count is 460 * 459 / 2 = 105,570, just over the limit of 100,000 in the message.
TEST(BodyTest, BodiesPiledOnOneSpotAreNamedOnceAndTheirContactsCapped) {
    // 460 boxes on one spot touch in 105,570 pairs, past the cap.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 460; ++i)
        text += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
                R"(", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})";
    TestWorld w;
    ASSERT_TRUE(w.Load(text + "]}"));
    w.Step(3, kStep);
    int reports = 0;
    for (const std::string& line : w.log())
        if (line.find("physics: more than 100000 touching pairs") != std::string::npos) ++reports;
    // The pile is over the limit from the start and three steps are run, so the report must not be
    // repeated in each of them.
    EXPECT_EQ(reports, 1);
    // A stride of 97 samples bodies 0, 97, 194, 291 and 388 instead of checking all 460.
    for (int i = 0; i < 460; i += 97) {
        const engine::Vec3 p = w.Find("B" + std::to_string(i))->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << i;
    }
}

}  // namespace

namespace {

// A ray in the water plane meets the nearest solid static collider on the layers asked for,
// passing through trigger volumes, moving bodies and other layers.
TEST(BodyTest, RaycastStaticFindsTheNearestSolidStaticCollider) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Near", "position": [10, 0, 0], "layer": 3, "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
        {"name": "Far", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
        {"name": "Zone", "position": [5, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Boat", "position": [3, 0, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}]})"));
    w.Step(1, kStep);
    using engine::PhysicsSystem;
    using engine::Vec2;
    // A hit is given as a fraction of the way from start to end. Near is centred at 10 and 2 wide,
    // so its face is at 9 and the result is 9 / 30. Leaving out its layer 3 lets the ray go on to
    // Far's face at 19. The second number of each point is z.
    const struct {
        const char* name;
        Vec2 from, to;
        uint32_t layers;
        float want;  // < 0: no hit
    } cases[] = {
        {"nearest of two", {0, 0}, {30, 0}, ~0u, 9.0f / 30},
        {"its layer left out", {0, 0}, {30, 0}, 1u << 0, 19.0f / 30},
        {"short of it", {0, 0}, {8, 0}, ~0u, -1},
        {"beside it", {0, 5}, {30, 5}, ~0u, -1},
        {"no length", {1, 1}, {1, 1}, ~0u, -1},
        {"not a number", {NAN, 0}, {30, 0}, ~0u, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = PhysicsSystem::RaycastStatic(c.from, c.to, c.layers);
        // A negative want stands for no hit. A ray without length or with a NaN end has to give an
        // empty result as well, not a fraction.
        if (c.want < 0) {
            EXPECT_FALSE(hit.has_value());
        } else {
            ASSERT_TRUE(hit.has_value());
            EXPECT_NEAR(*hit, c.want, 1e-3f);
        }
    }
}

}  // namespace
