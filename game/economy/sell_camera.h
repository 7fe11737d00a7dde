#pragma once
// On a sell station's trigger volume: switches to the sell view while the stopped boat is
// inside, and back when the next collider leaves.

#include "engine/core/behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class SellCamera : public engine::Behaviour {
public:
    /// The stopped boat (tag "Player") inside shows VirtualCameras::scr->sellCam.
    void OnTriggerStay(engine::Collider& other);
    /// Any collider leaving hides the sell view if this station showed it.
    void OnTriggerExit(engine::Collider& other);

    /// The sell view is on by this station's doing (tests).
    bool IsInside() const { return isInside; }

private:
    bool isInside = false;
};

}  // namespace game
