/*
 * Drives the level's progress from two running totals that other code adds to. Each Update reveals
 * the interface once the game is on, refreshes the bar and then tests for the finish, which ends
 * the game through SA a single time. The tutorials and cameras are looked up when needed and may
 * be absent, in which case their steps do nothing.
 */
#include "game/level/global_settings.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/sa.h"
#include "game/level/level_settings.h"
#include "game/level/level_views.h"
#include "game/level/tutorial.h"

#include <limits>
#include <memory>
#include <string>

namespace game {
namespace {

constexpr int32_t kCheatCoins = 10000;   // the B key's gift
constexpr float kEndPanelDelay = 4.0f;   // real seconds from the finish to the win panel
constexpr double kCanalHintTime = 2.0;   // game seconds the canal hint shows
constexpr double kCollectHintDelay = 0.25;

// Accepts null, so callers can pass lookups and optional fields straight in.
void SetShown(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}

engine::Object* TutorialCam() { return LevelViews::Of(&LevelViews::tutorial); }

engine::Object* EndCam() { return LevelViews::Of(&LevelViews::end); }

// Takes a pointer to member so the field is read only once a Tutorial is known to exist; without
// one the result is null.
engine::Object* Hint(engine::Ref<engine::Object> Tutorial::*which) {
    Tutorial* t = Tutorial::scr.get();
    return t ? (t->*which).get() : nullptr;
}

}  // namespace

engine::WorldStatic<engine::Ref<GlobalSettings>> GlobalSettings::scr;

void GlobalSettings::Awake() { scr = this; }

void GlobalSettings::Start() { SetMoneyText(SA::Data().coins); }

void GlobalSettings::Update() {
    if (SA::IsGame() && isOnce) RevealOnGameStart();
    // 0 / 0 is no progress, not a fault.
    if (engine::Image* bar = levelBar.get())
        bar->fillAmount = totalTrash != 0 ? totalClearedTrash / totalTrash : 0.0f;
    // Runs after the bar is set, so the bar is already full in the frame that finishes the level.
    CheckFinish();
    if (engine::Input::GetKeyDown("b")) {
        SA::AddCoins(kCheatCoins);
    }
}

// The camera and hints are looked up again after each wait instead of being kept, since the scene
// can change while the coroutine is suspended.
engine::Task GlobalSettings::CanalCleanTutorial() {
    SetShown(TutorialCam(), true);
    SetShown(Hint(&Tutorial::canalTutorial), true);
    co_await engine::WaitSeconds(kCanalHintTime);
    SetShown(Hint(&Tutorial::canalTutorial), false);
    SetShown(TutorialCam(), false);
    co_await engine::WaitSeconds(kCollectHintDelay);
    SetShown(Hint(&Tutorial::collectTutorial), true);
}

int32_t GlobalSettings::AddCoins(int32_t a, int32_t b) {
    // Summed in 64 bits, where two 32-bit values can't overflow: 2147483647 + 1 is seen as too
    // large and comes back as 2147483647.
    const int64_t sum = int64_t{a} + int64_t{b};
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

void GlobalSettings::SetMoneyText(int32_t coins) {
    if (engine::Text* t = money.get()) t->text = std::to_string(coins);
}

void GlobalSettings::RevealOnGameStart() {
    // Cleared first, so the reveal and the tutorial it may start run once per scene.
    isOnce = false;
    SetShown(levelBarParent.get(), true);
    SetShown(shipChangerButton.get(), true);
    // The button is shown above and taken back only when the level offers one ship type; without a
    // LevelSettings it stays visible.
    const LevelSettings* level = LevelSettings::scr.get();
    if (level && level->shipAmount == LevelSettings::ShipAmount::one)
        SetShown(shipChangerButton.get(), false);

    // The saved level counts from 0: 0 plays the canal tutorial, 1 shows the ship hint, and later
    // levels get neither.
    const int saved = SA::GetLevel();
    if (saved == 1) SetShown(Hint(&Tutorial::shipTutorial), true);
    if (saved == 0) StartCoroutine(CanalCleanTutorial());
}

// The totals must meet exactly: a quotient a rounding step off 1 does not finish the level.
void GlobalSettings::CheckFinish() {
    // A level with no trash counted yet must not finish. Pieces gone in an earlier play are added
    // to both totals by LevelSettings, so 2 gone out of 5 resumes at 0.4.
    if (isGameFinish || totalTrash == 0) return;
    if (totalClearedTrash / totalTrash != 1.0f) return;
    // Set before the end sequence because the ratio stays at 1 in later frames; without it each
    // Update would call EndGame again.
    isGameFinish = true;
    SetShown(shipChangerButton.get(), false);
    SetShown(shipChangerCanvas.get(), false);
    if (const LevelSettings* level = LevelSettings::scr.get())
        SetShown(level->endBoats.get(), true);
    SetShown(EndCam(), true);
    SA::EndGame(true, kEndPanelDelay, false, true);
}

// Run state such as isGameFinish, isOnce and coinsEarned is not listed and starts from its
// initialisers in the class.
CS_TYPE(GlobalSettings) {
    CS_FIELD(totalTrash);
    CS_FIELD(totalClearedTrash);
    CS_FIELD(levelBar);
    CS_FIELD(fullText);
    CS_FIELD(UpgradeCanvas);
    CS_FIELD(UpgradeCanvasPlastic);
    CS_FIELD(shipChangerButton);
    CS_FIELD(shipChangerCanvas);
    CS_FIELD(levelBarParent);
    CS_FIELD(money);
}

}  // namespace game
