/*
 * Turns contact with the magnet into one more piece on board. Both contact callbacks lead to
 * TryPickUp, which checks ship, tag, load and layer, raises currentMagnet in ShipManager and
 * starts SendToMagnet, which moves the piece over the following frames. Start and Clear feed the
 * two level totals in GlobalSettings and skip the count when there is none.
 */
#include "game/boat/metal.h"

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/level/global_settings.h"
#include "game/services/game_events.h"

#include <algorithm>

namespace game {
namespace {

constexpr int kMagnetLayer = 6;
constexpr float kHangDepth = 1.2f;  // below the holder

int32_t Capacity() {
    return SA::Data().capacityMagnet;
}

}  // namespace

// The division is on integers, so the size grows in steps: 5 to 9 give 1, 10 to 14 give 2, and
// from 50 on it stays 10.
float Metal::Spread(int32_t m) {
    if (m < 5) return 0.5f;
    return static_cast<float>(std::min(m / 5, 10));
}

void Metal::Start() {
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalTrash += 1;
}

void Metal::OnTriggerEnter(engine::Collider& other) { TryPickUp(other.gameObject()); }

void Metal::OnCollisionEnter(engine::Collision& collision) {
    if (collision.collider) TryPickUp(collision.gameObject());
}

void Metal::TryPickUp(engine::Object& other) {
    ShipManager* ships = ShipManager::scr.get();
    if (!ships || !other.CompareTag("Player")) return;
    if (ships->currentMagnet >= Capacity() || other.layer() != kMagnetLayer) return;
    // Switched off at pickup so that further contacts during the flight do not count the same
    // piece again.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    ships->currentMagnet += 1;
    GameEvent::Collected(gameObject(), GameEvents::Trash::Metal);
    // Uses the load with this piece already in it, so the increment has to come first.
    const float b = Spread(ships->currentMagnet);
    const engine::Vec3 u = engine::Random::insideUnitSphere();
    // A random point in a ball of radius b / 2 centred 1.2 below the holder: the 7th piece ends
    // within 0.5 of that centre, the 50th within 5.
    const engine::Vec3 endPos = u * 0.5f * b - engine::Vec3(0, kHangDepth, 0);
    StartCoroutine(SendToMagnet(endPos, &other.transform()));
}

engine::Task Metal::SendToMagnet(engine::Vec3 endPos, engine::Transform* /*magnet*/) {
    float elapsedTime = 0;
    const float waitTime = kFlightTime;
    ShipManager* ships = ShipManager::scr.get();
    engine::Object* holder = ships ? ships->metalTrashParent.get() : nullptr;
    if (holder) transform().SetParent(&holder->transform(), true);
    // Read after the reparenting, because endPos is in the holder's space and both ends of the
    // Lerp must share it.
    const engine::Vec3 startPos = transform().localPosition();
    while (elapsedTime < waitTime) {
        transform().SetLocalPosition(engine::Lerp(startPos, endPos, elapsedTime / waitTime));
        elapsedTime += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The loop ends without drawing the full fraction of 1, so the piece is put exactly on endPos
    // here.
    transform().SetLocalPosition(endPos);
    co_await engine::NextFrame();
}

void Metal::Clear() {
    gameObject().SetActive(false);
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalClearedTrash += 1;
}

CS_TYPE(Metal) { r.Method("Clear", &Metal::Clear); }

}  // namespace game
