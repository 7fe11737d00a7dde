/*
 * Cuts a log on contact with the saw and books it on the ship. OnTriggerEnter raises currentSaw
 * and stores the carried object in logHolder at once, while PopDown shrinks the log over the next
 * frames and then picks the bag from the load. Start counts the log only while counted_ is false,
 * so TakeOverCount has to run before Start to keep it out of the total.
 */
#include "game/boat/saw_obstacle.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/boat/random_trash.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/framework/save_data.h"
#include "game/level/global_settings.h"

#include <limits>
#include <string>

namespace game {
namespace {

constexpr int kSawLayer = 7;

int32_t Capacity() {
    return SA::Data().capacitySaw;
}

}  // namespace

// 2 and 3 logs give bag 0, 4 and 5 give bag 1; an odd log repeats the index of the one before it.
int SawObstacle::BagFor(int32_t logs) { return logs >= 2 ? logs / 2 - 1 : -1; }

void SawObstacle::Start() {
    if (counted_) return;
    counted_ = true;
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalTrash += 1;
}

void SawObstacle::OnTriggerEnter(engine::Collider& other) {
    ShipManager* ships = ShipManager::scr.get();
    if (!ships || !other.gameObject().CompareTag("Player")) return;
    if (ships->currentSaw >= Capacity() || other.gameObject().layer() != kSawLayer) return;
    // The log stays in place while it shrinks; with its collider on, another contact could count
    // and store it twice.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    if (ships->currentSaw < std::numeric_limits<int32_t>::max()) ships->currentSaw += 1;
    engine::Object* parent = gameObject().parentObject();
    // Only the direct parent is looked at. The whole group is stored, yet PopDown scales just this
    // log.
    engine::Object* carried = parent && parent->GetComponent<RandomTrash>() ? parent : &gameObject();
    ships->logHolder.emplace_back(carried);
    StartCoroutine(PopDown(&other.transform()));
}

engine::Task SawObstacle::PopDown(engine::Transform* /*saw*/) {
    float elapsedTime = 0;
    const float waitTime = 0.05f;
    const engine::Vec3 startScale = transform().localScale();
    while (elapsedTime < waitTime) {
        transform().SetLocalScale(
            engine::Lerp(startScale, engine::Vec3(0), engine::Clamp01(elapsedTime / waitTime)));
        elapsedTime += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    transform().SetLocalScale(engine::Vec3(0));
    if (ShipManager* ships = ShipManager::scr.get()) {
        // Reads the load after the shrink, so logs cut in the meantime are included.
        const int bag = BagFor(ships->currentSaw);
        if (bag >= 0 && static_cast<size_t>(bag) < ships->sawBags.size()) {
            // An empty entry is passed over silently; only an index past the end of the list is
            // logged.
            if (engine::Object* b = ships->sawBags[static_cast<size_t>(bag)].get()) b->SetActive(true);
        } else if (bag >= 0) {
            engine::Log::Warning("SawObstacle on \"" + gameObject().Path() + "\": ShipManager.sawBags has " +
                                 std::to_string(ships->sawBags.size()) + " entries, bag " +
                                 std::to_string(bag) + " is not shown");
        }
    }
    co_await engine::NextFrame();
}

CS_TYPE(SawObstacle) {}

}  // namespace game
