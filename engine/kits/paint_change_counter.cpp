/*
 * Passes on the painted share of the surface on the same object, looking the surface up at each
 * call.
 */
#include "engine/kits/paint_change_counter.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/paintable_surface.h"

namespace engine {

CS_TYPE(PaintChangeCounter) {}

float PaintChangeCounter::ratio() const {
    const PaintableSurface* s = GetComponent<PaintableSurface>();
    return s ? s->paintedRatio() : 0.0f;
}

}  // namespace engine
