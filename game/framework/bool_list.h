#pragma once
// A list of flags that keeps what the .NET generic List<bool> keeps - backing array, count and
// change counter - so a save file read and written back has the same bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

/// List of flags with .NET List<bool> semantics. Capacity grows 0 -> 4 -> doubling; the change
/// counter rises by one on every Add, Insert, Set, RemoveAt and Clear (not on capacity changes)
/// and wraps like the unchecked .NET int it mirrors. Index errors are defined: they log a
/// warning, change nothing and report false.
class BoolList {
public:
    /// An empty list with a backing array of length 0 and counter 0.
    BoolList() = default;
    /// An empty list with room for `capacity` flags (negative counts as 0).
    explicit BoolList(int capacity);
    /// A list exactly as stored: `items` is the whole backing array, the first `size` count.
    /// Returns false (and leaves `out` alone) when size is negative or beyond the array.
    static bool FromParts(std::vector<std::uint8_t> items, std::int32_t size, std::int32_t version,
                          BoolList& out);

    /// Number of flags in use.
    int Count() const { return size_; }
    /// Length of the backing array.
    int Capacity() const { return static_cast<int>(items_.size()); }
    /// Change counter, as the list's `_version`.
    std::int32_t Version() const { return version_; }
    /// The whole backing array, 0/1 per entry; entries past Count() are kept as .NET keeps them.
    const std::vector<std::uint8_t>& Items() const { return items_; }

    /// Flag i; false (and a warning) when i is not in [0, Count()).
    bool operator[](int i) const;
    /// Sets flag i; false when i is out of range.
    bool Set(int i, bool value);
    /// Appends a flag, growing the backing array when full; false only at the size limit.
    bool Add(bool value);
    /// Inserts a flag before index i (i == Count() appends); false when i is out of range.
    bool Insert(int i, bool value);
    /// Removes flag i, moving later ones down; false when i is out of range.
    bool RemoveAt(int i);
    /// Removes every flag; the backing array keeps its length and is cleared.
    void Clear();
    /// Sets the backing array length (a new array keeps only the flags in use); false when
    /// below Count().
    bool SetCapacity(int capacity);

    bool operator==(const BoolList&) const = default;

private:
    void Reallocate(std::size_t capacity);
    void Grow(std::int64_t minimum);
    void Touch();
    bool InRange(int i, int end, const char* what) const;

    std::vector<std::uint8_t> items_;
    std::int32_t size_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace game
