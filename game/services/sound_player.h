#pragma once
// Plays the game's sounds for what gameplay did: reads the game events in its own late step
// and calls the sounds (sounds.h). Off unless the run has audio (the windowed game turns it
// on), so headless runs and rule tests keep no events for it.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

namespace game {

class SoundPlayer : public engine::Behaviour {
public:
    static engine::WorldStatic<engine::Ref<SoundPlayer>> scr;

    /// Turns the sound events on or off for the current world; while on, every scene loaded
    /// gets a player that reads them. Default off.
    static void SetEnabled(bool on);
    static bool Enabled();
    /// The player of the current world, made when missing; null while off.
    static SoundPlayer* Get();

    void Awake();
    void OnDestroy();
    /// Plays the game events written since the last frame's late step.
    void LateUpdate();
};

}  // namespace game
