// Finding components by type: bases find derived behaviours, not the other way round, and
// an answer remembered for one exact type never leaks to another.
#include "engine/core/reflect.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

struct Tool : engine::Behaviour {};
struct Saw : Tool {};
struct Net : Tool {};
struct Other : engine::Behaviour {};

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

}  // namespace
