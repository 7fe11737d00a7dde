#pragma once
// The cleared share of the level beside its progress bar: "37%", read from the bar's fill
// after all updates, so it always says what the bar shows.
//
//   {"type": "ProgressShare", "bar": "Hud/TopBar/LevelBarParent/Fill"}

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class ProgressShare : public engine::Behaviour {
public:
    /// The progress bar's fill image; authored.
    engine::Ref<engine::Image> bar;

    /// Writes the share into this object's text when it changed.
    void LateUpdate();

    /// "0%" to "100%" for a fill of 0..1 (clamped; not a number reads as 0).
    static int Percent(float fill);

private:
    int shown_ = -1;
};

}  // namespace game
