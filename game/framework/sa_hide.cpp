// The hub's start-up internals: settings, the save record, service set-up and consent.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/core/world_static.h"
#include "engine/platform/native_alert.h"
#include "game/framework/initialize.h"
#include "game/framework/load_script.h"
#include "game/framework/sa.h"
#include "game/framework/save_data_check.h"
#include "game/framework/save_file.h"
#include "game/framework/startup_markers.h"
#include "game/services/ad_script.h"
#include "game/services/event_script.h"

#include <optional>

namespace game {

namespace {
std::optional<std::string>& SavePathSlot() {
    static engine::WorldStatic<std::optional<std::string>> path;
    return path.value();
}
// The built-in defaults, used when no settings asset is authored.
std::unique_ptr<SettingsData>& DefaultSettings() {
    static engine::WorldStatic<std::unique_ptr<SettingsData>> s;
    return s.value();
}
}  // namespace

const std::string& SA::Hide::savePath() {
    auto& slot = SavePathSlot();
    // Computed once and handed out by reference into the slot. ResetSavePath destroys that string,
    // so callers must not hold the reference across a reset.
    if (!slot) slot = SavePathIn(engine::Application::persistentDataPath());
    return *slot;
}

void SA::Hide::ResetSavePath() { SavePathSlot().reset(); }

void SA::Hide::LoadSettingsData() {
    SettingsData*& settings = State().settings;
    settings = nullptr;
    if (engine::World::Current())
        settings = engine::ResourcesOf::Current().Load<SettingsData>("SettingsData");
    if (settings) return;
    if (!DefaultSettings()) DefaultSettings() = std::make_unique<SettingsData>();
    settings = DefaultSettings().get();
}

void SA::Hide::LoadTextSettings() {
    State().textSettings = State().settings->uiSettings.textStyles;
}

void SA::Hide::LoadSettings() {
    LoadSettingsData();
    LoadTextSettings();
}

void SA::Hide::Load() {
    LoadSettings();
    HubState& s = State();
    s.recordLoaded = true;
    if (!s.settings->loadSettings.loadSaveData) {
        s.record = game::SaveData{};
        return;
    }
    RemoveStaleSaveTemps(savePath());
    // No file gives the default record; a damaged file is moved aside by the reader and the
    // default record comes back; a link the game does not follow is named and left alone.
    s.record = LoadSaveFile(savePath());
    // The file keeps its values until the next save writes the clamped ones.
    for (const std::string& change : ClampToPlayable(s.record))
        engine::Log::Warning("SA: save file " + savePath() + ": " + change);
}

void SA::Hide::SetFrameRate() {
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
}

void SA::Hide::Initialize() {
    Load();
    SetFrameRate();
    game::Initialize* init = Init.get();
    if (!init) return;
    engine::Object& o = init->gameObject();
    // Each creation step runs before the next behaviour is attached.
    o.AddComponent<LoadScript>();
    o.AddComponent<EventScript>();
    o.AddComponent<AdScript>();
    o.AddComponent<Development>();
    o.AddComponent<OtherSettings>();
    o.AddComponent<SDKScript>();
    o.AddComponent<SA>();
    AttachPausePanel(o);
    init->StartCoroutine(Timer(0.25f, [] { LoadScript::AddLoadOperation(false, "Init"); }));
}

void SA::Hide::AttachPausePanel(engine::Object& startup) {
    // The pause panel comes from content; nothing below the interface names it.
    const engine::Template* t = engine::ResourcesOf::Current().LoadTemplate("UI/PausePanel");
    if (!t) {
        engine::Log::Warning("SA: no \"UI/PausePanel\" template; the game has no pause panel");
        return;
    }
    engine::Instantiate(*t, &startup.transform());
}

void SA::Hide::CheckPrivacyPolicy() {
    if (Data().privacyPolicyAccepted) return;
    LoadScript::AddLoadOperation(true, "Privacy Policy");
    ShowPrivacyPolicy();
}

void SA::Hide::ShowPrivacyPolicy() {
    const auto& r = SA::State().settings->releaseSettings;
    engine::NativeAlert alert;
    alert.SetTitle(r.privacyPolicyTitle)
        .SetMessage(r.privacyPolicyDescription)
        .SetPositiveButton("OK",
                           [] {
                               State().record.privacyPolicyAccepted = true;
                               Save();
                               LoadScript::AddLoadOperation(false, "Privacy Policy");
                           })
        .SetNeutralButton(
            "Privacy Policy",
            [] { engine::OpenURL(State().settings->releaseSettings.privacyPolicyURL); })
        .SetOnDismiss([] {
            if (!Data().privacyPolicyAccepted) ShowPrivacyPolicy();
        });
    alert.Show();
}

}  // namespace game
