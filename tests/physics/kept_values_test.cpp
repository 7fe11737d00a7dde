// What the physics world keeps between steps (a body's mass summing order, each collider's
// shape masses, the inverse of a body's frame, its rider list) agrees with working it out
// afresh after every kind of change that must renew it; riders sift a dense field by layer.
#include "engine/core/object.h"
#include "engine/physics/collider_shapes.h"
#include "engine/physics/physics_scenes.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;
using testing_support::TestWorld;

// Puts one scene through a long chain of changes and asks the physics world after each whether the
// values it keeps still match freshly worked ones. The changes build on each other in a single
// world, so a value left stale by one can show up several changes later. A second test fills a
// field with items on several layers and counts which of them two riders touch.
constexpr float kStep = 0.02f;

// Refers to the simulation inside the world's physics system, so don't hold it longer than the
// world.
engine::PhysicsWorld& sim(TestWorld& w) {
    return engine::PhysicsSystem::Of(w.world()).simulation();
}

// A boat carrying trigger pieces (riders) and a solid hull part, a second carrier, and a
// static zone and wall for them to touch.
const char* kScene = R"({"objects": [
    {"name": "Boat", "components": [{"type": "Rigidbody", "mass": 3},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": 2}],
     "children": [
        {"name": "P0", "position": [0.4, 0, 0.5], "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]},
        {"name": "P1", "position": [-0.4, 0, -0.5], "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]},
        {"name": "Zone", "position": [0, 0, 2], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1.5]}]},
        {"name": "Hull", "position": [0, 0, -1], "components": [
            {"type": "BoxCollider", "size": [1.2, 1, 0.6]}]}]},
    {"name": "Barge", "position": [6, 0, 0], "components": [{"type": "Rigidbody"},
        {"type": "BoxCollider", "size": [1, 1, 2]}],
     "children": [{"name": "Net", "position": [0, 0, 1.5], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]}]},
    {"name": "Area", "position": [0, 0, 4], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [8, 1, 3]}]},
    {"name": "Wall", "position": [-3, 0, 0], "components": [
        {"type": "BoxCollider", "size": [0.5, 1, 10]}]}]})";

using Change = std::function<void(TestWorld&)>;

// One link of the chain. The change starts from whatever the earlier ones left behind, not from
// the loaded scene.
struct Case {
    const char* name;
    Change change;
};

// The path must exist at that moment, as the lookup is dereferenced unchecked. A piece is
// "Boat/P0" while aboard and plain "P0" once dropped.
engine::Transform& At(TestWorld& w, const char* path) { return w.Find(path)->transform(); }

