#pragma once
// Small stable pointer ids for touch fingers, whose platform ids are large and arbitrary.

#include <cstdint>
#include <vector>

namespace engine {

class PointerIds {
public:
    /// Most fingers tracked at once; more are ignored.
    static constexpr int kMaxFingers = 10;

    /// Id for a finger that went down: the smallest free id from 1. Returns the existing id
    /// when the finger is already down, -1 when kMaxFingers are down.
    int Acquire(std::int64_t finger);
    /// Id of a finger that is down, or -1.
    int Find(std::int64_t finger) const;
    /// Frees the finger's id; returns it, or -1 when it was not down.
    int Release(std::int64_t finger);

private:
    struct Entry {
        std::int64_t finger;
        int id;
    };
    std::vector<Entry> active_;
};

}  // namespace engine
