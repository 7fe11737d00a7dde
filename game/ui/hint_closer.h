#pragma once
// Lets a tutorial hint close itself: when the level ends (so no hint stays over the win or
// lose panel), after an optional time on screen, and while any of the listed other hints
// shows (so hints never stack). For hints no step of the tutorial chain hides.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

#include <vector>

namespace engine {
class Object;
}

namespace game {

class HintCloser : public engine::Behaviour {
public:
    /// Seconds of game time the hint stays up; 0 keeps it until something else closes it.
    float hideAfterSeconds = 0;
    /// Hints that take precedence: this one hides while any of them is active.
    std::vector<engine::Ref<engine::Object>> yieldTo;

    void OnEnable() { shownFor = 0; }
    void Update();

private:
    float shownFor = 0;
};

/// Shows or hides its own object; for authored events (the connection notice).
class ActiveSwitch : public engine::Behaviour {
public:
    void Show();
    void Hide();
};

}  // namespace game
