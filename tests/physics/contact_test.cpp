// Trigger and collision callbacks: which calls each contact case produces, in what order,
// and that callbacks may disable, deactivate or destroy either side.
#include "engine/core/reflect.h"
#include "engine/physics/collider_shapes.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using engine::Collider;
using engine::Collision;
using engine::Vec3;
using testing_support::TestWorld;

// Plays small scenes through the physics step and compares the contact calls their objects hear
// with an expected list. Probes on the objects append to this one global log, and the runner adds
// a "|" after each step, so order and timing are checked as well as number. A table gives the
// scenes, the change to make before each step and the lines that should follow. The log outlives
// each world, so a test has to clear it after loading its scene and before stepping.
std::vector<std::string> gLog;

/// Logs every contact call its object hears as "<object> <call> <other object>".
struct PhysProbe : engine::Behaviour {
    // Names the object that holds the other collider, not the body above it: a child collider on a
    // boat is logged as "Scoop", not "Boat".
    void OnTriggerEnter(Collider& o) { Note("enter", o.gameObject().name()); }
    void OnTriggerStay(Collider& o) { Note("stay", o.gameObject().name()); }
    void OnTriggerExit(Collider& o) { Note("exit", o.gameObject().name()); }
    // Logged as "hit", so a solid contact can't be mistaken for a trigger enter in the expected
    // lists.
    void OnCollisionEnter(Collision& c) { Note("hit", c.gameObject().name()); }
    // The hearer comes first, so "Zone enter Ball" means that Zone was called about Ball. The two
    // directions of one contact are separate lines and can be missing separately.
    void Note(const char* call, const std::string& other) {
        gLog.push_back(gameObject().name() + " " + call + " " + other);
    }
};
// The scenes ask for this type by name in their JSON, so it is registered even though it has no
// fields to load.
CS_TYPE(PhysProbe) {}

/// Acts on the first trigger enter it hears.
struct PhysReaction : engine::Behaviour {
    // Compared with four exact words. With any other text the component does nothing.
    std::string action;
    // Nothing here limits it to one call. The cases hear a single enter because the action itself
    // ends the contact.
    void OnTriggerEnter(Collider& o) {
        if (action == "disableOther") o.SetEnabled(false);
        // The probe sits before this component in the "destroyOther" scene, so "Zone enter Ball"
        // is logged first. Ball's own enter is then dropped, while Zone still hears the exit.
        if (action == "destroyOther") engine::Destroy(&o.gameObject());
        if (action == "deactivateSelf") gameObject().SetActive(false);
        // In the "destroySelf" and "deactivateSelf" scenes this component is listed before the
        // probe. Zone is gone or inactive by the time its probe would be called, so the expected
        // lists have no Zone lines at all.
        if (action == "destroySelf") engine::Destroy(&gameObject());
    }
};
// Lets a scene set the field by name, as in "action": "destroySelf".
CS_TYPE(PhysReaction) { CS_FIELD(action); }

using Action = std::function<void(TestWorld&)>;

// Fills a step in which the scene is left alone, to show that a contact goes on by itself or that
// silence lasts.
void Nothing(TestWorld&) {}
// The object is looked up when the action runs, because no world exists while the table is being
// built. The path is kept as a bare pointer, so pass a string literal or something else that
// outlives the action.
Action Move(const char* path, Vec3 p) {
    return [=](TestWorld& w) { w.Find(path)->transform().SetPosition(p); };
}
// T has to be written out at the call, since it can't be deduced from a lambda passed as a
// std::function. The component must exist at that path when the action runs, because the result of
// the lookup is dereferenced unchecked.
template <class T>
Action With(const char* path, std::function<void(T&)> f) {
    return [=](TestWorld& w) { f(*w.Get<T>(path)); };
}

