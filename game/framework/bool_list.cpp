/*
 * A list of flags stored one per byte, modelled on .NET's List<T>. The length of items_ is the
 * capacity, while size_ counts the flags in use. Successful edits of the contents go through
 * Touch, which advances version_, whereas a change of capacity alone does not. Bad indices are
 * logged and refused without changing the list.
 */
#include "game/framework/bool_list.h"

#include "engine/core/log.h"

#include <algorithm>
#include <string>

namespace game {
namespace {
// The .NET array length limit that List<T> growth stops at.
constexpr std::int64_t kMaxArrayLength = 0x7FEFFFFF;
}  // namespace

BoolList::BoolList(int capacity) : items_(static_cast<std::size_t>(std::max(capacity, 0)), 0) {}

bool BoolList::FromParts(std::vector<std::uint8_t> items, std::int32_t size, std::int32_t version,
                         BoolList& out) {
    // Both tests come before the first write to out, so a refused record leaves it unchanged.
    if (size < 0 || static_cast<std::size_t>(size) > items.size()) return false;
    if (static_cast<std::int64_t>(items.size()) > kMaxArrayLength) return false;
    // Bytes are normalized to 0 or 1, including those beyond size.
    for (auto& item : items) item = item != 0 ? 1 : 0;
    out.items_ = std::move(items);
    out.size_ = size;
    out.version_ = version;
    return true;
}

// The bound is a parameter because an insert may also name the position just past the last flag.
bool BoolList::InRange(int i, int end, const char* what) const {
    if (i >= 0 && i < end) return true;
    engine::Log::Warning(std::string("BoolList: ") + what + " index " + std::to_string(i) +
                         " out of range (count " + std::to_string(size_) + ")");
    return false;
}

// .NET's int counter is unchecked: it wraps, and so does this one, on purpose.
void BoolList::Touch() {
    // Signed overflow is undefined in C++, so the sum is done unsigned: 2147483647 is followed by
    // -2147483648.
    version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u);
}

// Like .NET, a new backing array takes only the flags in use; the rest start cleared.
void BoolList::Reallocate(std::size_t capacity) {
    // The capacity must be at least size_, or the copy below would run past the new array. Grow
    // and SetCapacity ensure this.
    if (capacity == items_.size()) return;
    std::vector<std::uint8_t> items(capacity, 0);
    std::copy(items_.begin(), items_.begin() + size_, items.begin());
    items_ = std::move(items);
}

void BoolList::Grow(std::int64_t minimum) {
    // Capacity runs 0, 4, 8, 16 and so on; 64-bit arithmetic keeps the doubling from overflowing.
    std::int64_t capacity = items_.empty() ? 4 : static_cast<std::int64_t>(items_.size()) * 2;
    capacity = std::min(capacity, kMaxArrayLength);
    capacity = std::max(capacity, minimum);
    Reallocate(static_cast<std::size_t>(capacity));
}

bool BoolList::operator[](int i) const {
    if (!InRange(i, size_, "read")) return false;
    return items_[static_cast<std::size_t>(i)] != 0;
}

bool BoolList::Set(int i, bool value) {
    if (!InRange(i, size_, "write")) return false;
    items_[static_cast<std::size_t>(i)] = value ? 1 : 0;
    Touch();
    return true;
}

bool BoolList::Add(bool value) { return Insert(size_, value); }

bool BoolList::Insert(int i, bool value) {
    if (!InRange(i, size_ + 1, "insert")) return false;
    if (size_ >= kMaxArrayLength) {
        engine::Log::Warning("BoolList: list is full");
        return false;
    }
    if (static_cast<std::size_t>(size_) == items_.size()) Grow(std::int64_t{size_} + 1);
    // Taken only after Grow, since a reallocation would invalidate the iterator.
    auto at = items_.begin() + i;
    // The ranges overlap, so copying starts from the end. Inserting at 1 in a list of 3 moves slot
    // 2 to 3, then 1 to 2.
    std::move_backward(at, items_.begin() + size_, items_.begin() + size_ + 1);
    *at = value ? 1 : 0;
    ++size_;
    Touch();
    return true;
}

bool BoolList::RemoveAt(int i) {
    if (!InRange(i, size_, "remove")) return false;
    std::move(items_.begin() + i + 1, items_.begin() + size_, items_.begin() + i);
    --size_;
    // The last slot still holds its old flag after the shift; clearing it keeps a removed flag out
    // of the unused part.
    items_[static_cast<std::size_t>(size_)] = 0;
    Touch();
    return true;
}

// Mono's List<T> clears the used part of the array, which shows in the saved bytes.
void BoolList::Clear() {
    std::fill(items_.begin(), items_.begin() + size_, 0);
    size_ = 0;
    Touch();
}

bool BoolList::SetCapacity(int capacity) {
    // This also refuses negative values, as size_ is at least 0.
    if (capacity < size_) {
        engine::Log::Warning("BoolList: capacity " + std::to_string(capacity) + " below count " +
                             std::to_string(size_));
        return false;
    }
    Reallocate(static_cast<std::size_t>(capacity));
    return true;
}

}  // namespace game
