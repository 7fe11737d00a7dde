// Callback lists: bands run lowest first, each in the order its listeners were added.
#include "engine/core/callback_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(CallbackListTest, BandsRunLowestFirstEachInTheOrderAdded) {
    engine::CallbackList<int> list;
    std::vector<int> order;
    auto note = [&order](int tag) { return [&order, tag](int) { order.push_back(tag); }; };
    list.Add(note(1), 1);
    list.Add(note(2));
    const uint64_t gone = list.Add(note(3), 1);
    list.Add(note(4));
    list.Add(note(5), -1);
    list.Add(note(6), 1);
    list.Remove(gone);
    list.Invoke(0);
    EXPECT_EQ(order, (std::vector<int>{5, 2, 4, 1, 6}));
    order.clear();
    list.InvokeBand(1, 0);
    EXPECT_EQ(order, (std::vector<int>{1, 6}));
}

}  // namespace
