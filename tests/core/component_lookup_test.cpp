// Finding components by type: bases find derived behaviours, not the other way round, and
// an answer remembered for one exact type never leaks to another.
#include "engine/core/reflect.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Tool : engine::Behaviour {};
struct Saw : Tool {};
struct Net : Tool {};
struct Other : engine::Behaviour {};

std::vector<engine::Behaviour*> WalkForTools() {
    return engine::FindBehaviours(
        [](engine::Behaviour* x) { return engine::ComponentAs<Tool>(x) != nullptr; });
}
std::vector<engine::Behaviour*> ToolsByType() {
    auto tools = engine::FindObjectsOfType<Tool>();
    return {tools.begin(), tools.end()};
}

// Asks for the tools while its object is being disabled (a level unloading, say).
struct Asker : engine::Behaviour {
    static inline int asked = 0;
    static inline bool agreed = true;
    void OnDisable() {
        ++asked;
        agreed = agreed && ToolsByType() == WalkForTools();
    }
};
CS_TYPE(Asker) {}

std::vector<Tool*> AsSet(std::vector<Tool*> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(ComponentLookupTest, FindsByTypeIncludingBases) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": []})"));
    engine::Object* o = engine::CreateObject("Boat");
    auto* other = o->AddComponent<Other>();
    auto* saw = o->AddComponent<Saw>();
    auto* net = o->AddComponent<Net>();
    engine::Object* bare = engine::CreateObject("Bare");
    bare->AddComponent<Tool>();
    // Twice each: the second answer comes from what the first remembered.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(o->GetComponent<Tool>(), saw);
        EXPECT_EQ(o->GetComponent<Net>(), net);
        EXPECT_EQ(o->GetComponent<Other>(), other);
        EXPECT_EQ(o->GetComponent<engine::Behaviour>(), other);
        EXPECT_EQ(o->GetComponents<Tool>(), (std::vector<Tool*>{saw, net}));
        EXPECT_EQ(bare->GetComponent<Saw>(), nullptr);
        EXPECT_NE(bare->GetComponent<Tool>(), nullptr);
    }
    engine::Destroy(saw);
    EXPECT_EQ(o->GetComponent<Tool>(), net);
    EXPECT_EQ(o->GetComponent<Saw>(), nullptr);
}

// Look-ups over the whole world read lists by type; they must meet behaviours exactly as a
// walk of the scenes does, however the objects were made, moved and reordered.
TEST(ComponentLookupTest, FindObjectsOfTypeKeepsWalkOrder) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": []})"));
    using engine::CreateObject;
    engine::Object* late = CreateObject("Late");  // moved under a root made after it
    Saw* lateSaw = late->AddComponent<Saw>();
    engine::Object* a = CreateObject("A");
    engine::Object* b = CreateObject("B");
    a->AddComponent<Other>();
    a->AddComponent<Other>();
    Net* aNet = a->AddComponent<Net>();  // third on A, still before A's children
    late->transform().SetParent(&a->transform());
    engine::Object* child = CreateObject("Child");
    child->transform().SetParent(&a->transform());
    Tool* childTool = child->AddComponent<Tool>();
    child->transform().SetSiblingIndex(0);
    Saw* bSaw = b->AddComponent<Saw>();
    engine::Object* hidden = CreateObject("Hidden");
    hidden->AddComponent<Net>();
    hidden->transform().SetParent(&b->transform());
    hidden->SetActive(false);
    engine::Object* gone = CreateObject("Gone");
    engine::Destroy(gone->AddComponent<Tool>());
    // Many siblings, the one with a tool made first but moved to the end.
    engine::Object* crowd = CreateObject("Crowd");
    engine::Object* last = CreateObject("Last");
    Net* lastNet = last->AddComponent<Net>();
    last->transform().SetParent(&crowd->transform());
    for (int i = 0; i < 40; ++i) CreateObject("Item")->transform().SetParent(&crowd->transform());
    last->transform().SetSiblingIndex(40);
    Saw* moved = b->AddComponent<Saw>();
    engine::Object* kept = CreateObject("Kept");  // the persistent scene comes first
    Tool* keptTool = kept->AddComponent<Tool>();
    engine::DontDestroyOnLoad(kept);

    const std::vector<Tool*> expected{keptTool, aNet, childTool, lateSaw, bSaw, moved, lastNet};
    EXPECT_EQ(engine::FindObjectsOfType<Tool>(), expected);
    std::vector<engine::Behaviour*> walked = engine::FindBehaviours(
        [](engine::Behaviour* x) { return engine::ComponentAs<Tool>(x) != nullptr; });
    EXPECT_EQ(walked, std::vector<engine::Behaviour*>(expected.begin(), expected.end()));
    EXPECT_EQ(engine::FindObjectsOfType<Saw>(), (std::vector<Saw*>{lateSaw, bSaw, moved}));
    EXPECT_EQ(engine::FindObjectOfType<Net>(), aNet);
    // In creation order instead, the same behaviours.
    EXPECT_EQ(AsSet(engine::FindObjectsOfTypeAnyOrder<Tool>()), AsSet(expected));

    // Gone at the end of the frame; a destroyed object leaves its list without a trace.
    engine::Destroy(a);
    w.Step();
    EXPECT_EQ(engine::FindObjectsOfType<Tool>(),
              (std::vector<Tool*>{keptTool, bSaw, moved, lastNet}));
    EXPECT_EQ(AsSet(engine::FindObjectsOfTypeAnyOrder<Tool>()),
              AsSet(std::vector<Tool*>{keptTool, bSaw, moved, lastNet}));
    hidden->SetActive(true);
    EXPECT_EQ(engine::FindObjectsOfType<Net>().front(),
              engine::ComponentAs<Net>(hidden->behaviours().front().get()));
}

