#pragma once
// Turns its object around the world up axis at a steady speed; used by sample scenes.

#include "engine/core/behaviour.h"

namespace engine {

class Spinner : public Behaviour {
public:
    float degreesPerSecond = 90;  ///< Positive turns clockwise seen from above.
    void Update();
};

}  // namespace engine
