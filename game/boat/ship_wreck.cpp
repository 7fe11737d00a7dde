#include "game/boat/ship_wreck.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/curve_manager.h"
#include "game/boat/object_pool.h"
#include "game/boat/saw_obstacle.h"
#include "game/boat/ship_manager.h"
#include "game/level/global_settings.h"
#include "game/services/game_events.h"

namespace game {
namespace {

constexpr int kSawLayer = 7;
constexpr float kGrind = 0.2f;     // health per physics step of contact
constexpr float kThrow = 5.0f;     // metres around the wreck
constexpr float kArcHeight = 2.0f;

bool OnBoard(const engine::Object& log) {
    const ShipManager* ships = ShipManager::scr.get();
    return ships && ships->HoldsLog(&log);
}

}  // namespace

void ShipWreck::Start() {
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalTrash += startHealth / 10;
}

void ShipWreck::OnTriggerStay(engine::Collider& other) {
    if (broken_ || !other.gameObject().CompareTag("Player") || other.gameObject().layer() != kSawLayer)
        return;
    currentHealth -= kGrind;
    GameEvent::Grinding(gameObject(), startHealth > 0 ? currentHealth / startHealth : 0.0f);
    if (currentHealth < 0) Break();
}

void ShipWreck::Update() {
    // A wreck whose logs are all sold is gone for good: hidden, the level's trash list saves
    // it as cleared, and a restart does not stand it up again. One with logs still about
    // stays, so a restart gives its wood back rather than losing it.
    if (!broken_ || throwing_ > 0) return;
    for (const engine::Ref<engine::Object>& log : thrown_)
        if (log && log->activeSelf()) return;
    gameObject().SetActive(false);
}

void ShipWreck::Break() {
    broken_ = true;
    GameEvent::WreckBroken();
    // The behaviour stays enabled so the log flights keep running.
    for (auto* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>()) r->SetEnabled(false);
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    // The wreck's share stood for the logs it would throw; from now on the logs thrown count
    // instead, however many the pool has. NOTE: a share that is not whole (startHealth not
    // a multiple of 10) may not come off exactly in single precision.
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalTrash -= startHealth / 10;
    for (int i = 0; i < kLogs; ++i) StartCoroutine(SpawnWood());
}

engine::Task ShipWreck::SpawnWood() {
    ++throwing_;
    float elapsedTime = 0;
    const float waitTime = 0.25f;
    ObjectPool* pool = ObjectPool::SharedInstance.get();
    engine::Object* free = pool ? pool->GetPooledObject() : nullptr;
    if (!free) {
        if (!warnedPool_)
            engine::Log::Warning("ShipWreck on \"" + gameObject().Path() +
                                 "\": the object pool has no free log; fewer logs fly out");
        warnedPool_ = true;
        --throwing_;
        co_return;
    }
    const engine::Ref<engine::Object> wood = free;
    thrown_.push_back(wood);
    // A copy cut and sold before comes back at the size it was made: left at scale 0 it
    // would lie in the canal with no area, and nothing could ever cut it.
    free->transform().SetLocalScale(pool->madeScale());
    // Each log thrown is one more to sell, fresh copy or one shown before: the wreck counts
    // it, in the same frame as its own share left the total, so the progress bar stands.
    if (auto* log = free->GetComponent<SawObstacle>()) log->TakeOverCount();
    if (GlobalSettings* g = GlobalSettings::scr.get()) g->totalTrash += 1;
    free->SetActive(true);
    const engine::Vec3 startPos = transform().position();
    const engine::Vec3 u = engine::Random::insideUnitSphere();
    const engine::Vec3 endPos{startPos.x + kThrow * u.x, logHeight, startPos.z + kThrow * u.z};
    const engine::Vec3 middlePos = (startPos + endPos) * 0.5f + engine::Vec3(0, kArcHeight, 0);
    while (elapsedTime < waitTime) {
        if (engine::Object* w = wood.get())
            w->transform().SetPosition(
                CurveManager::Curve(startPos, middlePos, endPos, elapsedTime / waitTime));
        elapsedTime += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    if (engine::Object* w = wood.get()) {
        w->transform().SetPosition(endPos);
        // A log the saw cut on its way is on board already; its collider back on would leave
        // an invisible log in the canal that nothing can take.
        auto* c = w->GetComponent<engine::Collider>();
        if (c && !OnBoard(*w)) c->SetEnabled(true);
    }
    --throwing_;
    co_await engine::NextFrame();
}

CS_TYPE(ShipWreck) {
    CS_FIELD(startHealth);
    CS_FIELD(currentHealth);
    CS_FIELD(logHeight);
}

}  // namespace game
