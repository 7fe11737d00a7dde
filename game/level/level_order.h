#pragma once
// The level templates 1..count in play order with some numbers left out, without storing
// every number: an authored count of a million templates costs nothing.

#include <cstdint>
#include <vector>

namespace game {

class LevelOrder {
public:
    /// An empty order (no templates).
    LevelOrder() = default;

    /// Replaces the order with 1, 2, .., count (count below 1 gives an empty order).
    void Fill(int32_t count);
    /// Removes `number` if it is in the order; false when it is not there.
    bool Remove(int32_t number);
    /// Puts back every removed number.
    void RestoreAll();

    /// Entries in the order.
    int64_t Count() const;
    bool Empty() const { return Count() == 0; }
    /// Entry at `index` (0-based) for 0 <= index < Count(); 0 otherwise.
    int32_t At(int64_t index) const;
    /// Entry at `position` mod Count(), taken as non-negative; 0 for an empty order.
    int32_t Wrap(int64_t position) const;

private:
    int32_t count_ = 0;
    std::vector<int32_t> removed_;  // sorted, unique, each within 1..count_
};

}  // namespace game
