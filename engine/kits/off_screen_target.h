#pragma once
// Marks an object for the off-screen indicator: while this component is enabled on an
// active object, the indicator shows an arrow at the screen edge towards it when it is off
// screen, and a box around it when it is on screen.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <vector>

namespace engine {

class OffScreenTarget : public Behaviour {
public:
    Color targetColor;               ///< Tint of its arrow and box; default white.
    bool needBoxIndicator = true;    ///< Show a box while on screen.
    bool needArrowIndicator = true;  ///< Show an arrow while off screen.

    void OnEnable();
    void OnDisable();

    /// Enabled targets on active objects, in the order they were enabled.
    static std::vector<OffScreenTarget*> Active();
};

}  // namespace engine