// The answer is kept between asks; after every kind of change it must be what a fresh walk
// finds. Each change is made right after an ask, so a kept answer is there to go stale.
TEST(ComponentLookupTest, AKeptAnswerFollowsEveryChangeOfTheHierarchy) {
    testing_support::TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Root"}]})"));
    using engine::CreateObject;
    engine::Object* a = CreateObject("A");
    engine::Object* b = CreateObject("B");
    a->AddComponent<Saw>();
    b->AddComponent<Net>();
    engine::Object* c = CreateObject("C");
    c->AddComponent<Tool>();
    engine::Object* spare = CreateObject("Spare");
    Tool* spareTool = spare->AddComponent<Tool>();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"new object", [&] { CreateObject("D")->AddComponent<Saw>(); }},
        {"component added", [&] { b->AddComponent<Saw>(); }},
        {"deactivated", [&] { a->SetActive(false); }},
        {"reactivated", [&] { a->SetActive(true); }},
        {"re-parented", [&] { a->transform().SetParent(&c->transform()); }},
        {"sibling moved", [&] { c->transform().SetSiblingIndex(0); }},
        {"to the persistent scene", [&] { engine::DontDestroyOnLoad(spare); }},
        {"behaviour destroyed", [&] { engine::Destroy(spareTool); }},
        {"object destroyed", [&] { engine::Destroy(b); }},
        {"frame end", [&] { w.Step(); }},
        {"disabled (no effect)", [&] { a->behaviours().front()->SetEnabled(false); }},
    };
    for (const Change& change : changes) {
        ASSERT_EQ(ToolsByType(), WalkForTools()) << "before: " << change.what;
        change.make();
        EXPECT_EQ(ToolsByType(), WalkForTools()) << "after: " << change.what;
        EXPECT_EQ(ToolsByType(), WalkForTools()) << "asked again after: " << change.what;
    }

    // A level unloading: each root's disable steps ask while the roots after it still stand.
    for (const char* name : {"Level1", "Level2"}) {
        engine::Object* level = CreateObject(name);
        level->AddComponent<Tool>();
        level->AddComponent<Asker>();
    }
    Asker::asked = 0;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Next"}]})"));
    EXPECT_EQ(Asker::asked, 2);
    EXPECT_TRUE(Asker::agreed);
    EXPECT_EQ(ToolsByType(), WalkForTools());
}

}  // namespace
