/*
 * Sets its position afresh from the target each late update, so no smoothing or drift builds up.
 */
#include "game/boat/camera_follow.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace game {

void CameraFollow::LateUpdate() {
    engine::Object* t = target.get();
    if (!t) return;
    transform().SetPosition(t->transform().position() + offset);
}

CS_TYPE(CameraFollow) {
    CS_FIELD(offset);
    CS_FIELD(target);
}

}  // namespace game
