#include "game/ui/panel_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/framework/sa.h"
#include "game/services/ad_script.h"

namespace game {

engine::WorldStatic<engine::Ref<PanelManager>> PanelManager::manager;

void PanelManager::Awake() { manager = this; }

void PanelManager::Start() { InitGameScenePanels(); }

void PanelManager::InitGameScenePanels() {
    if (!manager) return;
    manager->GetAllPanels();
    manager->DisableAll();
    manager->MenuPanel();
}

void PanelManager::GetAllPanels() {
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

void PanelManager::GamePanel() {
    Activate(PanelType::menu, false);
    Activate(PanelType::game, true);
}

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