// Keep the order when adding to this list. Later entries rely on earlier ones: P2 has to be loaded
// before it can move or be destroyed, and P0 has to be dropped before it is picked up again.
std::vector<Case> Changes() {
    return {
        {"nothing", [](TestWorld&) {}},
        {"a piece moves on the deck",
         [](TestWorld& w) {
             At(w, "Boat/P0").SetLocalPosition({0.1f, 0, 0.9f});
         }},
        {"the other piece moves",
         [](TestWorld& w) {
             At(w, "Boat/P1").SetLocalPosition({-0.2f, 0, 0.1f});
         }},
        {"a piece grows", [](TestWorld& w) { w.Get<SphereCollider>("Boat/P0")->SetRadius(0.45f); }},
        {"the zone is resized",
         [](TestWorld& w) {
             w.Get<BoxCollider>("Boat/Zone")->SetSize({1.5f, 1, 2});
         }},
        {"the hull part is resized",
         [](TestWorld& w) {
             w.Get<BoxCollider>("Boat/Hull")->SetSize({1, 1, 1});
         }},
        {"the boat turns and moves",
         [](TestWorld& w) {
             // Turn and move are made together, so the next check sees both changes to the body's
             // frame at once.
             At(w, "Boat").SetEulerAngles({0, 30, 0});
             At(w, "Boat").SetPosition({0.5f, 0, 1});
         }},
        {"the boat is scaled",
         [](TestWorld& w) {
             // Scaling the parent alters the place and size of all that hangs below it, though no
             // child is touched directly.
             At(w, "Boat").SetLocalScale({1.2f, 1, 1.2f});
         }},
        {"a piece is disabled",
         [](TestWorld& w) { w.Get<SphereCollider>("Boat/P1")->SetEnabled(false); }},
        {"it is enabled again",
         [](TestWorld& w) { w.Get<SphereCollider>("Boat/P1")->SetEnabled(true); }},
        {"a piece turns solid",
         [](TestWorld& w) { w.Get<SphereCollider>("Boat/P0")->SetTrigger(false); }},
        {"and back", [](TestWorld& w) { w.Get<SphereCollider>("Boat/P0")->SetTrigger(true); }},
        {"the hull part turns trigger",
         [](TestWorld& w) { w.Get<BoxCollider>("Boat/Hull")->SetTrigger(true); }},
        {"a new piece is loaded on",
         [](TestWorld& w) {
             engine::Object* p = engine::CreateObject("P2");
             // Parented before its position is set, so the position that follows is in the boat's
             // frame.
             p->transform().SetParent(&At(w, "Boat"), false);
             p->transform().SetLocalPosition({0, 0, 0.3f});
             auto* s = p->AddComponent<SphereCollider>();
             // This and the radius are written straight to the fields, not through SetTrigger and
             // SetRadius as in other entries.
             s->isTrigger = true;
             s->radius = 0.25f;
         }},
        {"a piece moves to the other carrier",
         [](TestWorld& w) { At(w, "Boat/P1").SetParent(&At(w, "Barge"), false); }},
        {"a piece is dropped in the water",
         [](TestWorld& w) { At(w, "Boat/P0").SetParent(nullptr, true); }},
        {"it is picked up again",
         [](TestWorld& w) { At(w, "P0").SetParent(&At(w, "Boat"), true); }},
        {"the boat's mass changes", [](TestWorld& w) { w.Get<Rigidbody>("Boat")->mass = 5; }},
        {"the boat turns kinematic",
         [](TestWorld& w) { w.Get<Rigidbody>("Boat")->isKinematic = true; }},
        {"and dynamic again", [](TestWorld& w) { w.Get<Rigidbody>("Boat")->isKinematic = false; }},
        {"the boat's body leaves",
         [](TestWorld& w) { w.Get<Rigidbody>("Boat")->SetEnabled(false); }},
        {"and comes back", [](TestWorld& w) { w.Get<Rigidbody>("Boat")->SetEnabled(true); }},
        {"the pieces move again",
         [](TestWorld& w) {
             // P1 is left out here because it was handed to the barge earlier; these two are the
             // pieces still on the boat.
             At(w, "Boat/P0").SetLocalPosition({0.3f, 0, -0.2f});
             At(w, "Boat/P2").SetLocalPosition({-0.3f, 0, 0.6f});
         }},
        {"a piece is destroyed", [](TestWorld& w) { engine::Destroy(w.Find("Boat/P2")); }},
        {"the boat is turned round",
         [](TestWorld& w) {
             At(w, "Boat").SetEulerAngles({0, 200, 0});
         }},
    };
}

TEST(KeptValuesTest, AgreeWithAFreshWorkingAfterEveryChange) {
    TestWorld w;
    ASSERT_TRUE(w.Load(kScene));
    // Sets the boat moving, so its frame changes between steps even where the change itself leaves
    // it alone.
    w.Find("Boat")->GetComponent<Rigidbody>()->SetVelocity({0, 0, 1});
    engine::PhysicsWorld& sim = engine::PhysicsSystem::Of(w.world()).simulation();
    for (const Case& c : Changes()) {
        SCOPED_TRACE(c.name);
        c.change(w);
        // Asked before any step has run since the change, hence with false; the checks after a
        // step pass true. It catches values that should be renewed by the change itself.
        EXPECT_EQ(sim.KeptMismatches(false), "");
        // Several steps, so that a value which is right in the step after a change but drifts
        // later is caught as well.
        for (int i = 0; i < 3; ++i) {
            w.Step(1, kStep);
            EXPECT_EQ(sim.KeptMismatches(true), "");
        }
    }
}

