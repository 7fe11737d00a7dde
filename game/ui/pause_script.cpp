#include "game/ui/pause_script.h"

#include "engine/audio/audio.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/framework/sa.h"
#include "game/level/level_settings.h"
#include "game/ui/panel.h"
#include "game/ui/panel_manager.h"

namespace game {

engine::WorldStatic<engine::Ref<PauseScript>> PauseScript::instance;

CS_TYPE(PauseScript) {
    CS_FIELD(panel);
    CS_FIELD(isPaused);
    r.Method("Pause", &PauseScript::Pause);
    r.Method("Resume", &PauseScript::Resume);
    r.Method("OpenSettings", &PauseScript::OpenSettings);
    r.Method("Quit", &PauseScript::Quit);
}

// Saves through the level while there is one, otherwise straight through SA.
void SaveNow() {
    if (LevelSettings* level = LevelSettings::scr.get())
        level->trashSave();
    else
        SA::Save();
}

void PauseScript::Awake() { instance = this; }

void PauseScript::Start() {
    ShowPanel(false);
    // A page cannot close its tab; a quit there would only freeze the picture.
    if (!engine::Application::canQuit())
        if (engine::Transform* quit = transform().Find("Panel/QuitButton"))
            quit->gameObject().SetActive(false);
}

void PauseScript::OnDestroy() {
    // A newer instance may have registered itself already; that one must stay.
    if (instance.get() == this) instance.Reset();
}

void PauseScript::ShowPanel(bool shown) {
    if (engine::Object* p = panel.get()) p->SetActive(shown);
}

void PauseScript::Update() {
    const engine::InputState& in = engine::Input::State();
    if (in.focusChangedThisFrame && !in.focused) OnFocusLost();
    if (engine::Input::GetKeyDown("escape")) {
        // Back goes one step: from the settings to the pause panel, from there to the game.
        if (inSettings_) {
            // Only hides the settings; the check further down sees them closed and restores the
            // pause panel in the same frame.
            if (PanelManager* panels = PanelManager::manager.get()) panels->DisableAll();
        } else if (isPaused) {
            Resume();
        } else {
            Pause();
        }
    }
    // Back from the settings: the panels of before and the pause panel return.
    if (inSettings_) {
        PanelManager* panels = PanelManager::manager.get();
        bool settingsOpen = false;
        if (panels)
            for (const auto& h : panels->allPanels)
                if (h && h->panelType == PanelType::settings && h->gameObject().activeSelf())
                    settingsOpen = true;
        // Also taken when the panel manager is gone, so the player still gets back to the pause
        // panel.
        if (!settingsOpen) {
            inSettings_ = false;
            // Clears the screen first so that only the recorded panels come back.
            if (panels) panels->DisableAll();
            for (const auto& h : panelsBeforeSettings_)
                if (h) h->gameObject().SetActive(true);
            panelsBeforeSettings_.clear();
            engine::Time::SetTimeScale(0);
            ShowPanel(true);
        }
    }
}

void PauseScript::Pause() {
    // A second call would save the time scale of 0, and Resume would then leave the game frozen.
    if (isPaused) return;
    isPaused = true;
    savedTimeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    engine::Audio::SetPaused(true);
    ShowPanel(true);
}

void PauseScript::Resume() {
    if (!isPaused) return;
    isPaused = false;
    // Drops a pending return from the settings, which would otherwise stop time again in Update.
    inSettings_ = false;
    engine::Time::SetTimeScale(savedTimeScale_);
    engine::Audio::SetPaused(false);
    ShowPanel(false);
}

void PauseScript::OpenSettings() {
    PanelManager* panels = PanelManager::manager.get();
    if (!panels) return;
    panelsBeforeSettings_.clear();
    // Must be recorded before SettingsPanel below deactivates everything.
    for (const auto& h : panels->allPanels)
        if (h && h->gameObject().activeSelf()) panelsBeforeSettings_.push_back(h);
    inSettings_ = true;
    ShowPanel(false);
    // The settings card pops in on game time; it runs while the card is up and stops again
    // when the pause panel returns.
    engine::Time::SetTimeScale(savedTimeScale_);
    panels->SettingsPanel();
}

void PauseScript::Quit() {
    SaveNow();
    if (!engine::Application::canQuit()) {
        // Where the program cannot end, quitting goes back to the level's menu.
        Resume();
        SA::ReloadScene(1);
        return;
    }
    engine::Application::Quit();
}

// Pause does nothing when already paused, but the save still happens.
void PauseScript::OnFocusLost() {
    Pause();
    SaveNow();
}

void PauseScript::Attach(engine::Object& startup) { SA::Hide::AttachPausePanel(startup); }

}  // namespace game
