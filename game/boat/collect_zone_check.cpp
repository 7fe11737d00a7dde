/*
 * Moves plastic that enters the zone onto the deck and counts it against the saved capacity. The
 * trigger handler reparents the item, starts its flight coroutine and raises the shared
 * ShipManager count. The coroutine turns that count into a slot and moves the item towards it
 * frame by frame.
 */
#include "game/boat/collect_zone_check.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/boat/collectable_thrash.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/services/game_events.h"

#include <algorithm>
#include <cstdint>

namespace game {
namespace {

constexpr int kPlasticLayer = 8;
constexpr float kPlaceSpacing = 1.75f;  // across a row
constexpr float kRowSpacing = 2.0f;     // along the deck

int32_t Capacity() {
    return SA::Data().capacityCollect;
}

int32_t Range() {
    return SA::Data().rangeCollect;
}

}  // namespace

engine::Vec3 CollectZoneCheck::SlotPosition(int32_t n, int32_t range) {
    // A saved range below -2 would make rows of no place: treat it as one place per row.
    const int64_t count = std::max<int64_t>(int64_t{range} + 3, 1);
    const int64_t place = int64_t{n} % count;
    const int64_t row = int64_t{n} / count;
    // The side follows n, not place, so rows of odd length mirror each other: with range 0, n = 1
    // lands at x = 1.75, z = 0 and n = 4 at x = -1.75, z = 2.
    const float side = (n % 2 != 0) ? 1.0f : -1.0f;
    const float across = static_cast<float>((place + 1) / 2) * kPlaceSpacing;
    return {side * across, 0, static_cast<float>(row) * kRowSpacing};
}

void CollectZoneCheck::OnTriggerEnter(engine::Collider& other) {
    engine::Object& item = other.gameObject();
    ShipManager* ships = ShipManager::scr.get();
    if (!ships || !item.GetComponent<CollectableThrash>()) return;
    if (item.layer() != kPlasticLayer || ships->currentCollect >= Capacity()) return;
    engine::Object* holder = ships->trashParent.get();
    if (!holder) return;
    // Reparented before the flight starts, because the coroutine takes its start point in the
    // holder's local space.
    item.transform().SetParent(&holder->transform(), true);
    StartCoroutine(CollectTrash(&item.transform()));
    item.SetTag("Player");
    ships->currentCollect += 1;
    GameEvent::Collected(item, GameEvents::Trash::Plastic);
}

engine::Task CollectZoneCheck::CollectTrash(engine::Transform* trash) {
    // The item may be destroyed between frames; the handle shows that after each wait, where the
    // raw pointer would dangle.
    engine::Ref<engine::Object> item(&trash->gameObject());
    float elapsedTime = 0;
    const float waitTime = kFlightTime;
    const engine::Vec3 startPos = trash->localPosition();
    ShipManager* ships = ShipManager::scr.get();
    const int32_t n = ships ? ships->currentCollect : 0;
    // Fixed before the first wait, so later pickups or upgrades don't redirect an item in flight.
    const engine::Vec3 endPos = SlotPosition(n, Range());
    while (elapsedTime < waitTime) {
        if (!item) co_return;
        item->transform().SetLocalPosition(engine::Lerp(startPos, endPos, elapsedTime / waitTime));
        elapsedTime += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (!item) co_return;
    if (auto* c = item->GetComponent<engine::Collider>()) c->SetTrigger(true);
}

CS_TYPE(CollectZoneCheck) {}

}  // namespace game