// Many candidates from one query are grouped by layer: each rider still touches exactly the
// items it overlaps on the layers it collides with.
TEST(KeptValuesTest, RidersInADenseFieldTouchTheItemsOfTheirLayers) {
    // Starts from an empty scene, and all objects are made in code.
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": []})"));
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Of(w.world());
    // Layer 12 ignores 14 and 20, and layer 13 ignores 20. Layers 12 and 13 still meet each other
    // and layer 3.
    for (auto [a, b] : {std::pair{12, 14}, {12, 20}, {13, 20}}) physics.IgnoreLayerCollision(a, b);
    // 6 x 6 static trigger items one unit apart on layers 12, 13, 14, 3 and 20 in turn.
    const int layers[] = {12, 13, 14, 3, 20};
    std::vector<engine::ContactCounter*> items;
    // The remainder by 6 gives the column and the quotient the row, while the layer goes round in
    // fives. Item 7 stands at (1, 0, 1) on layer 14. Neighbours are therefore on different layers,
    // and one query finds all of them mixed.
    for (int i = 0; i < 36; ++i) {
        engine::Object* o = engine::CreateObject("Item" + std::to_string(i));
        o->transform().SetPosition(Vec3(static_cast<float>(i % 6), 0, static_cast<float>(i / 6)));
        o->SetLayer(layers[i % 5]);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // Half a unit wide at one unit apart, which leaves gaps and lets a small rider cover a
        // single item.
        box->size = Vec3(0.5f, 1, 0.5f);
        items.push_back(o->AddComponent<engine::ContactCounter>());
    }
    // A carrier with a rider over the whole field on layer 12 and a small one on layer 13
    // over item 0 only.
    engine::Object* carrier = engine::CreateObject("Carrier");
    // The grid runs from 0 to 5 both ways, so this is its centre.
    carrier->transform().SetPosition(Vec3(2.5f, 0, 2.5f));
    // The body is what makes the triggers below it riders. Without it they would be static and
    // would not touch the static items.
    carrier->AddComponent<Rigidbody>();
    auto addRider = [&](const char* name, int layer, Vec3 at, Vec3 size) {
        engine::Object* o = engine::CreateObject(name);
        // Attached before the local position is set, so the offsets given below count from the
        // carrier.
        o->transform().SetParent(&carrier->transform(), false);
        o->transform().SetLocalPosition(at);
        o->SetLayer(layer);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = size;
    };
    // Spans -1 to 6 both ways, and the outermost items end at 5.25, so it overlaps all 36.
    addRider("Wide", 12, Vec3(0), Vec3(7, 1, 7));
    // The offset brings it back to the world origin with a reach of 0.2. Item 1 begins at x =
    // 0.75, so item 0 alone is under it.
    addRider("Small", 13, Vec3(-2.5f, 0, -2.5f), Vec3(0.4f, 1, 0.4f));
    // The second step shows that a lasting contact isn't entered twice.
    w.Step(2, kStep);
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const int layer = layers[i % 5];
        // Wide adds one for items on layers 12, 13 and 3, and Small adds one for item 0. Item 0 is
        // on layer 12, so it expects 2; item 1 on layer 13 expects 1; item 2 on layer 14 expects
        // 0.
        const int expected = (layer == 12 || layer == 13 || layer == 3) + (i == 0);
        EXPECT_EQ(items[static_cast<size_t>(i)]->enters, expected);
    }
    // The kept values must also agree when a single rider has dozens of candidates.
    EXPECT_EQ(sim(w).KeptMismatches(true), "");
}

}  // namespace
