// Order of behaviour steps: creation, enable, start, updates, disable, destroy, quit.
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <functional>

namespace {

// Shared log of the behaviours in these tests. It outlives a single test, so the fixture clears it
// in SetUp, and Take empties it between checks.
std::vector<std::string> gCalls;

// Each step appends the id and the step's name, so one flat list shows the order across objects as
// well as within one.
struct Recorder : engine::Behaviour {
    std::string id;
    void Awake() { gCalls.push_back(id + ".Awake"); }
    void OnEnable() { gCalls.push_back(id + ".OnEnable"); }
    void Start() {
        // Start sees every object of its scene load.
        const bool peerExists = engine::FindObject("B") && engine::FindObject("A");
        // The suffix marks a Start that could not find both A and B. A test whose objects have
        // other names therefore expects "X.Start(alone)".
        gCalls.push_back(id + ".Start" + (peerExists ? "" : "(alone)"));
    }
    void FixedUpdate() { gCalls.push_back(id + ".FixedUpdate"); }
    void Update() { gCalls.push_back(id + ".Update"); }
    void LateUpdate() { gCalls.push_back(id + ".LateUpdate"); }
    void OnDisable() { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() { gCalls.push_back(id + ".OnDestroy"); }
    void OnApplicationQuit() { gCalls.push_back(id + ".Quit"); }
};
// Registering id lets the scene text set it, as in "id": "A"; the log prefix comes from there.
CS_TYPE(Recorder) { CS_FIELD(id); }

// Defines nothing: must never be called.
struct Silent : engine::Behaviour {};
CS_TYPE(Silent) {}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    testing_support::TestWorld w;
    // Returns the calls since the last Take and leaves the log empty, so each check covers only
    // the steps just made. Calls that do not matter are dropped by ignoring the result.
    std::vector<std::string> Take() { return std::exchange(gCalls, {}); }
};

// Ids equal the object names, and A stands before B, which fixes the order the tests expect. B
// also carries a Silent, whose presence must add nothing to the log.
const char* kTwo = R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "id": "A"}]},
    {"name": "B", "components": [{"type": "Recorder", "id": "B"}, {"type": "Silent"}]}
]})";

// Awake and OnEnable run inside Load, object by object. Start waits for the first frame, when both
// objects exist.
TEST_F(LifecycleTest, LoadRunsCreationThenStartBeforeFirstStepsInStableOrder) {
    ASSERT_TRUE(w.Load(kTwo));
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    // A frame of 0.02 s is long enough for one fixed step, so FixedUpdate appears once per object.
    // Steps are grouped by phase, not by object: both Starts come before the first FixedUpdate.
    w.Step(1, 0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "B.Start", "A.FixedUpdate",
                                                 "B.FixedUpdate", "A.Update", "B.Update",
                                                 "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivityChangesRunEnableAndDisable) {
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "P", "children": [
        {"name": "C", "components": [{"type": "Recorder", "id": "C"}]}]}]})"));
    w.Step();
    Take();
    engine::Object* p = w.Find("P");
    // Switching off the parent disables C without touching C's own flag: activeSelf stays true
    // while activeInHierarchy turns false. That is why activating P alone is enough to bring C
    // back, with OnEnable but no second Awake.
    p->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
    EXPECT_FALSE(w.Find("P/C")->activeInHierarchy());
    EXPECT_TRUE(w.Find("P/C")->activeSelf());
    w.Step();
    EXPECT_TRUE(Take().empty());  // no updates while inactive
    p->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnEnable"}));
    w.Get<Recorder>("P/C")->SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivation) {
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "X", "active": false,
        "components": [{"type": "Recorder", "id": "X"}]}]})"));
    w.Step();
    EXPECT_TRUE(Take().empty());
    // Awake and OnEnable run inside SetActive, before any further frame, while Start still waits
    // for the next step.
    w.Find("X")->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"X.Awake", "X.OnEnable"}));
    // A frame this short makes no fixed step fall due, so no FixedUpdate is expected between Start
    // and Update.
    w.Step(1, 0.001f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"X.Start(alone)", "X.Update", "X.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredAndHandlesEmptyAfterwards) {
    ASSERT_TRUE(w.Load(kTwo));
    w.Step();
    Take();
    // Both handles are taken before the destruction, one to the object and one to its component,
    // to show that each of them empties.
    engine::Ref<engine::Object> a = w.Find("A");
    engine::Ref<Recorder> rec = w.Get<Recorder>("A");
    engine::Destroy(a.get());
    EXPECT_TRUE(a);  // still there until the frame ends
    EXPECT_TRUE(Take().empty());
    w.Step(1, 0.001f);
    // B goes on updating in this frame, so only the last two entries are compared: A is torn down
    // after the updates.
    const auto calls = Take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "A.OnDisable");
    EXPECT_EQ(calls.back(), "A.OnDestroy");
    EXPECT_FALSE(a);
    EXPECT_FALSE(rec);
    EXPECT_EQ(w.Find("A"), nullptr);
}

