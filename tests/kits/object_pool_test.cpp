// The object pool: hidden copies of a template, handed out first-free in list order.
#include "engine/kits/object_pool.h"

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

#include "support/test_world.h"
#include <gtest/gtest.h>

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;
using testing_support::WriteFile;

// A copy counts as free while it is inactive. Whoever takes one claims it by activating it and
// returns it by deactivating it.
TEST(ObjectPoolTest, HandsOutFreeCopiesInOrderUntilNoneIsLeft) {
    TempDir dir;
    WriteFile(dir.path() / "build.json", R"({"scenes": []})");
    // LoadTemplate finds this file by its name without the extension, so it must exist before the
    // template is requested.
    WriteFile(dir.path() / "resources/Log.json", R"({"name": "Log"})");
    TestWorld w(dir.str());
    ASSERT_TRUE(w.Load(R"({"objects": [{"name": "Pool"}]})"));
    const engine::Template* log = w.world().resources().LoadTemplate("Log");
    ASSERT_NE(log, nullptr);
    engine::Object* parent = w.Find("Pool");
    std::vector<engine::Ref<engine::Object>> pool;
    // A negative count adds nothing and returns 0, and searching the empty pool gives null.
    EXPECT_EQ(engine::ObjectPooling::Fill(pool, *log, &parent->transform(), -4), 0);
    EXPECT_EQ(engine::ObjectPooling::FirstFree(pool), nullptr);
    ASSERT_EQ(engine::ObjectPooling::Fill(pool, *log, &parent->transform(), 3), 3);
    for (const auto& copy : pool) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->parentObject(), parent);
    }
    engine::Object* first = engine::ObjectPooling::FirstFree(pool);
    EXPECT_EQ(first, pool[0].get());
    first->SetActive(true);
    EXPECT_EQ(engine::ObjectPooling::FirstFree(pool), pool[1].get());
    pool[1]->SetActive(true);
    pool[2]->SetActive(true);
    EXPECT_EQ(engine::ObjectPooling::FirstFree(pool), nullptr);
    // Hiding a copy frees it again; a destroyed one is never handed out.
    pool[1]->SetActive(false);
    // Copies 0 and 2 are still active, so the middle one is the only candidate.
    EXPECT_EQ(engine::ObjectPooling::FirstFree(pool), pool[1].get());
    // The step lets the destruction take effect. The pool still has its entry for the copy, and
    // the search must pass over it instead of returning a dead object.
    engine::Destroy(pool[1].get());
    w.Step();
    EXPECT_EQ(engine::ObjectPooling::FirstFree(pool), nullptr);
}

}  // namespace
