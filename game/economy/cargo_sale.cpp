/*
 * Shared steps of a sale: stations ask whether the boat has stopped, pace their launches with
 * LaunchPause, and run one flight coroutine per piece. Fly only moves the piece; payment follows
 * once it returns, either in DeliverGarbage or in the station's own coroutine. Coins go to the
 * save record first, and the label and the level's tally follow from there.
 */
#include "game/economy/cargo_sale.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "game/boat/character_move.h"
#include "game/boat/curve_manager.h"
#include "game/boat/ship_kinds.h"
#include "game/boat/trash_counter.h"
#include "game/economy/truck_manager.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"
#include "game/services/game_events.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game::CargoSale {

float LaunchPause(int32_t n) {
    // The guard avoids dividing by zero. q is whole, so n = 5 gives 1 and a 0.02 s pause, while n
    // = 6 gives 0 and the shorter one.
    const int32_t q = n > 0 ? 5 / n : 0;
    return q > 0 ? std::min(static_cast<float>(q), 0.02f) : 0.01f;
}

bool BoatStopped() {
    const CharacterMove* boat = CharacterMove::scr.get();
    return !boat || !boat->isRunning;
}

void CheckSellPoint(const engine::Behaviour& station, const char* type,
                    const engine::Object* sellPoint) {
    if (sellPoint) return;
    engine::Log::Warning(station.gameObject().Path() + ": " + type +
                         ".sellPoint is missing; cargo lands at the station");
}

void PayCoins(int32_t amount) {
    SA::AddCoins(amount);
    GameEvent::CoinsPaid();
    if (GlobalSettings* g = GlobalSettings::scr.get()) {
        // Read after SA::AddCoins so that the label shows the new total.
        g->SetMoneyText(SA::Data().coins);
        g->coinsEarned = GlobalSettings::AddCoins(g->coinsEarned, amount);
    }
}

void AddCleared(float amount) {
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalClearedTrash += amount;
}

void CountRemaining() {
    for (TrashCounter* counter : engine::FindObjectsOfType<TrashCounter>()) counter->GetRemaining();
}

engine::Task Fly(engine::Object* bagObject, engine::Vec3 station, engine::Object* sellPoint,
                 engine::Vec3* startOut) {
    // The piece may be destroyed between frames, so it is looked up through this reference after
    // every wait.
    const engine::Ref<engine::Object> bag = bagObject;
    // A null bag ends the flight at once and leaves `startOut` unwritten. Otherwise `startOut`
    // must stay valid until the coroutine has written it.
    if (!bagObject) co_return;
    float elapsedTime = 0;
    const float waitTime = kFlightTime;
    const engine::Vec3 startPos = bagObject->transform().position();
    *startOut = startPos;
    // Without a landing point the cargo comes down by the station (the station reports it).
    const engine::Vec3 endPos = sellPoint ? sellPoint->transform().position() : station;
    // The arc bends over the midpoint between start and station, not between start and landing
    // point.
    const engine::Vec3 midPos = (startPos + station) * 0.5f + engine::Vec3(0, 1, 0) * kArcHeight;
    while (elapsedTime < waitTime) {
        if (engine::Object* b = bag.get())
            b->transform().SetPosition(
                CurveManager::Curve(startPos, midPos, endPos, elapsedTime / waitTime));
        // Time runs on even if the piece is gone, so the caller's payment is not held up. With
        // 0.06 s frames the piece is placed at 0, 0.4 and 0.8 of the curve, and the flight ends at
        // 0.18 s.
        elapsedTime += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

engine::Task DeliverGarbage(const ShipKind& kind, engine::Object* bag, engine::Vec3 station,
                            engine::Object* sellPoint, engine::Vec3* startOut) {
    constexpr int32_t kCoins = 10;
    constexpr float kFill = 5;  // garbage truck load per piece, of 100
    const engine::Ref<engine::Object> piece = bag;
    co_await Fly(bag, station, sellPoint, startOut);
    PayCoins(kCoins);
    // Payment does not depend on the piece still existing; only this event needs its position.
    if (engine::Object* b = piece.get()) GameEvent::CoinsLanded(b->transform().position(), kCoins);
    AddCleared(1);
    const int truck = TruckIndex(kind);
    // The clamp makes a full load exactly 100, which MetalSell compares for equality: 98 + 5
    // becomes 100.
    if (TruckManager* trucks = TruckManager::scr.get())
        trucks->SetBlendFill(truck, std::clamp(trucks->BlendFill(truck) + kFill, 0.0f, 100.0f));
}

}  // namespace game::CargoSale
