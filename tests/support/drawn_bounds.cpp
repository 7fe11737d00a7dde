/*
 * Finds the first draw item with vertices that belongs to the object and returns the box around
 * them, or an empty rectangle if there is none.
 */
#include "support/drawn_bounds.h"

#include "engine/core/object.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"

#include <glm/glm.hpp>

namespace testing_support {

engine::Rect DrawnBounds(const engine::Object* o) {
    const engine::UIDrawList& list = engine::UISystem::Get()->drawList();
    for (const engine::UIDrawItem& item : list.items) {
        if (item.object.get() != o || item.vertexCount == 0) continue;
        // Starting inside out lets the first vertex set both corners.
        engine::Vec2 lo(1e9f), hi(-1e9f);
        for (uint32_t i = item.firstVertex; i < item.firstVertex + item.vertexCount; ++i) {
            lo = glm::min(lo, list.vertices[i].position);
            hi = glm::max(hi, list.vertices[i].position);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    return {};
}

}  // namespace testing_support
