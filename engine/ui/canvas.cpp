/*
 * Registers a canvas with the UISystem while it is enabled and supplies its stacking sequence and
 * pixel scale. Awake and OnEnable ask for the system through Ensure, whereas OnDisable uses Get
 * and does nothing when there is none. The scale comes from a scaler found by walking up the
 * parents, a search repeated only when the hierarchy version moves.
 */
#include "engine/ui/canvas.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world_static.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

#include <cmath>

namespace engine {

CS_ENUM(CanvasRenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera");

CS_TYPE(Canvas) {
    CS_FIELD(renderMode);
    CS_FIELD(sortingOrder);
    CS_FIELD(worldCamera);
    CS_FIELD(planeDistance);
}

namespace {
WorldStatic<uint64_t> gNextSequence{1};
}  // namespace

Canvas::Canvas() : sequence_(gNextSequence.value()++) {}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so this object's own canvas does not count, and does not test whether
    // a canvas found above is enabled.
    for (const Object* o = gameObject().parentObject(); o; o = o->parentObject())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (const uint64_t version = HierarchyVersion(); !scaleKnown_ || scaleSeen_ != version) {
        // A nested canvas scales by its root's scaler.
        const Canvas* source = this;
        if (!isRootCanvas()) {
            for (const Object* o = gameObject().parentObject(); o; o = o->parentObject())
                if (const Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) {
                    source = c;
                    break;
                }
        }
        scaler_ = source->GetComponent<CanvasScaler>();
        scaleSeen_ = version;
        scaleKnown_ = true;
    }
    // Only the choice of scaler is cached. Its enabled state, its fields and the screen size are
    // read on each call, so changing them needs no hierarchy change to take effect.
    const CanvasScaler* scaler = scaler_;
    if (!scaler || !scaler->enabled()) return 1;
    const float s = scaler->ComputeScaleFactor(
        {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    return std::isfinite(s) && s > 0 ? s : 1;
}

void Canvas::Awake() { UISystem::Ensure(); }

void Canvas::OnEnable() {
    if (UISystem* s = UISystem::Ensure()) s->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UISystem* s = UISystem::Get()) s->RemoveCanvas(this);
}

}  // namespace engine