// A 2 x 2 trigger box at the origin and a ball (a body) well outside it.
const char* kZone = R"({"name": "Zone", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]}, {"type": "PhysProbe"}]})";
// The zone's box is 2 wide, so its edge is at x = 1 and this ball starts four units beyond it. The
// first step is then silent until an action moves one of them.
const char* kBallOut = R"({"name": "Ball", "position": [5, 0, 0], "components": [
    {"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "PhysProbe"}]})";
// With no position given it starts at the origin, inside the zone, so the very first step produces
// the enter calls.
const char* kBallIn = R"({"name": "Ball", "components": [
    {"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "PhysProbe"}]})";

// One row of the table. It runs as many physics steps as it has actions, so the expected list
// needs the same number of "|" marks, with a lone "|" for a step that makes no call.
struct ContactCase {
    const char* name;
    // The order matters: in the plain cases the object loaded first hears first, which is why Zone
    // leads in most expected lists.
    std::vector<std::string> objects;
    std::vector<Action> steps;          // run before each physics step
    std::vector<std::string> expected;  // "|" ends a step
};

// The step in which a pair starts to touch gives the stay calls too, after both enters. A case
// that expects an enter without a stay must end the contact in the same step.
const std::vector<std::string> kBothEnter = {"Zone enter Ball", "Ball enter Zone", "Zone stay Ball",
                                             "Ball stay Zone", "|"};

// Puts the parts end to end, so that a case can be written as a row of steps. Join({{"|"},
// kBothEnter}) gives six lines: the silent step's mark, then the five of the step that enters.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One further step of a pair that was already touching: no second enter, one stay for each side.
const std::vector<std::string> kStays = {"Zone stay Ball", "Ball stay Zone", "|"};

// Rules the rows hold to. All enters of a step come before its stays, as with Hook and Zone around
// one ball. Hits come before the exits of a trigger that has turned solid. Disabling a collider
// leaves both objects active, so both hear the exit; deactivating or destroying an object silences
// it, so the other side alone hears it. When a callback ends the contact during enter, the exits
// follow in the same step and no stay is sent.
std::vector<ContactCase> Cases() {
    using engine::BoxCollider;
    // The first row, traced: the ball waits at x = 5 and the step logs "|". Moved to the origin,
    // it gives two enters, two stays and "|". Left alone, it gives two stays and "|". Moved back
    // to 5, it gives two exits and "|" with no stay, and the last step is a lone "|". That makes
    // five actions and five marks.
    return {
        {"body enters, stays in and leaves a static trigger",
         {kZone, kBallOut},
         {Nothing, Move("Ball", {0, 0, 0}), Nothing, Move("Ball", {5, 0, 0}), Nothing},
         Join({{"|"}, kBothEnter, kStays, {"Zone exit Ball", "Ball exit Zone", "|", "|"}})},
        {"solid against solid: one collision enter, no trigger calls",
         {R"({"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 1, 2]},
             {"type": "PhysProbe"}]})",
          kBallOut},
         {Nothing, Move("Ball", {1.3f, 0, 0}), Nothing},
         {"|", "Zone hit Ball", "Ball hit Zone", "|", "|"}},
        {"trigger against trigger",
         {kZone, R"({"name": "Ball", "components": [{"type": "Rigidbody"},
             {"type": "SphereCollider", "isTrigger": true}, {"type": "PhysProbe"}]})"},
         {Nothing},
         kBothEnter},
        {"static colliders never touch each other",
         {kZone, R"({"name": "Crate", "components": [{"type": "BoxCollider"},
             {"type": "PhysProbe"}]})"},
         {Nothing, Nothing},
         {"|", "|"}},
        {"masked layers never touch, until unmasked",
         {R"({"name": "Zone", "layer": 6, "components": [{"type": "BoxCollider",
             "isTrigger": true, "size": [2, 1, 2]}, {"type": "PhysProbe"}]})",
          R"({"name": "Ball", "layer": 8, "position": [5, 0, 0], "components": [
             {"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "PhysProbe"}]})"},
         {[](TestWorld& w) {
              // Set before the first step, so the pair is masked by the time the ball is over the
              // zone.
              engine::PhysicsSystem::Of(w.world()).IgnoreLayerCollision(6, 8);
              // From here the ball rests inside the zone. The two silent steps that follow are
              // therefore due to the mask and not to distance.
              w.Find("Ball")->transform().SetPosition({0, 0, 0});
          },
          Nothing,
          [](TestWorld& w) {
              // False lifts the mask. Nothing has moved since the first action, so the enters of
              // this step come from the mask change alone.
              engine::PhysicsSystem::Of(w.world()).IgnoreLayerCollision(6, 8, false);
          }},
         Join({{"|", "|"}, kBothEnter})},
        {"disabling a collider in contact exits at once; enabling enters again",
         {kZone, kBallIn},
         {Nothing, With<BoxCollider>("Zone", [](BoxCollider& c) { c.SetEnabled(false); }),
          With<BoxCollider>("Zone", [](BoxCollider& c) { c.SetEnabled(true); })},
         // Enabled again, the zone is now the later side and hears second.
         Join({kBothEnter,
               {"Zone exit Ball", "Ball exit Zone", "|"},
               {"Ball enter Zone", "Zone enter Ball", "Ball stay Zone", "Zone stay Ball", "|"}})},
        {"deactivating the body inside: only the trigger hears it leave",
         {kZone, kBallIn},
         {Nothing, [](TestWorld& w) { w.Find("Ball")->SetActive(false); },
          [](TestWorld& w) { w.Find("Ball")->SetActive(true); }},
         Join({kBothEnter, {"Zone exit Ball", "|"}, kBothEnter})},
        {"deactivating the trigger's object: the body hears it leave",
         {kZone, kBallIn},
         {Nothing, [](TestWorld& w) { w.Find("Zone")->SetActive(false); }},
         Join({kBothEnter, {"Ball exit Zone", "|"}})},
        {"destroying the body inside: exit before the next step",
         {kZone, kBallIn},
         {Nothing, [](TestWorld& w) { engine::Destroy(w.Find("Ball")); }, Nothing},
         Join({kBothEnter, {"Zone exit Ball", "|", "|"}})},
        {"trigger switched to solid while inside, and back",
         {kZone, kBallIn},
         {Nothing, With<BoxCollider>("Zone", [](BoxCollider& c) { c.SetTrigger(false); }), Nothing,
          With<BoxCollider>("Zone", [](BoxCollider& c) { c.SetTrigger(true); })},
         Join({kBothEnter,
               {"Zone hit Ball", "Ball hit Zone", "Zone exit Ball", "Ball exit Zone"},
               {"|", "|"},
               kBothEnter})},
        {"the other side switching to trigger keeps a trigger pair",
         {kZone, kBallIn},
         {Nothing, With<engine::SphereCollider>(
                       "Ball", [](engine::SphereCollider& c) { c.SetTrigger(true); })},
         Join({kBothEnter, kStays})},
        {"resizing while inside: no exit while it still overlaps",
         {kZone, R"({"name": "Ball", "position": [1.2, 0, 0], "components": [
             {"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "PhysProbe"}]})"},
         {Nothing,
          With<BoxCollider>("Zone",
                            [](BoxCollider& c) {
                                // The ball's centre is at x = 1.2 and the zone's edge moves from 1
                                // to 1.5, so they overlap before and after and just the stays are
                                // expected. The next action scales the zone by 0.2, which pulls
                                // the edge in to 0.3 and ends the contact. Scaling back to 1
                                // enters again.
                                c.SetSize({3, 1, 3});
                            }),
          [](TestWorld& w) { w.Find("Zone")->transform().SetLocalScale(Vec3(0.2f)); },
          [](TestWorld& w) { w.Find("Zone")->transform().SetLocalScale(Vec3(1)); }},
         Join({kBothEnter, kStays, {"Zone exit Ball", "Ball exit Zone", "|"}, kBothEnter})},
        {"a static trigger moved onto a resting body, about in it, and off",
         {R"({"name": "Zone", "position": [10, 0, 0], "components": [
             {"type": "BoxCollider", "isTrigger": true}, {"type": "PhysProbe"}]})",
          kBallIn},
         {Nothing, Move("Zone", {0, 0, 0}), Move("Zone", {0.3f, 0, 0}), Move("Zone", {5, 0, 0})},
         Join({{"|"}, kBothEnter, kStays, {"Zone exit Ball", "Ball exit Zone", "|"}})},
        {"an object moved to a masked layer leaves, and back enters",
         {R"({"name": "Zone", "layer": 6, "components": [{"type": "BoxCollider",
             "isTrigger": true}, {"type": "PhysProbe"}]})",
          kBallIn},
         {[](TestWorld& w) { engine::PhysicsSystem::Of(w.world()).IgnoreLayerCollision(6, 8); },
          [](TestWorld& w) { w.Find("Ball")->SetLayer(8); },
          [](TestWorld& w) { w.Find("Ball")->SetLayer(0); }},
         Join({kBothEnter, {"Zone exit Ball", "Ball exit Zone", "|"}, kBothEnter})},
        {"a trigger follows its moving parent",
         {R"({"name": "Crane", "position": [10, 0, 0], "children": [)" + std::string(kZone) + "]}",
          kBallIn},
         {Nothing, Move("Crane", {0, 0, 0})},
         Join({{"|"}, kBothEnter})},
        {"colliders below a body are its fixtures; collisions reach the body's object",
         {R"({"name": "Boat", "components": [{"type": "Rigidbody"}, {"type": "PhysProbe"}],
             "children": [
               {"name": "Hull", "components": [{"type": "BoxCollider"}, {"type": "PhysProbe"}]},
               {"name": "Scoop", "position": [0, 0, 2], "components": [
                 {"type": "BoxCollider", "isTrigger": true}, {"type": "PhysProbe"}]}]})",
          R"({"name": "Item", "position": [0, 0, 2.2], "components": [
             {"type": "SphereCollider", "radius": 0.2}, {"type": "PhysProbe"}]})"},
         {Nothing, Move("Item", {0, 0, 0.6f})},
         {"Scoop enter Item", "Item enter Scoop", "Scoop stay Item", "Item stay Scoop", "|",
          "Hull hit Item", "Boat hit Item", "Item hit Hull", "Scoop exit Item", "Item exit Scoop",
          "|"}},
        {"triggers riding on two bodies touch each other",
         {R"({"name": "BoatA", "components": [{"type": "Rigidbody"}], "children": [
             {"name": "ScoopA", "position": [0, 0, 2], "components": [
               {"type": "BoxCollider", "isTrigger": true}, {"type": "PhysProbe"}]}]})",
          R"({"name": "BoatB", "position": [10, 0, 0], "components": [{"type": "Rigidbody"}],
             "children": [{"name": "ScoopB", "position": [0, 0, 2], "components": [
               {"type": "SphereCollider", "isTrigger": true}, {"type": "PhysProbe"}]}]})"},
         {Nothing, Move("BoatB", {0.5f, 0, 0}), Move("BoatB", {10, 0, 0})},
         {"|", "ScoopA enter ScoopB", "ScoopB enter ScoopA", "ScoopA stay ScoopB",
          "ScoopB stay ScoopA", "|", "ScoopA exit ScoopB", "ScoopB exit ScoopA", "|"}},
        {"a riding trigger resized while touching stays; made solid it hits and exits",
         {R"({"name": "Boat", "components": [{"type": "Rigidbody"}], "children": [
             {"name": "Scoop", "position": [0, 0, 2], "components": [
               {"type": "BoxCollider", "isTrigger": true}, {"type": "PhysProbe"}]}]})",
          R"({"name": "Item", "position": [0, 0, 2.2], "components": [
             {"type": "SphereCollider", "radius": 0.2}, {"type": "PhysProbe"}]})"},
         {Nothing,
          With<BoxCollider>("Boat/Scoop", [](BoxCollider& c) { c.SetSize({2, 1, 2}); }),
          With<BoxCollider>("Boat/Scoop", [](BoxCollider& c) { c.SetTrigger(false); })},
         {"Scoop enter Item", "Item enter Scoop", "Scoop stay Item", "Item stay Scoop", "|",
          "Scoop stay Item", "Item stay Scoop", "|", "Scoop hit Item", "Item hit Scoop",
          "Scoop exit Item", "Item exit Scoop", "|"}},
        {"a trigger riding on a kinematic body touches bodies, not static colliders",
         {R"({"name": "Crane", "components": [{"type": "Rigidbody", "isKinematic": true}],
             "children": [{"name": "Hook", "components": [
               {"type": "BoxCollider", "isTrigger": true}, {"type": "PhysProbe"}]}]})",
          kZone, kBallIn},
         {Nothing},
         {"Hook enter Ball", "Ball enter Hook", "Zone enter Ball", "Ball enter Zone",
          "Hook stay Ball", "Ball stay Hook", "Zone stay Ball", "Ball stay Zone", "|"}},
        {"a riding trigger whose body goes away leaves what it touched",
         {R"({"name": "Boat", "components": [{"type": "Rigidbody"}], "children": [
             {"name": "Scoop", "components": [
               {"type": "BoxCollider", "isTrigger": true}, {"type": "PhysProbe"}]}]})",
          kZone},
         {Nothing, With<engine::Rigidbody>("Boat", [](engine::Rigidbody& b) { b.SetEnabled(false); }),
          Nothing},
         {"Scoop enter Zone", "Zone enter Scoop", "Scoop stay Zone", "Zone stay Scoop", "|",
          "Scoop exit Zone", "Zone exit Scoop", "|", "|"}},
        {"a callback disabling the other side: both enter, then both exit",
         {R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true,
             "size": [2, 1, 2]}, {"type": "PhysProbe"},
             {"type": "PhysReaction", "action": "disableOther"}]})",
          kBallIn},
         {Nothing, Nothing},
         {"Zone enter Ball", "Ball enter Zone", "Zone exit Ball", "Ball exit Zone", "|", "|"}},
        {"a callback destroying the other side: it hears nothing more",
         {R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true,
             "size": [2, 1, 2]}, {"type": "PhysProbe"},
             {"type": "PhysReaction", "action": "destroyOther"}]})",
          kBallIn},
         {Nothing, Nothing},
         {"Zone enter Ball", "Zone exit Ball", "|", "|"}},
        {"a callback destroying its own object: the other side still hears the event",
         {R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true,
             "size": [2, 1, 2]}, {"type": "PhysReaction", "action": "destroySelf"},
             {"type": "PhysProbe"}]})",
          kBallIn},
         {Nothing, Nothing},
         {"Ball enter Zone", "Ball exit Zone", "|", "|"}},
        {"a callback deactivating its own object",
         {R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true,
             "size": [2, 1, 2]}, {"type": "PhysReaction", "action": "deactivateSelf"},
             {"type": "PhysProbe"}]})",
          kBallIn},
         {Nothing, Nothing},
         {"Ball enter Zone", "Ball exit Zone", "|", "|"}},
    };
}

