/*
 * Adds yaw each frame in proportion to frame time, whatever the frame rate.
 */
#include "engine/kits/spinner.h"

#include "engine/core/reflect.h"
#include "engine/core/time.h"

namespace engine {

CS_TYPE(Spinner) { CS_FIELD(degreesPerSecond); }

void Spinner::Update() { transform().Rotate(Vec3(0, degreesPerSecond * Time::deltaTime(), 0)); }

}  // namespace engine
