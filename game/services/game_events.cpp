#include "game/services/game_events.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world_static.h"
#include "engine/render/highlight.h"

#include <utility>

namespace game::GameEvent {
namespace {

engine::WorldStatic<bool> listened{false};
engine::WorldStatic<GameEvents> pending;

template <class E>
void Keep(std::vector<E>& list, E e) {
    if (!listened || list.size() >= kMaxPerList) return;
    list.push_back(std::move(e));
}

}  // namespace

void SetListened(bool on) {
    listened = on;
    if (!on) pending.value() = GameEvents{};
}

bool Listened() { return listened; }

void Collected(engine::Object& item) {
    Keep(pending.value().collected, {engine::Ref<engine::Object>(&item), item.transform().position(),
                                     item.transform().localScale()});
}

void CoinsLanded(engine::Vec3 at, int32_t coins) { Keep(pending.value().coinsLanded, {at, coins}); }

void TruckLeaving(engine::Object& truck) {
    Keep(pending.value().trucksLeaving, {engine::Ref<engine::Object>(&truck)});
}

void ShipChanged() {
    if (listened) ++pending.value().shipChanges;
}

void Won() {
    if (listened) pending.value().won = true;
}

void BoatSpeed(float speed) {
    if (listened) pending.value().boatSpeed = speed;
}

void Grinding(engine::Object& wreck, float health) {
    Keep(pending.value().grinding, {engine::Ref<engine::Object>(&wreck), health});
}
void FullLoad(engine::Highlight& outline, bool full) {
    Keep(pending.value().fullLoads, {engine::Ref<engine::Highlight>(&outline), full});
}

GameEvents Take() { return std::exchange(pending.value(), GameEvents{}); }

}  // namespace game::GameEvent
