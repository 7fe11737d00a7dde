#pragma once
// A fixed set of pre-made hidden copies of one template, made at start under this object;
// the wrecks take their logs from the pool created last.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world_static.h"

#include <cstdint>
#include <vector>

namespace engine {
class Object;
class Template;
}  // namespace engine

namespace game {

class ObjectPool : public engine::Behaviour {
public:
    /// The pool created last; set at creation.
    static engine::WorldStatic<engine::Ref<ObjectPool>> SharedInstance;

    /// The copies, in creation order; made at start.
    std::vector<engine::Ref<engine::Object>> pooledObjects;
    /// The template copied; authored.
    const engine::Template* objectToPool = nullptr;
    /// Number of copies made; authored, 0..100000.
    int32_t amountToPool = 0;

    void Awake();
    /// Makes the copies, hidden, under this object.
    void Start();
    /// The first copy not active in the hierarchy, or null when every copy is in use.
    engine::Object* GetPooledObject();
    /// Local scale of the copies as they were made (1 before start).
    engine::Vec3 madeScale() const { return madeScale_; }

private:
    engine::Vec3 madeScale_{1, 1, 1};
};

}  // namespace game
