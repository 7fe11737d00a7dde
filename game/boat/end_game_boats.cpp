/*
 * Polls the shared finish flag and, once it is set, hands the boat's navigation agent one random
 * end spot from the level settings.
 */
#include "game/boat/end_game_boats.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/kits/nav_agent.h"
#include "game/level/global_settings.h"
#include "game/level/level_settings.h"

#include <string>

namespace game {

void EndGameBoats::Update() {
    const GlobalSettings* g = GlobalSettings::scr.get();
    if (isOnce && g && g->isGameFinish) StartMove();
}

void EndGameBoats::StartMove() {
    // Cleared before any check, so a try that finds no spots or no agent isn't repeated by Update
    // every frame, and the warning doesn't flood the log.
    isOnce = false;
    const LevelSettings* level = LevelSettings::scr.get();
    const auto* spots = level ? &level->endSpots : nullptr;
    if (!spots || spots->empty()) {
        engine::Log::Warning(gameObject().Path() +
                             ": LevelSettings.endSpots is empty; the end boat stays");
        return;
    }
    const int count = static_cast<int>(spots->size());
    const int index = engine::Random::Range(0, count);
    if (index < 0 || index >= count) return;
    engine::Object* spot = (*spots)[static_cast<size_t>(index)].get();
    auto* agent = GetComponent<engine::NavAgent>();
    // A listed spot can be an empty handle; no destination is set then, and nothing is logged.
    if (!spot || !agent) return;
    agent->SetDestination(spot->transform().position());
}

CS_TYPE(EndGameBoats) { r.Method("StartMove", &EndGameBoats::StartMove); }

}  // namespace game
