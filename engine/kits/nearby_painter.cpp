/*
 * On each physics step, takes the ellipsoid of the SphereBrush on the same object, offers it to
 * the active surfaces and sums the texels they report as newly painted.
 */
#include "engine/kits/nearby_painter.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/paintable_surface.h"
#include "engine/kits/sphere_brush.h"
#include "engine/render/component_list.h"

namespace engine {

CS_TYPE(NearbyPainter) {}

void NearbyPainter::FixedUpdate() {
    // Reset before the early returns, so a step without a usable brush reports 0 and not the
    // previous count.
    lastPainted_ = 0;
    const SphereBrush* brush = GetComponent<SphereBrush>();
    if (!brush) {
        if (!warned_)
            Log::Warning("NearbyPainter on \"" + gameObject().Path() + "\": no SphereBrush");
        warned_ = true;
        return;
    }
    Mat4 toUnit;
    if (!brush->WorldToUnit(toUnit)) return;
    Vec3 lo, hi;
    brush->WorldBounds(lo, hi);
    ComponentList<PaintableSurface>::ForEachActive([&](PaintableSurface& s) {
        Vec3 smin, smax;
        s.WorldBounds(smin, smax);
        // Strict comparisons let boxes that merely touch through.
        if (glm::any(glm::lessThan(smax, lo)) || glm::any(glm::greaterThan(smin, hi))) return;
        lastPainted_ += s.PaintEllipsoid(toUnit, lo, hi);
    });
}

}  // namespace engine
