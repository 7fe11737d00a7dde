// What the world remembers to answer its hot look-ups (systems by type, handles by slot)
// must keep giving what a fresh search gives as systems and objects come and go.
#include "engine/core/object.h"
#include "engine/core/world.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Base : engine::System {};
struct Derived : Base {};
struct Other : engine::System {};
struct Never : engine::System {};

/// The first system that is a T, found by walking every system as the world first did.
template <class T>
T* FirstBySearch(const std::vector<engine::System*>& added) {
    for (engine::System* s : added)
        if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
}

TEST(WorldLookupsTest, SystemsFoundByTypeMatchAFreshSearchAsSystemsAreAdded) {
    engine::World w(engine::WorldConfig{CS_ASSETS_DIR, 1});
    std::vector<engine::System*> added;
    const auto check = [&](const char* when) {
        EXPECT_EQ(w.GetSystem<Base>(), FirstBySearch<Base>(added)) << when;
        EXPECT_EQ(w.GetSystem<Derived>(), FirstBySearch<Derived>(added)) << when;
        EXPECT_EQ(w.GetSystem<Other>(), FirstBySearch<Other>(added)) << when;
        EXPECT_EQ(w.GetSystem<engine::System>(), FirstBySearch<engine::System>(added)) << when;
        EXPECT_EQ(w.GetSystem<Never>(), nullptr) << when;
    };
    // Asked before each exists (a miss must not be kept), then as more of a kind join behind
    // the first (the first stays the answer).
    check("none");
    added.push_back(&w.AddSystem<Derived>());
    check("a derived one");
    added.push_back(&w.AddSystem<Other>());
    check("another kind");
    added.push_back(&w.AddSystem<Base>());
    added.push_back(&w.AddSystem<Derived>());
    check("more of each");
    EXPECT_EQ(w.GetSystem<Base>(), added[0]);
}

TEST(WorldLookupsTest, HandlesReadTheirObjectsWhileTheSlotTableGrowsAndSlotsAreReused) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.Load(R"({"objects": []})"));
    // Enough objects that the table moves several times under handles made earlier.
    std::vector<engine::Object*> objects;
    std::vector<engine::Ref<engine::Object>> refs;
    for (int i = 0; i < 5000; ++i) {
        objects.push_back(engine::CreateObject("o" + std::to_string(i)));
        refs.emplace_back(objects.back());
    }
    for (size_t i = 0; i < refs.size(); ++i) ASSERT_EQ(refs[i].get(), objects[i]) << i;
    for (size_t i = 0; i < refs.size(); i += 2) engine::Destroy(objects[i]);
    tw.Step();
    // Freed slots go to new objects; handles to the old ones stay empty.
    std::vector<engine::Ref<engine::Object>> fresh;
    for (int i = 0; i < 2500; ++i) fresh.emplace_back(engine::CreateObject("n"));
    for (size_t i = 0; i < refs.size(); ++i)
        EXPECT_EQ(refs[i].get(), i % 2 == 0 ? nullptr : objects[i]) << i;
    for (auto& r : fresh) EXPECT_NE(r.get(), nullptr);
}

}  // namespace