TEST_F(LifecycleTest, QuitStepsRunBeforeTearDown) {
    ASSERT_TRUE(w.Load(kTwo));
    w.Step();
    Take();
    w.world().Shutdown();
    // Every behaviour gets its quit step before the first one is disabled. The tear-down then
    // finishes one object, disable and destroy, before it turns to the next.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Quit", "B.Quit", "A.OnDisable", "A.OnDestroy",
                                                 "B.OnDisable", "B.OnDestroy"}));
}

// Steps a test scripts from inside a frame's pass.
struct Switcher : engine::Behaviour {
    std::string id;
    // Runs once from inside Update, after the id has been logged.
    std::function<void()> during;
    void Update() {
        gCalls.push_back(id);
        // The action is taken out before it is called, so it cannot run again in a later frame. In
        // the second step S2 only logs its id.
        if (auto f = std::exchange(during, nullptr)) f();
    }
};
CS_TYPE(Switcher) {}

// Only behaviours enabled on active objects are visited; changes made by a call take effect
// in the same pass for what comes later in creation order, and not for what came before.
TEST_F(LifecycleTest, ChangesDuringAPassReachOnlyWhatComesLater) {
    ASSERT_TRUE(w.Load(R"({"objects": []})"));
    // Objects are made in code, one after another, so creation order is the order of the make
    // calls. The id is set after AddComponent returns, which is enough because Switcher reads it
    // only in Update.
    auto make = [](const std::string& id, engine::Object* under = nullptr) {
        engine::Object* o = engine::CreateObject(id);
        if (under) o->transform().SetParent(&under->transform());
        auto* s = o->AddComponent<Switcher>();
        s->id = id;
        return s;
    };
    Switcher* s1 = make("S1");
    Switcher* s2 = make("S2");
    Switcher* s3 = make("S3");
    Switcher* s4 = make("S4");
    std::vector<Switcher*> fillers;
    // The twelve fillers stand between S4 and S5, so a whole run of behaviours drops out in front
    // of the pass. All of them share the id "F".
    for (int i = 0; i < 12; ++i) fillers.push_back(make("F"));
    Switcher* s5 = make("S5");
    engine::Object* parent = engine::CreateObject("P");
    make("S6", parent);
    s1->SetEnabled(false);
    s5->SetEnabled(false);
    s2->during = [&] {
        s4->SetEnabled(false);
        s1->SetEnabled(true);  // before S2: from the next pass on
        s5->SetEnabled(true);  // after S2: this pass
        for (Switcher* f : fillers) f->SetEnabled(false);
        engine::Destroy(&s3->gameObject());
        parent->SetActive(false);
        make("New");
    };
    w.Step();
    // S3 is skipped although destruction is deferred to the end of the frame, and S6 is skipped
    // because its parent went inactive. New comes last in creation order but gets its first Update
    // in the next frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"S2", "S5"}));
    w.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"S1", "S2", "S5", "New"}));
    // Back on, in creation order among the rest.
    s4->SetEnabled(true);
    // Only this one of the twelve returns, so a single "F" is expected, in its old place between
    // S4 and S5.
    fillers[3]->SetEnabled(true);
    parent->SetActive(true);
    w.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"S1", "S2", "S4", "F", "S5", "S6", "New"}));
}

