#pragma once
// The start-up behaviour: makes its object the permanent start-up object and sets up the
// framework's services.

#include "engine/core/behaviour.h"

namespace game {

class Initialize : public engine::Behaviour {
public:
    void Awake() { Init(); }
    /// The start-up sequence; a second start-up object removes itself.
    void Init();
};

/// Hides its object in release builds (a settings asset marked release), unless --dev.
class DisableOnRelease : public engine::Behaviour {
public:
    void Awake();
};

}  // namespace game
