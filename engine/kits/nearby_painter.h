#pragma once
// Paints every physics step with the SphereBrush on its object onto each PaintableSurface
// whose box the brush's box touches. Disable the component to stop painting.
//
//   {"type": "NearbyPainter"}

#include "engine/core/behaviour.h"

#include <cstdint>

namespace engine {

class NearbyPainter : public Behaviour {
public:
    void FixedUpdate();

    /// Texels newly painted by the last step, over all surfaces.
    int64_t lastPainted() const { return lastPainted_; }

private:
    int64_t lastPainted_ = 0;
    bool warned_ = false;
};

}  // namespace engine
