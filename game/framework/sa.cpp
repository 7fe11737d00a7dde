/*
 * Keeps one hub state per world and runs the start and end of a game over it. Both flip the
 * running flag, publish a panel request and call listeners, with a win recorded and saved between
 * the rules and the panels. The record's writers change memory only; Save puts the record on disk.
 * Scene reloads empty the start and end lists before loading. The timer, haptics and colour
 * conversions are stand-alone helpers.
 */
#include "game/framework/sa.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "game/framework/fade_script.h"
#include "game/framework/game_prefs.h"
#include "game/framework/initialize.h"
#include "game/framework/save_file.h"
#include "game/services/game_events.h"
#include "game/services/vibration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

namespace game {

engine::WorldStatic<engine::Ref<SA>> SA::instance;
engine::WorldStatic<engine::Ref<Initialize>> SA::Init;
engine::WorldStatic<engine::CallbackList<>> SA::onStart;
engine::WorldStatic<engine::CallbackList<bool>> SA::onEnd;
engine::WorldStatic<engine::CallbackList<>> SA::onStartAsked;
engine::WorldStatic<bool> SA::_isGame;
engine::WorldStatic<HubState> SA::state_;
engine::WorldStatic<SA::PanelRequest> SA::_panelRequest;

CS_TYPE(SA) {}

void SA::Awake() { instance = this; }

const SA::PanelRequest& SA::panelRequest() { return _panelRequest.value(); }

void SA::StartGame(bool openPanel) {
    if (_isGame) return;
    // The flag and the request are set before the listeners run, so a listener that calls
    // StartGame again returns at once and the panels read this start's request.
    _isGame = true;
    _panelRequest = PanelRequest{openPanel, 0};
    onStart->Invoke();  // the rules, then the panels
}

void SA::EndGame(bool win, float delay, bool forceEnd, bool openPanel) {
    // Without forceEnd a second call does nothing, because the first one cleared the flag. A win
    // raises the level after the rules and before the panels, so the rules still see the level
    // just played.
    if (!_isGame && !forceEnd) return;
    _isGame = false;
    onEnd->InvokeBand(0, win);
    if (win) {
        // The level number saturates instead of wrapping past the 32-bit maximum.
        if (Data().level < INT32_MAX) ++Hide::State().record.level;
        GameEvent::Won();
        Save();
    }
    _panelRequest = PanelRequest{openPanel, delay};
    onEnd->InvokeBand(kPanelBand, win);
}

void SA::ReloadScene(int sceneIndex) {
    FadeScript::StartFade(true, [sceneIndex] {
        NextScene();
        LoadScene(sceneIndex);
    });
}

void SA::NextScene() {
    onStart->Clear();
    onEnd->Clear();
}

void SA::LoadScene(int sceneIndex) { engine::SceneManager::LoadScene(sceneIndex); }

const HubState& SA::State() { return state_.value(); }

HubState& SA::Hide::State() { return state_.value(); }

void SA::Save() {
    const HubState& s = State();
    // With no settings loaded the record is still written; only loaded settings with loadSaveData
    // off stop it.
    if (s.settings && !s.settings->loadSettings.loadSaveData) return;
    WriteSaveFile(Hide::savePath(), s.record);
}

namespace {
// Callers add in 64 bits first, so 2147483600 + 100 arrives as 2147483700 and is stored as
// 2147483647 instead of wrapping.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

void SA::AddCoins(std::int32_t amount) {
    std::int32_t& coins = Hide::State().record.coins;
    coins = Saturate(std::int64_t{coins} + amount);
}

void SA::SpendCoins(std::int32_t price) {
    std::int32_t& coins = Hide::State().record.coins;
    coins = Saturate(std::int64_t{coins} - price);
}

void SA::SetLevel(std::int32_t level) { Hide::State().record.level = level; }

void SA::CountLevelStart() {
    std::int32_t& starts = Hide::State().record.levelStarts;
    starts = Saturate(std::int64_t{starts} + 1);
}

void SA::RaiseUpgrade(std::int32_t game::SaveData::*field, std::int32_t step) {
    using D = game::SaveData;
    // level, coins and levelStarts have the same member-pointer type, so the compiler would accept
    // them; this list is what keeps them out.
    static constexpr std::int32_t D::*kUpgrades[] = {
        &D::capacityMagnet, &D::capacityCollect, &D::capacityOil, &D::capacitySaw,
        &D::rangeMagnet,    &D::rangeCollect,    &D::rangeOil,    &D::rangeSaw};
    if (std::find(std::begin(kUpgrades), std::end(kUpgrades), field) == std::end(kUpgrades)) {
        engine::Log::Error("SA: RaiseUpgrade was handed a record field that is no upgrade");
        return;
    }
    std::int32_t& value = Hide::State().record.*field;
    value = Saturate(std::int64_t{value} + step);
}

void SA::SetTrashFlags(BoolList flags) { Hide::State().record.trashes = std::move(flags); }

void SA::SetTrashFlag(int index, bool present) {
    Hide::State().record.trashes.Set(index, present);
}

void SA::ResetRecord() { Hide::State().record = game::SaveData{}; }

int SA::GetLevel() { return Data().level; }

// The parameters are taken by value so that they live in the coroutine's frame across the wait,
// even after the caller's own objects are gone.
engine::Task SA::Timer(float time, std::function<void()> action) {
    co_await engine::WaitRealtime(time);
    if (action) action();
}

void SA::PlayHaptic(HapticTypes haptic) {
    // The player's vibration switch on the settings panel.
    if (!GamePrefs::VibrationOn()) return;
    Vibration::Haptic(haptic);
}

engine::Color SA::HSVToRGB(float h, float s, float v, float alpha) {
    // The usual six-sector conversion; the result is not clamped.
    const float hh = (h - std::floor(h)) * 6.0f;
    // A hue just below 0, such as -1e-9, rounds to exactly 1 once its floor is subtracted, giving
    // hh 6; the remainder brings that back to sector 0.
    const int sector = static_cast<int>(hh) % 6;
    const float f = hh - std::floor(hh);
    // For h 0.5, s 1, v 1: hh is 3, f is 0, p is 0 and q is 1, so case 3 gives (0, 1, 1).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    float r = v, g = t, b = p;
    switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
    }
    if (s == 0) r = g = b = v;
    return {r, g, b, alpha};
}

engine::Color SA::HSVToRGB360(float h, float s, float v, float alpha) {
    engine::Color c = HSVToRGB(h / 360.0f, s / 100.0f, v / 100.0f, 1);
    c.a = alpha / 100.0f;
    return c;
}

std::string SA::GetHierachyPath(const engine::Transform& t) { return t.gameObject().Path(); }

}  // namespace game