// Each case gets a world of its own, so layer masks and leftover objects can't reach the next one.
TEST(ContactTest, CasesProduceTheirCallbacksInOrder) {
    for (const ContactCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        std::string scene = R"({"objects": [)";
        // The comma goes before every object but the first, because JSON allows none after the
        // last.
        for (size_t i = 0; i < c.objects.size(); ++i) scene += (i ? "," : "") + c.objects[i];
        // A scene that fails to load ends the whole test, not just its case. The log is checked
        // for being empty first, since back() on an empty container is undefined.
        ASSERT_TRUE(w.Load(scene + "]}")) << (w.log().empty() ? "" : w.log().back());
        // Drops the lines of the case before, and anything heard while this scene was loading.
        gLog.clear();
        for (const Action& act : c.steps) {
            // Runs before the step, so calls that the change itself sets off land in front of the
            // same "|" as the calls of the step.
            act(w);
            // One frame of 0.02 s is one physics step, which keeps the marks in line with the
            // steps.
            w.Step(1, 0.02f);
            gLog.push_back("|");
        }
        // Compares the whole list, so an extra call fails as surely as a missing one. The loop
        // carries on to the other cases.
        EXPECT_EQ(gLog, c.expected);
    }
}

// Counts calls instead of listing them, to cover frames that hold more than one physics step.
TEST(ContactTest, StayArrivesOnEveryPhysicsStepForEveryTouchingPair) {
    TestWorld w;
    // All three sit at the origin. A and B overlap as well, but neither has a body, so they make
    // no pair.
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "A", "components": [{"type": "BoxCollider", "isTrigger": true},
                                     {"type": "PhysProbe"}]},
        {"name": "B", "components": [{"type": "SphereCollider", "isTrigger": true},
                                     {"type": "PhysProbe"}]},
        {"name": "Ball", "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"},
                                        {"type": "PhysProbe"}]}]})"));
    gLog.clear();
    // Five frames of two steps make ten physics steps.
    w.Step(5, 0.04f);  // two physics steps a frame
    // Ten stays for each hearer, because the step that enters sends a stay too. Sending stays once
    // a frame would give five.
    for (const char* line : {"A stay Ball", "Ball stay A", "B stay Ball", "Ball stay B"})
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), line), 10) << line;
    // The pair stays in touch throughout, so ten steps still make a single enter.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "A enter Ball"), 1);
    // A pair counts once however many sides hear it: A with Ball and B with Ball.
    EXPECT_EQ(engine::PhysicsSystem::Of(w.world()).touchingTriggerPairs(), 2u);
}

}  // namespace