TEST_F(LifecycleTest, TransformsKeepWorldPlacementWhenAskedTo) {
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "P", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2},
        {"name": "C", "position": [1, 2, 3]}]})"));
    engine::Transform& c = w.Find("C")->transform();
    engine::Transform& p = w.Find("P")->transform();
    c.SetParent(&p, true);
    EXPECT_NEAR(glm::distance(c.position(), engine::Vec3(1, 2, 3)), 0, 1e-4);
    EXPECT_EQ(w.Find("P/C"), &c.gameObject());
    c.SetParent(nullptr, true);
    // Detaching with the world placement kept makes the local position (1,2,3) again, and this
    // call keeps those local values instead. Scaling by 2 gives (2,4,6), the turn about y maps
    // (x,y,z) to (z,y,-x), giving (6,4,-2), and the parent's position adds 10 to x.
    c.SetParent(&p, false);
    // Local (1,2,3) under a parent turned 90 degrees about y and scaled by 2.
    EXPECT_NEAR(glm::distance(c.position(), engine::Vec3(10 + 6, 4, -2)), 0, 1e-4);
    EXPECT_EQ(c.gameObject().Path(), "P/C");

    // The world version rises on every change of the chain, a re-parent included.
    const uint64_t before = c.WorldVersion();
    // Only the parent moves here, yet the child's version has to rise, because the child's world
    // placement depends on it.
    p.SetLocalPosition(engine::Vec3(0));
    const uint64_t moved = c.WorldVersion();
    EXPECT_GT(moved, before);
    c.SetParent(nullptr, true);
    EXPECT_GT(c.WorldVersion(), moved);
}

// The angles come back in the range they were given in: 270 must not return as -90, nor 350 as
// -10.
TEST(MathTest, EulerRoundTripAndLookRotation) {
    for (engine::Vec3 e : {engine::Vec3(10, 20, 30), engine::Vec3(0, 270, 0),
                           engine::Vec3(45, 0, 350)}) {
        const engine::Vec3 back = engine::ToEulerDegrees(engine::EulerDegrees(e));
        EXPECT_NEAR(glm::distance(back, e), 0, 1e-3) << e.x << "," << e.y << "," << e.z;
    }
    // Looking along +x turns the forward axis +z onto +x, a yaw of 90 degrees, so halfway from the
    // identity is 45.
    const engine::Quat q = engine::LookRotation(engine::Vec3(1, 0, 0));
    EXPECT_NEAR(glm::distance(q * engine::Vec3(0, 0, 1), engine::Vec3(1, 0, 0)), 0, 1e-5);
    const engine::Quat half = engine::Slerp(engine::Quat(1, 0, 0, 0), q, 0.5f);
    EXPECT_NEAR(engine::ToEulerDegrees(half).y, 45, 1e-3);
}

TEST(RandomTest, SeedRepeatsAndIntRangeStaysInside) {
    engine::Random::InitState(7);
    const float a = engine::Random::value();
    engine::Random::InitState(7);
    EXPECT_EQ(a, engine::Random::value());
    for (int i = 0; i < 200; ++i) {
        // The upper bound is exclusive, so INT32_MAX itself must never come out, and Range(3, 5)
        // gives only 3 or 4.
        const int v = engine::Random::Range(INT32_MIN, INT32_MAX);  // span beyond int
        EXPECT_LT(v, INT32_MAX);
        const int s = engine::Random::Range(3, 5);
        EXPECT_TRUE(s == 3 || s == 4);
    }
    // An empty or reversed range has nothing to draw from, and the first argument is returned.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    EXPECT_EQ(engine::Random::Range(9, 2), 9);
}

}  // namespace
