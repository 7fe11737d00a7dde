#include "game/ui/panel_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/task.h"
#include "game/framework/sa.h"
#include "game/services/ad_script.h"

namespace game {

engine::WorldStatic<engine::Ref<PanelManager>> PanelManager::manager;

void PanelManager::Awake() {
    manager = this;
    // From its creation, as the hub reached the current manager: the panels' band runs
    // after every rule and, at the end, after the result is saved.
    engine::Ref<PanelManager> self(this);
    startListener_ = SA::onStart->Add(
        [self] {
            if (PanelManager* m = self.get()) m->OnGameStart();
        },
        SA::kPanelBand);
    endListener_ = SA::onEnd->Add(
        [self](bool win) {
            if (PanelManager* m = self.get()) m->OnGameEnd(win);
        },
        SA::kPanelBand);
    askListener_ = SA::onStartAsked->Add([self] {
        if (PanelManager* m = self.get(); m && manager.get() == m) m->StartGame();
    });
}

void PanelManager::Start() { InitGameScenePanels(); }

void PanelManager::OnDestroy() {
    if (startListener_ != 0) SA::onStart->Remove(startListener_);
    if (endListener_ != 0) SA::onEnd->Remove(endListener_);
    if (askListener_ != 0) SA::onStartAsked->Remove(askListener_);
    startListener_ = endListener_ = askListener_ = 0;
}

namespace {
// The panel manager current when the panel shows, which may belong to a newer scene.
void ShowEndPanel(bool win) {
    PanelManager* m = PanelManager::manager.get();
    if (!m) return;
    if (win)
        m->WinPanel();
    else
        m->LosePanel();
}

engine::Task EndDelay(bool win, float delay) {
    co_await engine::WaitRealtime(delay);
    ShowEndPanel(win);
}
}  // namespace

// Only the current manager answers: a manager of a scene on its way out stays still.
void PanelManager::OnGameStart() {
    if (PanelManager::manager.get() != this || !SA::panelRequest().open) return;
    Activate(PanelType::menu, false);
    Activate(PanelType::game, true);
}

void PanelManager::OnGameEnd(bool win) {
    const SA::PanelRequest& asked = SA::panelRequest();
    if (PanelManager::manager.get() != this || !asked.open) return;
    if (asked.delay == 0) return ShowEndPanel(win);
    // The hub hosts the delay: it outlives the level scene.
    SA* hub = SA::instance.get();
    if (!hub) {
        engine::Log::Warning("SA: no hub behaviour to host the end delay; showing the panel now");
        return ShowEndPanel(win);
    }
    hub->StartCoroutine(EndDelay(win, asked.delay));
}

void PanelManager::InitGameScenePanels() {
    // Works on the registered manager, which is the last one to have run Awake and may not be this
    // object.
    if (!manager) return;
    manager->GetAllPanels();
    manager->DisableAll();
    manager->MenuPanel();
}

void PanelManager::GetAllPanels() {
    // Climbs to the top-most ancestor so that panels outside this object's own branch are found.
    engine::Object* root = &gameObject();
    while (root->parentObject()) root = root->parentObject();
    std::vector<engine::Ref<PanelTypeHolder>> found;
    for (PanelTypeHolder* h : root->GetComponentsInChildren<PanelTypeHolder>(true))
        found.emplace_back(h);
    allPanels = std::move(found);
}

void PanelManager::DisableAll() {
    // A copy: a disable step may gather the panels anew.
    const auto panels = allPanels;
    for (const auto& holder : panels)
        if (holder) holder->gameObject().SetActive(false);
}

void PanelManager::Activate(PanelType type, bool activate) {
    for (const auto& holder : allPanels) {
        // Skips handles whose panel is gone, so a dead entry does not hide a live panel of the
        // same type.
        if (!holder || holder->panelType != type) continue;
        holder->gameObject().SetActive(activate);
        return;
    }
    engine::Log::Warning("SA: Panel not found: " + PanelTypeName(type));
}

void PanelManager::MenuPanel() {
    DisableAll();
    Activate(PanelType::menu, true);
    Activate(PanelType::level, true);
    Activate(PanelType::coins, true);
}

// Level and coins are left alone, so they stay visible from the menu into play.
void PanelManager::GamePanel() {
    Activate(PanelType::menu, false);
    Activate(PanelType::game, true);
}

// The coins panel is not touched and stays up over the end screen.
void PanelManager::WinPanel() {
    Activate(PanelType::game, false);
    Activate(PanelType::level, false);
    Activate(PanelType::win, true);
}

void PanelManager::LosePanel() {
    Activate(PanelType::game, false);
    Activate(PanelType::level, false);
    Activate(PanelType::lose, true);
}

// Does not remember what was showing; a caller that wants the panels back must record them first.
void PanelManager::SettingsPanel() {
    DisableAll();
    Activate(PanelType::settings, true);
}

void PanelManager::DevPanel() {
    DisableAll();
    Activate(PanelType::dev, true);
}

// Only from the menu: a press during the end delay or on the win panel would otherwise start
// the finished level again (a second start logged and saved).
void PanelManager::StartGame() {
    if (!InMenu()) return;
    SA::StartGame(true);
}

bool PanelManager::InMenu() const {
    for (const auto& holder : allPanels)
        if (holder && holder->panelType == PanelType::menu) return holder->gameObject().activeSelf();
    return true;  // a scene without a menu starts at the first press
}

void PanelManager::NextScene() {
    SA::SetIsGame(false);
    SA::ReloadScene(1);
}

void PanelManager::ReloadScene(const std::string&) {
    if (!AdScript::adsActive) return NextScene();
    // Replaces whatever was registered: one reload per interstitial.
    AdScript::afterInter->Clear();
    // The callback can outlive this manager, so it holds a handle and checks it instead of
    // capturing the bare pointer.
    engine::Ref<PanelManager> self(this);
    AdScript::afterInter->Add([self](bool win) {
        if (self) self->ReloadScene(win);
    });
}

void PanelManager::ReloadScene(bool) { NextScene(); }

CS_TYPE(PanelManager) {
    CS_FIELD(allPanels);
    r.Method("DisableAll", &PanelManager::DisableAll);
    r.Method("MenuPanel", &PanelManager::MenuPanel);
    r.Method("GamePanel", &PanelManager::GamePanel);
    r.Method("WinPanel", &PanelManager::WinPanel);
    r.Method("LosePanel", &PanelManager::LosePanel);
    r.Method("SettingsPanel", &PanelManager::SettingsPanel);
    r.Method("DevPanel", &PanelManager::DevPanel);
    r.Method("StartGame", &PanelManager::StartGame);
    r.Method("NextScene", &PanelManager::NextScene);
    r.Method("ReloadScene",
             static_cast<void (PanelManager::*)(const std::string&)>(&PanelManager::ReloadScene));
}

}  // namespace game
