#include "game/level/level_order.h"

#include <algorithm>

namespace game {

void LevelOrder::Fill(int32_t count) {
    count_ = std::max(count, int32_t{0});
    removed_.clear();
}

bool LevelOrder::Remove(int32_t number) {
    if (number < 1 || number > count_) return false;
    const auto it = std::lower_bound(removed_.begin(), removed_.end(), number);
    if (it != removed_.end() && *it == number) return false;
    removed_.insert(it, number);
    return true;
}

void LevelOrder::RestoreAll() { removed_.clear(); }

int64_t LevelOrder::Count() const {
    return int64_t{count_} - static_cast<int64_t>(removed_.size());
}

int32_t LevelOrder::At(int64_t index) const {
    if (index < 0 || index >= Count()) return 0;
    // The entry is index + 1 shifted past every removed number at or below it; the removed
    // list is sorted, so one pass finds the shift.
    int64_t number = index + 1;
    for (int32_t r : removed_) {
        if (r > number) break;
        ++number;
    }
    return static_cast<int32_t>(number);
}

int32_t LevelOrder::Wrap(int64_t position) const {
    const int64_t n = Count();
    if (n <= 0) return 0;
    int64_t i = position % n;
    if (i < 0) i += n;
    return At(i);
}

}  // namespace game
