// World statics: one value per world, made on first use, destroyed with the world.
#include "engine/core/world_static.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testing_support::TestWorld;

struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
    int value = 7;
};

struct Marker : engine::Behaviour {};
CS_TYPE(Marker) {}

engine::WorldStatic<int> gNumber{42};
engine::WorldStatic<Counted> gCounted;
engine::WorldStatic<std::unique_ptr<int>> gOwned;
engine::WorldStatic<engine::Ref<Marker>> gMarker;

TEST(WorldStaticTest, EachWorldStartsFromTheInitialValueAndDestroysItsOwn) {
    const int before = Counted::alive;  // the initial value held by the declaration
    {
        TestWorld a;
        EXPECT_EQ(gNumber, 42);
        gNumber = 5;
        ++gNumber.value();
        EXPECT_EQ(gNumber, 6);
        EXPECT_EQ(gCounted->value, 7);
        EXPECT_EQ(Counted::alive, before + 1);
        {
            // A second world made meanwhile has its own values; the first keeps its and
            // is current again from its next frame.
            TestWorld b;
            EXPECT_EQ(gNumber, 42);
            gNumber = 9;
        }
        a.Step();
        EXPECT_EQ(gNumber, 6);
    }
    EXPECT_EQ(Counted::alive, before);
    TestWorld c;
    EXPECT_EQ(gNumber, 42);
}

TEST(WorldStaticTest, ValuesSetBeforeAWorldGoToTheNextWorldOnly) {
    gOwned = std::make_unique<int>(3);
    {
        TestWorld a;
        ASSERT_TRUE(gOwned);
        EXPECT_EQ(*gOwned, 3);
    }
    EXPECT_FALSE(gOwned);
    gNumber = 1;  // with no world: into the stand-in store
    {
        TestWorld b;
        EXPECT_EQ(gNumber, 1);
    }
    // The stand-in store was emptied with the world that took it over.
    EXPECT_EQ(gNumber, 42);
    TestWorld c;
    EXPECT_EQ(gNumber, 42);
}

TEST(WorldStaticTest, HandleReadsLikeARef) {
    TestWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "M", "components": [{"type": "Marker"}]}]})"));
    Marker* m = w.Get<Marker>("M");
    EXPECT_FALSE(gMarker);
    gMarker = m;
    EXPECT_TRUE(gMarker);
    EXPECT_EQ(gMarker.get(), m);
    EXPECT_EQ(&gMarker->gameObject(), w.Find("M"));
    Marker* asPointer = gMarker.get();
    EXPECT_EQ(asPointer, m);
    EXPECT_TRUE(gMarker == m);
    gMarker.Reset();
    EXPECT_FALSE(gMarker);
    gMarker = m;
    engine::Destroy(w.Find("M"));
    w.Step();
    EXPECT_EQ(gMarker.get(), nullptr);
}

}  // namespace
