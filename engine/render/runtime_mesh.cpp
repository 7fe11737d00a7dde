/*
 * Counts serials up from 1 atomically, so concurrent callers get different ones.
 */
#include "engine/render/runtime_mesh.h"

#include <atomic>

namespace engine {

uint64_t NextRuntimeSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
