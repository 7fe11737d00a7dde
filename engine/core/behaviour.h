#pragma once
// The base of every component on a scene object. Deliberately tiny: a behaviour defines the
// frame steps it needs as plain public methods (Awake, OnEnable, Start, FixedUpdate, Update,
// LateUpdate, OnDisable, OnDestroy, OnApplicationQuit, OnTriggerEnter/Stay/Exit(Collider&),
// OnCollisionEnter(Collision&)); TypeOf<T>() finds them at compile time, so the frame loop
// only ever calls behaviours that define a step.

#include "engine/core/handle.h"
#include "engine/core/task.h"
#include "engine/core/type_info.h"

#include <string>
#include <string_view>

namespace engine {

class Object;
class Transform;
struct WorldInternal;

class Behaviour : public Tracked {
public:
    ~Behaviour() override;

    Object& gameObject() const { return *object_; }
    inline Transform& transform() const;  // defined in object.h, like the look-ups below
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    /// Runs OnEnable/OnDisable when the effective state changes.
    void SetEnabled(bool on);
    /// Enabled and on an object active in the hierarchy.
    inline bool isActiveAndEnabled() const;
    /// Destroy was called; it goes at the end of the frame.
    bool destroyQueued() const { return destroyQueued_; }

    /// Starts a frame task hosted by this behaviour: its first step runs at once. The task
    /// ends when this behaviour's object is deactivated or destroyed.
    TaskId StartCoroutine(Task task);
    void StopCoroutine(TaskId id);
    void StopAllCoroutines();

    /// Calls the registered method `method` after `delay` seconds of game time.
    void Invoke(std::string_view method, float delay);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    /// Shorthands for gameObject().GetComponent<T>() and friends.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class Object;
    friend class World;
    friend struct WorldInternal;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t order_ = 0;  // creation sequence: the stable order of every step
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyQueued_ = false;
    bool listed_ = false;  // in the step lists of the steps its type defines
};

/// The TypeInfo of T, with the steps T defines filled in. Registration (CS_TYPE) adds the
/// name, factory, fields and methods to this same record.
template <class T>
TypeInfo& TypeOf();

}  // namespace engine

#include "engine/core/behaviour_detail.h"
// The inline members that read the object.
#include "engine/core/object.h"
