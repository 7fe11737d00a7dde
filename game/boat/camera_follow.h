#pragma once
// Keeps its own object at a fixed world offset from a target after all updates of a frame.
// Its rotation is left alone.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class CameraFollow : public engine::Behaviour {
public:
    /// World-space offset from the target; authored. Default zero.
    engine::Vec3 offset{0, 0, 0};
    /// The object whose transform is followed; authored. Empty: nothing moves.
    engine::Ref<engine::Object> target;

    void LateUpdate();
};

}  // namespace game
