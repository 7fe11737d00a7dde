// Callback lists: bands run lowest first, each in the order its listeners were added; a call
// runs the list as it stood when it began.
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

// A call runs the list as it stood when the call began, whatever its listeners do to it;
// a copied list is its own.
TEST(CallbackListTest, ACallRunsTheListAsItStoodWhenItBegan) {
    engine::CallbackList<int> list;
    std::vector<int> order;
    uint64_t second = 0;
    list.Add([&](int depth) {
        order.push_back(1);
        list.Remove(second);                         // still called this time
        list.Add([&](int) { order.push_back(3); });  // called from the next call on
        if (depth == 0) list.Invoke(1);              // a nested call sees the change
    });
    second = list.Add([&](int) { order.push_back(2); });
    engine::CallbackList<int> copy = list;
    list.Invoke(0);
    EXPECT_EQ(order, (std::vector<int>{1, 1, 3, 2}));
    EXPECT_EQ(list.size(), 3u);
    order.clear();
    copy.Clear();
    EXPECT_TRUE(copy.empty());
    list.Invoke(5);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 3}));
    order.clear();
    list.Add([&](int) {
        order.push_back(9);
        list.Clear();
    });
    list.Invoke(5);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 3, 3, 9}));
    EXPECT_TRUE(list.empty());
}

}  // namespace
