// Animators: states played by name, keyframed transforms, and events that call methods by
// name once at their time.
#include "engine/kits/animator.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/scene_systems.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec3;

// Plays the states of one small scene and compares the truck's position and the recorded calls at
// exact times. The animator calls methods of AnimatorTestTrucks by name, and each of them appends
// a line to this shared list, which shows both order and count. The list outlives each test, so it
// has to be cleared before a scene is played. Most tests step the world with the scene systems
// added; the last one leaves them out and expects the same motion.
std::vector<std::string> gCalls;

// Stands in for the truck manager: the leave animation calls ChangeType while away.
struct AnimatorTestTrucks : engine::Behaviour {
    void ChangeType() { gCalls.push_back("ChangeType@" + Where()); }
    void Note(std::string text) { gCalls.push_back("Note:" + text); }
    // Calls Play from inside an event, so the animator changes state while it is still working
    // through the current state's events.
    void Replay() {
        gCalls.push_back("Replay");
        GetComponent<engine::Animator>()->Play("Idle");
    }
    // Gives the truck's local z, cut to a whole number, at the moment of the call. The text
    // "ChangeType@40" therefore proves that the pose was applied before the event fired.
    std::string Where() const {
        const Vec3 p = gameObject().transform().Find("Truck")->localPosition();
        return std::to_string(static_cast<int>(p.z));
    }
};
// The scene's events find methods by these registered names; a name that is not found is logged as
// having no receiver.
CS_TYPE(AnimatorTestTrucks) {
    r.Method("ChangeType", &AnimatorTestTrucks::ChangeType);
    r.Method("Note", &AnimatorTestTrucks::Note);
    r.Method("Replay", &AnimatorTestTrucks::Replay);
}

// Drives the truck 40 m away and back in 4 s, swapping it half way; then idles.
const char* kTrucks = R"({"objects": [{"name": "Trucks", "components": [
    {"type": "AnimatorTestTrucks"},
    {"type": "Animator", "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Leave", "length": 4, "next": "Idle",
         "tracks": [{"path": "Truck", "property": "position", "keys": [
             {"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 40]},
             {"time": 4, "value": [0, 0, 0]}]},
             {"path": "Truck", "property": "rotation", "interpolation": "constant", "keys": [
             {"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 180, 0]}]}],
         "events": [{"time": 2, "function": "ChangeType"},
                    {"time": 0, "function": "Note", "arg": "off"},
                    {"time": 4, "function": "Note", "arg": "back"}]},
        {"name": "Spin", "length": 0.5, "loop": true,
         "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]},
                                                  {"time": 0.5, "value": [2, 2, 2]}]}],
         "events": [{"time": 0.25, "function": "Note", "arg": "tick"}]},
        {"name": "Interrupt", "length": 1,
         "events": [{"time": 0.5, "function": "Replay"},
                    {"time": 0.5, "function": "Note", "arg": "late"}]},
        {"name": "Broken", "length": 1, "events": [{"time": 0.5, "function": "Nobody"}]}
    ]}],
    "children": [{"name": "Truck"}]}]})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        // Added before the load, because an animator without its system falls back to stepping
        // itself and logs a warning.
        engine::AddSceneSystems(w.world());
        ASSERT_TRUE(w.Load(kTrucks)) << (w.log().empty() ? "" : w.log().front());
        anim = w.Get<engine::Animator>("Trucks");
        truck = &w.Find("Trucks/Truck")->transform();
    }
    static constexpr float kDt = 0.125f;  // exact in floats
    testing_support::TestWorld w;
    engine::Animator* anim = nullptr;
    engine::Transform* truck = nullptr;
};

TEST_F(AnimatorTest, LeaveDrivesAwayCallsChangeTypeOnceWhileAwayAndComesBack) {
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->Play("Leave");
    w.Step(8, kDt);  // 1 s: a quarter of the way
    // Keys are joined linearly unless a track says otherwise: half way between z = 0 at 0 s and z
    // = 40 at 2 s is 20.
    EXPECT_EQ(truck->localPosition(), Vec3(0, 0, 20));
    // The event at time 0 fires although the scene lists it after the one at 2 s, so events go by
    // time and not by their place in the list.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Note:off"}));
    w.Step(8, kDt);  // 2 s: far end
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Note:off", "ChangeType@40"}));
    // The rotation track is constant: it holds 0 until the key at 2 s and then jumps to 180
    // instead of turning gradually.
    EXPECT_NEAR(truck->localEulerAngles().y, 180, 1e-3f);
    w.Step(8, kDt);
    EXPECT_EQ(truck->localPosition(), Vec3(0, 0, 20));
    EXPECT_TRUE(anim->IsPlaying());
    w.Step(8, kDt);  // 4 s: home, and on to the next state
    EXPECT_EQ(truck->localPosition(), Vec3(0, 0, 0));
    // An event placed exactly at the state's length still fires, in the same frame that moves on
    // to the next state.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Note:off", "ChangeType@40", "Note:back"}));
    EXPECT_EQ(anim->currentState(), "Idle");
    // Another 5 s of the looping Idle state must add no calls.
    w.Step(40, kDt);
    EXPECT_EQ(gCalls.size(), 3u) << "each event fired exactly once";
}

