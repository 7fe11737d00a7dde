// Particle systems stepped by the animation system: play and stop, emission rate, the
// emission shape's position and scale, and their draw items.
#include "engine/render/particle_system.h"

#include "engine/core/object.h"
#include "engine/kits/scene_systems.h"
#include "engine/render/render_list.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::ParticleSystem;

// Builds one-object scenes from JSON, steps them and compares particle counts, positions and draw
// items with values worked out by hand. The fixture's Make adds the scene systems before loading,
// while the last test loads a world without them to cover self-stepping. Tests that count frames
// use this step of 1/64 s, which a float holds exactly.
constexpr float kDt = 1.0f / 64;

class ParticleTest : public ::testing::Test {
protected:
    // The text in fields is spliced in straight after the component's type, so it must be empty or
    // begin with a comma. The object sits at x = 10, which the shape and drawing tests rely on.
    ParticleSystem* Make(const std::string& fields) {
        engine::AddSceneSystems(w.world());
        const std::string scene = R"({"objects": [{"name": "Fx", "position": [10, 0, 0],
            "components": [{"type": "ParticleSystem")" +
                                  fields + "}]}]}";
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is
        // recorded and the code runs on. The log is tested for emptiness because front() on an
        // empty container is undefined.
        EXPECT_TRUE(w.Load(scene)) << (w.log().empty() ? "" : w.log().front());
        return w.Get<ParticleSystem>("Fx");
    }
    testing_support::TestWorld w;
};

TEST_F(ParticleTest, PlaysOnAwakeAtItsRateAndStopsEmittingOnStop) {
    // Powers of two keep the float sums exact: one particle every fourth frame.
    ParticleSystem* ps = Make(R"(, "rateOverTime": 16, "startLifetime": 0.5)");
    EXPECT_TRUE(ps->isPlaying());
    // 16 frames are 0.25 s, so 16 per second gives 4, all younger than the 0.5 s lifetime.
    w.Step(16, kDt);
    EXPECT_EQ(ps->particleCount(), 4);
    w.Step(48, kDt);  // 1 s in all; the first half have died
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // 40 frames are 0.625 s, longer than one lifetime, so even a particle born just before Stop is
    // gone.
    w.Step(40, kDt);
    EXPECT_EQ(ps->particleCount(), 0) << "live ones lived out their time";
}

TEST_F(ParticleTest, WaitsForPlayAndBurstsWhenPlayed) {
    ParticleSystem* ps = Make(R"(, "playOnAwake": false, "rateOverTime": 0, "burstCount": 25,
        "maxParticles": 20)");
    w.Step(10);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    // No step lies between Play and this check, so the burst has to happen inside Play itself.
    EXPECT_EQ(ps->particleCount(), 20) << "capped by maxParticles";
}

TEST_F(ParticleTest, ANonLoopingSystemEndsAfterItsCycleAndLastParticle) {
    ParticleSystem* ps = Make(R"(, "looping": false, "duration": 0.5, "rateOverTime": 16,
        "startLifetime": 0.25)");
    // 32 frames cover the whole 0.5 s cycle: 8 particles are emitted and the 4 from the last 0.25
    // s still live. Those keep isPlaying true after emission has ended.
    w.Step(32, kDt);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 4);
    w.Step(16, kDt);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, EmitsInsideTheScaledAndPlacedShape) {
    ParticleSystem* ps = Make(R"(, "playOnAwake": false, "shape": "box", "startSpeed": 0,
        "shapeScale": [4, 1, 0.5], "shapePosition": [0, 5, 0], "simulationSpace": "world")");
    ps->Emit(400);
    // With no particles these start values survive and the spread check below fails, so an empty
    // list cannot pass unnoticed.
    float minX = 1e9f, maxX = -1e9f;
    for (const engine::Particle& p : ps->particles()) {
        EXPECT_GE(p.position.y, 4.5f);
        EXPECT_LE(p.position.y, 5.5f);
        EXPECT_LE(std::abs(p.position.z), 0.25f);
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    // World space: around the object at x = 10, spread over the 4 m the scale gives.
    EXPECT_GE(minX, 8.0f);
    EXPECT_LE(maxX, 12.0f);
    EXPECT_GT(maxX - minX, 3.0f);

    // Game code rescales the shape at run time (the vacuum grows with its range).
    ps->Clear();
    // The earlier particles must be cleared first, as they lie up to 2 from the centre and would
    // break the 0.5 limit below.
    ps->shapeScale = {1, 1, 1};
    ps->Emit(100);
    for (const engine::Particle& p : ps->particles()) EXPECT_LE(std::abs(p.position.x - 10), 0.5f);
}

TEST_F(ParticleTest, LiveParticlesAreDrawnFadingAtTheirSize) {
    ParticleSystem* ps = Make(R"(, "playOnAwake": false, "startLifetime": 1, "startSize": 0.5,
        "startColor": [1, 0, 0, 1], "startSpeed": 0, "shapeRadius": 0)");
    ps->Emit(2);
    // Two steps of 0.25 s reach 0.5 s of a 1 s life, hence the alpha of 0.5. Zero speed and radius
    // keep both particles at the object's position.
    w.Step(2, 0.25f);
    engine::RenderList list;
    engine::BuildRenderList(list);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_NEAR(list.items[0].color.a, 0.5f, 1e-4f) << "half way through its life";
    EXPECT_NEAR(list.items[0].world[0][0], 0.5f, 1e-4f);
    EXPECT_NEAR(list.items[0].world[3].x, 10, 1e-4f);
    ps->gameObject().SetActive(false);
    // The same list is passed again, so this also checks that a rebuild drops the earlier items.
    engine::BuildRenderList(list);
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(ps->particleCount(), 0) << "deactivation clears";
}

TEST(ParticleSetupTest, WithoutTheAnimationSystemParticlesStepThemselvesOncePerFrame) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem",
        "rateOverTime": 16}]}]})"));
    w.Step(16, kDt);
    EXPECT_EQ(w.Get<ParticleSystem>("Fx")->particleCount(), 4);
}

}  // namespace
