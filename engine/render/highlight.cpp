/*
 * Finds the outline for a mesh by walking from its own object up through the parents, so a nearer
 * highlight wins over a farther one.
 */
#include "engine/render/highlight.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/render/component_list.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

CS_TYPE(Highlight) {
    CS_FIELD(outlineColor);
    CS_FIELD(outlineWidth);
    CS_FIELD(includeChildren);
}

Highlight::Highlight() { ComponentList<Highlight>::Add(this); }

const Highlight* Highlight::For(const MeshRenderer& renderer) {
    const Object* own = &renderer.gameObject();
    for (const Object* o = own; o; o = o->parentObject()) {
        for (const auto& b : o->behaviours()) {
            const Highlight* h = ComponentAs<Highlight>(b.get());
            if (!h || h->destroyQueued() || !h->isActiveAndEnabled()) continue;
            // One with includeChildren off does not end the search from a child; the walk carries
            // on upwards.
            if (o == own || h->includeChildren) return h;
        }
    }
    return nullptr;
}

}  // namespace engine
