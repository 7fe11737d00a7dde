// The autopilot's nearest-first walk over trash must hand on exactly what a sort of the kept
// pieces would, or say it cannot (pieces as far as each other, where the sort's own order
// decides).
#include "app/autopilot_nearest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using app::NearTrash;
using engine::Object;

// Objects are never read: stand-in addresses name the pieces.
Object* Piece(uintptr_t i) { return reinterpret_cast<Object*>((i + 1) * 16); }

struct Walked {
    bool decided = false;
    std::vector<std::pair<float, Object*>> handed;
};

// Stops after `take` entries or at the first farther than `limit`, as the pick does.
Walked Walk(const std::vector<NearTrash>& pool, const std::vector<bool>& kept, size_t take,
            float limit) {
    Walked run;
    run.decided = app::VisitNearestFirst(
        pool,
        [&](const NearTrash& n) { return kept[reinterpret_cast<uintptr_t>(n.object) / 16 - 1]; },
        [&](float d) { return run.handed.size() >= take || d >= limit; },
        [&](float d, Object* o) { run.handed.emplace_back(d, o); });
    return run;
}

std::vector<std::pair<float, Object*>> Sorted(const std::vector<NearTrash>& pool,
                                              const std::vector<bool>& kept, size_t take,
                                              float limit) {
    std::vector<std::pair<float, Object*>> all;
    for (const NearTrash& n : pool)
        if (kept[reinterpret_cast<uintptr_t>(n.object) / 16 - 1])
            all.emplace_back(n.distance, n.object);
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<float, Object*>> out;
    for (const auto& e : all) {
        if (out.size() >= take || e.first >= limit) break;
        out.push_back(e);
    }
    return out;
}

TEST(AutopilotNearest, HandsOnWhatASortWouldOrSaysItCannot) {
    std::mt19937 rng(7);
    int decided = 0, undecided = 0;
    for (int round = 0; round < 3000; ++round) {
        const size_t n = 1 + rng() % 60;
        // Few distinct distances in some rounds, so that equal ones are common.
        const uint32_t spread = round % 3 == 0 ? 8 : 100000;
        std::vector<NearTrash> pool;
        std::vector<bool> kept;
        for (size_t i = 0; i < n; ++i) {
            pool.push_back({static_cast<float>(rng() % spread) * 0.25f, Piece(i), false});
            kept.push_back(rng() % 4 != 0);
        }
        const size_t take = rng() % 8;
        const float limit = rng() % 2 ? INFINITY : static_cast<float>(rng() % spread) * 0.25f;
        const Walked run = Walk(pool, kept, take, limit);
        const auto sorted = Sorted(pool, kept, take, limit);
        SCOPED_TRACE(round);
        if (!run.decided) {
            ++undecided;
            // Only for a piece handed on (or due next) that another kept piece is as far as.
            bool tie = false;
            for (size_t i = 0; i < sorted.size(); ++i)
                for (size_t j = 0; j < pool.size(); ++j)
                    tie = tie || (pool[j].object != sorted[i].second && kept[j] &&
                                  pool[j].distance == sorted[i].first);
            EXPECT_TRUE(tie);
            continue;
        }
        ++decided;
        EXPECT_EQ(run.handed, sorted);
        // Decided means no other kept piece was as far as one handed on.
        for (const auto& [d, o] : run.handed)
            for (size_t j = 0; j < pool.size(); ++j)
                EXPECT_FALSE(kept[j] && pool[j].object != o && pool[j].distance == d);
    }
    EXPECT_GT(decided, 1000);
    EXPECT_GT(undecided, 100);
}

TEST(AutopilotNearest, LeavesNotANumberToTheSortButNotEqualsItNeverHandsOn) {
    const std::vector<NearTrash> pool{{1, Piece(0), false}, {NAN, Piece(1), false}};
    EXPECT_FALSE(Walk(pool, {true, true}, 1, INFINITY).decided);
    // Equal distances among pieces that are not kept, or beyond where the walk stops, are fine.
    const std::vector<NearTrash> ties{{1, Piece(0), false},
                                      {1, Piece(1), false},
                                      {2, Piece(2), false},
                                      {3, Piece(3), false},
                                      {3, Piece(4), false}};
    const Walked run = Walk(ties, {true, false, true, true, true}, 2, INFINITY);
    EXPECT_TRUE(run.decided);
    EXPECT_EQ(run.handed, (std::vector<std::pair<float, Object*>>{{1, Piece(0)}, {2, Piece(2)}}));
}

}  // namespace
