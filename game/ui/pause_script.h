#pragma once
// Pausing, as a phone game does: Escape (the desktop form of the back button) opens the pause
// panel with resume, settings and quit; losing focus or being minimised pauses at once (time
// scale 0, sound stopped) and writes the save, and the pause panel waits on return. Lives on
// the root of the "UI/PausePanel" template, which the start-up object keeps for the run.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"

#include <vector>

namespace engine {
class Object;
}

namespace game {

class PanelTypeHolder;

class PauseScript : public engine::Behaviour {
public:
    /// The one of the run; set at creation.
    static engine::WorldStatic<engine::Ref<PauseScript>> instance;

    /// The panel shown while paused (a child of this object). Authored.
    engine::Ref<engine::Object> panel;
    /// True while the game is paused (panel shown, or the settings opened from it).
    bool isPaused = false;

    void Awake();
    void Start();
    /// Escape and focus changes.
    void Update();
    void OnDestroy();

    /// Stops game time and sound and shows the panel; nothing if already paused.
    void Pause();
    /// Hides the panel, restores time and sound.
    void Resume();
    /// Opens the level's settings panel; the pause panel comes back when it is closed.
    void OpenSettings();
    /// Writes the save and quits the program; where it cannot quit (a browser), goes back to
    /// the level's menu. The quit button is hidden there.
    void Quit();
    /// Focus lost: pause and write the save.
    void OnFocusLost();

    /// Makes the pause panel on the start-up object (SA::Hide::AttachPausePanel).
    static void Attach(engine::Object& startup);

private:
    void ShowPanel(bool shown);
    float savedTimeScale_ = 1;
    bool inSettings_ = false;
    std::vector<engine::Ref<PanelTypeHolder>> panelsBeforeSettings_;
};

/// Writes the save record, with the level's trash flags when a level is loaded.
void SaveNow();

}  // namespace game
