/*
 * Passes gameplay events to several independent readers, each with its own inbox. A reporting call
 * adds its event to the inbox of every reader that is listening at that moment, so a reader has to
 * be switched on before the events it wants. Take hands over one reader's events and leaves the
 * others' inboxes alone.
 */
#include "game/services/game_events.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world_static.h"
#include "engine/render/highlight.h"

#include <array>
#include <utility>

namespace game::GameEvent {
namespace {

struct Inbox {
    bool listened = false;
    GameEvents events;
};
engine::WorldStatic<std::array<Inbox, kEventReaders>> inboxes;

// The enum value is the array index, so it must stay below kEventReaders.
Inbox& InboxOf(EventReader reader) { return inboxes.value()[static_cast<size_t>(reader)]; }

// Runs `add` on the lists of every reader that listens.
template <class F>
void ForListeners(F add) {
    for (Inbox& in : inboxes.value())
        if (in.listened) add(in.events);
}

void Count(int& n) {
    // The same cap as for lists, so a counter stops at kMaxPerList until its reader takes the
    // events.
    if (n < static_cast<int>(kMaxPerList)) ++n;
}

template <class E>
void Keep(std::vector<E>& list, E e) {
    // A full list drops the new event and keeps the earlier ones, which bounds memory when a
    // reader listens but does not take.
    if (list.size() < kMaxPerList) list.push_back(std::move(e));
}

}  // namespace

void SetListened(EventReader reader, bool on) {
    Inbox& in = InboxOf(reader);
    in.listened = on;
    // Without this, a reader that listens again later would receive stale events.
    if (!on) in.events = GameEvents{};
}

bool Listened(EventReader reader) { return InboxOf(reader).listened; }

void Collected(engine::Object& item, GameEvents::Trash trash) {
    ForListeners([&](GameEvents& e) {
        // Position and scale are read at the moment of the report, before the item can move or
        // vanish.
        Keep(e.collected, {engine::Ref<engine::Object>(&item), item.transform().position(),
                           item.transform().localScale(), trash});
    });
}

void Sold(Sounds::Effect sound) {
    ForListeners([&](GameEvents& e) { Keep(e.sold, {sound}); });
}

void CoinsPaid() {
    ForListeners([](GameEvents& e) { Count(e.coinsPaid); });
}

void Upgraded() {
    ForListeners([](GameEvents& e) { Count(e.upgrades); });
}

void WreckBroken() {
    ForListeners([](GameEvents& e) { Count(e.wrecksBroken); });
}

void CoinsLanded(engine::Vec3 at, int32_t coins) {
    ForListeners([&](GameEvents& e) { Keep(e.coinsLanded, {at, coins}); });
}

void TruckLeaving(engine::Object& truck) {
    ForListeners([&](GameEvents& e) { Keep(e.trucksLeaving, {engine::Ref<engine::Object>(&truck)}); });
}

void ShipChanged() {
    ForListeners([](GameEvents& e) { Count(e.shipChanges); });
}

void Won() {
    // A flag rather than a count: several wins before a Take look like one.
    ForListeners([](GameEvents& e) { e.won = true; });
}

void BoatSpeed(float speed) {
    ForListeners([&](GameEvents& e) {
        // Each sample carries its frame time, so a reader taking several at once can tell how long
        // each lasted.
        Keep(e.boatSpeeds, {speed, engine::Time::deltaTime()});
    });
}

void BoatGone() {
    // A speed of -1 lasting 0 seconds marks the end, queued in order behind the earlier samples.
    ForListeners([](GameEvents& e) { Keep(e.boatSpeeds, {-1.0f, 0.0f}); });
}

void Load(int32_t oil, int32_t logs, bool full) {
    ForListeners([&](GameEvents& e) {
        Keep(e.loads, {oil, logs, full, engine::Time::deltaTime()});
    });
}

void Grinding(engine::Object& wreck, float health) {
    ForListeners([&](GameEvents& e) { Keep(e.grinding, {engine::Ref<engine::Object>(&wreck), health}); });
}

void FullLoad(engine::Highlight& outline, bool full) {
    ForListeners([&](GameEvents& e) { Keep(e.fullLoads, {engine::Ref<engine::Highlight>(&outline), full}); });
}

// Empties the inbox but leaves listening as it was; a reader that does not listen gets empty
// events.
GameEvents Take(EventReader reader) { return std::exchange(InboxOf(reader).events, GameEvents{}); }

}  // namespace game::GameEvent
