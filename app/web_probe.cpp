// What the browser test reads of a running game from the page: the coins, the level and where
// the boat is; and the B key's coin gift, which the test cannot type into a headless tab.
// Only the browser build has these.
#if defined(__EMSCRIPTEN__)
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/boat/character_move.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"

#include <emscripten.h>

namespace {
const game::SaveData* Save() {
    return game::SA::State().recordLoaded ? &game::SA::Data() : nullptr;
}

const engine::Transform* Boat() {
    const game::CharacterMove* move = game::CharacterMove::scr.get();
    return move ? &move->transform() : nullptr;
}
}  // namespace

extern "C" {
/// The coin balance, -1 before a save is loaded.
EMSCRIPTEN_KEEPALIVE int canalsweep_coins() { return Save() ? Save()->coins : -1; }
/// Adds `coins` in memory only, as the B key does: nothing writes them until the game saves.
EMSCRIPTEN_KEEPALIVE int canalsweep_gift_coins(int coins) {
    if (!Save() || coins < 0) return -1;
    game::SA::AddCoins(coins);
    return game::SA::Data().coins;
}
/// The level in play, counted from 1; 0 before a save is loaded.
EMSCRIPTEN_KEEPALIVE int canalsweep_level() { return Save() ? Save()->level + 1 : 0; }
/// The boat's position on the water (x, or z with `axis` 1); 0 where there is no boat.
EMSCRIPTEN_KEEPALIVE double canalsweep_boat(int axis) {
    const engine::Transform* boat = Boat();
    if (!boat) return 0;
    const auto p = boat->position();
    return axis == 1 ? p.z : p.x;
}
}
#endif
