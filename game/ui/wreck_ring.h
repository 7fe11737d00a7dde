#pragma once
// The health ring over a wreck under the saw: a ring that empties as the saw grinds the wreck
// down, drawn on the coin label's canvas and never catching pointer input. Made on first use,
// hidden when the grinding stops.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Object;
class RectTransform;
}  // namespace engine

namespace game {

class WreckRing : public engine::Behaviour {
public:
    /// Canvas units across the ring.
    static constexpr float kSize = 93;
    /// Metres above the wreck's origin the ring is drawn at.
    static constexpr float kLift = 5;

    /// Shows the ring over the wreck at `wreckWorld`, filled to `health` (0..1).
    void Show(engine::Vec3 wreckWorld, float health);
    void Hide();

    /// True while the ring is on screen.
    bool shown() const;
    /// The ring's fill now (0..1).
    float fill() const;

private:
    engine::RectTransform* Canvas();
    engine::Object* Make(const char* name, engine::Color colour, bool filled);

    engine::Ref<engine::Object> back_, ring_;
};

}  // namespace game
