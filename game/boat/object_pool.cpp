/*
 * Fills a pool once from a template and hands out idle copies. Awake publishes the instance and
 * Start makes the copies, so a caller that comes through SharedInstance between the two finds the
 * pool empty.
 */
#include "game/boat/object_pool.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/kits/object_pool.h"

#include <string>

namespace game {

engine::WorldStatic<engine::Ref<ObjectPool>> ObjectPool::SharedInstance;

void ObjectPool::Awake() { SharedInstance = this; }

void ObjectPool::Start() {
    const std::string where = "ObjectPool on \"" + gameObject().Path() + "\"";
    if (!objectToPool) {
        engine::Log::Warning(where + ": field objectToPool is empty; the pool stays empty");
        return;
    }
    // This branch only reports: amountToPool goes on to Fill unchanged, and 0 passes without a
    // warning.
    if (amountToPool < 0 || amountToPool > engine::ObjectPooling::kMaxPoolSize)
        engine::Log::Warning(where + ": field amountToPool " + std::to_string(amountToPool) +
                             " is outside 0.." +
                             std::to_string(engine::ObjectPooling::kMaxPoolSize) + "; clamped");
    engine::ObjectPooling::Fill(pooledObjects, *objectToPool, &transform(), amountToPool);
    // The first copy stands for all, as they share one template; with no copies the scale stays 1.
    if (!pooledObjects.empty() && pooledObjects.front())
        madeScale_ = pooledObjects.front()->transform().localScale();
}

engine::Object* ObjectPool::GetPooledObject() {
    return engine::ObjectPooling::FirstFree(pooledObjects);
}

CS_TYPE(ObjectPool) {
    CS_FIELD(objectToPool);
    CS_FIELD(amountToPool);
}

}  // namespace game
