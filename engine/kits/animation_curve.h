#pragma once
// A curve of keys (time, value) evaluated with smooth tangents, for tweens authored in
// content: {"keys": [[0, 0], [0.5, 1.1], [1, 1]]}. Before the first key and after the last
// the curve holds the end values.

#include "engine/core/math.h"

#include <vector>

namespace engine {

struct AnimationCurve {
    static constexpr bool kIsRecord = true;
    /// (time, value) pairs; kept sorted by time by AddKey, authored in order.
    std::vector<Vec2> keys;

    /// Inserts a key in time order (a key at the same time is replaced).
    void AddKey(float time, float value);
    void Clear() { keys.clear(); }
    /// Value at `time`; 0 without keys.
    float Evaluate(float time) const;
    /// Time of the last key; 0 without keys.
    float lastKeyTime() const { return keys.empty() ? 0.0f : keys.back().x; }
};

}  // namespace engine
