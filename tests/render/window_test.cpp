#include "engine/render/pointer_ids.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PointerIds, FingersGetSmallIdsThatAreReusedOnlyWhenFree) {
    PointerIds ids;
    const std::int64_t a = 9000000000LL, b = -7, c = 42;
    EXPECT_EQ(ids.Acquire(a), 1);
    EXPECT_EQ(ids.Acquire(b), 2);
    EXPECT_EQ(ids.Acquire(a), 1);  // a repeated down keeps its id
    EXPECT_EQ(ids.Release(a), 1);
    EXPECT_EQ(ids.Find(a), -1);
    EXPECT_EQ(ids.Release(a), -1);
    EXPECT_EQ(ids.Acquire(c), 1);  // the lowest free id, while b keeps 2
    EXPECT_EQ(ids.Find(b), 2);

    PointerIds full;
    for (int i = 0; i < PointerIds::kMaxFingers; ++i) EXPECT_EQ(full.Acquire(100 + i), i + 1);
    EXPECT_EQ(full.Acquire(999), -1);
    EXPECT_EQ(full.Find(999), -1);
}

}  // namespace
}  // namespace engine