TEST_F(AnimatorTest, PlayingAgainRestartsFromTheStart) {
    anim->Play("Leave");
    // Stops at 1.5 s, before the event at 2 s, so ChangeType never shows up in this test.
    w.Step(12, kDt);
    anim->Play("Leave");
    w.Step(1, kDt);
    // One step after the restart is 0.125 s at 20 units a second, which gives 2.5. Carrying on
    // from 1.5 s would have given 32.5.
    EXPECT_EQ(truck->localPosition(), Vec3(0, 0, 2.5f));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Note:off", "Note:off"}));
}

TEST_F(AnimatorTest, LoopingStatesFireTheirEventsOncePerPass) {
    anim->Play("Spin");
    w.Step(3, kDt);
    // The track has no path, so it drives the animator's own object. After 0.375 s of a 0.5 s pass
    // the scale is 1 + 0.75.
    EXPECT_EQ(anim->transform().localScale(), Vec3(1.75f));
    // Three and thirteen steps make 16, or 2 s: four passes of 0.5 s with one tick in each.
    w.Step(13, kDt);  // 2 s: four passes
    EXPECT_EQ(gCalls.size(), 4u);
    // Exactly at the end of a pass a looping state has wrapped round to 0 and does not read 1.
    EXPECT_NEAR(anim->normalizedTime(), 0, 1e-6f);
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsThePass) {
    anim->Play("Interrupt");
    w.Step(8, kDt);
    // Both events sit at 0.5 s. Replay comes first and switches to Idle, so the "late" note of the
    // abandoned pass must not follow.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Replay"}));
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorTest, ItWaitsForTheSystemAndTheGameClock) {
    anim->Play("Leave");
    anim->speed = 0;
    w.Step(8, kDt);
    EXPECT_EQ(truck->localPosition(), Vec3(0, 0, 0));
    anim->speed = 2;
    w.world().time().timeScale = 0.5f;
    // Speed 2 and time scale 0.5 cancel out, so eight steps move the state on by 1 s, to z = 20.
    w.Step(8, kDt);
    EXPECT_EQ(truck->localPosition(), Vec3(0, 0, 20));
    anim->SetEnabled(false);
    w.Step(8, kDt);
    // Disabling freezes the truck in its last pose and does not put it back at the start.
    EXPECT_EQ(truck->localPosition(), Vec3(0, 0, 20));
}

TEST_F(AnimatorTest, MistakesAreLoggedAndIgnored) {
    anim->Play("Fly");
    EXPECT_TRUE(w.LogContains("no state \"Fly\""));
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->Play("Broken");
    w.Step(8, kDt);
    EXPECT_TRUE(w.LogContains("event \"Nobody\" in state \"Broken\" has no receiver"));
    // Broken neither loops nor names a next state, so it stops after its 1 s. The missing receiver
    // does not keep it from reaching the end.
    EXPECT_FALSE(anim->IsPlaying());
}

TEST(AnimatorContentTest, BadStatesAreLoadErrorsNamingTheField) {
    struct Case {
        const char* states;
        const char* error;
    } cases[] = {
        {R"([{"name": "A", "events": [{"time": 1}]}])", "an event needs a function"},
        {R"([{"name": "A", "events": [{"function": "X", "when": 1}]}])",
         "Animator.states[0].events[0].when: unknown field"},
        {R"([{"name": "A", "tracks": [{"property": "colour"}]}])",
         "Animator.states[0].tracks[0].property: unknown value"},
        {R"([{"name": "A", "tracks": [{"keys": [{"time": "soon"}]}]}])",
         "Animator.states[0].tracks[0].keys[0].time"},
    };
    for (const Case& c : cases) {
        // A new world for each row, so that a message logged by an earlier row cannot satisfy this
        // one.
        testing_support::TestWorld w;
        const std::string scene = std::string(R"({"objects": [{"name": "X", "components": [
            {"type": "Animator", "states": )") +
                                  c.states + "}]}]}";
        EXPECT_FALSE(w.Load(scene)) << c.states;
        EXPECT_TRUE(w.LogContains(c.error)) << c.states;
    }
}

// A world set up by hand without the scene systems: animators and particles step themselves.
TEST(AnimatorSetupTest, WithoutTheSystemItStepsItselfAndSaysSoOnce) {
    // The last argument leaves the scene systems out.
    testing_support::TestWorld w(CS_ASSETS_DIR, 1, false);
    // This test does not use the fixture, so it has to clear the shared list itself.
    gCalls.clear();
    ASSERT_TRUE(w.Load(kTrucks));
    auto* anim = w.Get<engine::Animator>("Trucks");
    anim->Play("Leave");
    w.Step(16, 0.125f);
    EXPECT_EQ(w.Find("Trucks/Truck")->transform().localPosition(), Vec3(0, 0, 40));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Note:off", "ChangeType@40"}));
    int warnings = 0;
    for (const std::string& line : w.log())
        if (line.find("no AnimationSystem") != std::string::npos) ++warnings;
    // The scene has one animator and ran 16 frames, so a warning per frame would be counted as 16.
    EXPECT_EQ(warnings, 1);
}

}  // namespace
