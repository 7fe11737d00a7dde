#pragma once
// Scene objects: a name, tag, layer, active flag, a transform, behaviours and children.
// Created, destroyed and looked up through the functions at the end of this header.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Template;

class Object : public Tracked {
public:
    explicit Object(std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer 0..31.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active: only then do its behaviours run.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs enable/disable steps (and first-time creation steps) on every behaviour whose
    /// effective activity changes; deactivation ends the frame tasks they host.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parentObject() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Scene* scene() const;
    /// "/"-joined names from the scene root down to this object.
    std::string Path() const;
    bool destroyQueued() const { return destroyQueued_; }

    // Behaviours, in the order they were added.
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>(), std::make_unique<T>()));
    }
    /// Adds a behaviour of a registered type; null if the type has no factory.
    Behaviour* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend struct WorldInternal;
    Behaviour* AddComponent(const TypeInfo& type, std::unique_ptr<Behaviour> b);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until placed in a loaded scene
    bool destroyQueued_ = false;
    Transform transform_{*this};
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;  // the owning scene, for roots; children ask their root
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

/// `b` as a T, or null. The answer for each pair of exact type and T is looked up once by
/// dynamic_cast and then read from the exact type's record. T may also be an interface beside
/// Behaviour (a pointer handler): a "no" is read from the record like any other, and a "yes"
/// still takes its pointer from dynamic_cast, the cast across the two bases.
template <class T>
T* ComponentAs(Behaviour* b) {
    const auto as = [b] {
        if constexpr (std::is_base_of_v<Behaviour, T>)
            return static_cast<T*>(b);
        else
            return dynamic_cast<T*>(b);
    };
    const TypeInfo& exact = b->type();
    switch (exact.Matches(TypeOf<T>())) {
        case TypeInfo::Match::Yes: return as();
        case TypeInfo::Match::No: return nullptr;
        case TypeInfo::Match::Unknown: break;
    }
    return exact.Remember(TypeOf<T>(), dynamic_cast<T*>(b) != nullptr) ? as() : nullptr;
}

template <class T>
T* Object::GetComponent() const {
    for (auto& b : behaviours_) {
        if (b->destroyQueued_) continue;
        if (T* t = ComponentAs<T>(b.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (auto& b : behaviours_) {
        if (b->destroyQueued_) continue;
        if (T* t = ComponentAs<T>(b.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& c : children_) {
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& c : children_) {
        for (T* t : c->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

inline Transform& Behaviour::transform() const { return object_->transform(); }
inline bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy() && !destroyQueued_;
}

template <class T>
T* Behaviour::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Behaviour::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Behaviour::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

/// A new empty object at the root of the active scene (active, creation steps run).
Object* CreateObject(std::string name);
/// A new object made from a template, placed under `parent` (null: scene root). Its
/// behaviours are created and, if it ends up active, woken at once; start steps run at the
/// start of the next frame. Null (with a logged error) if the template fails to build.
Object* Instantiate(const Template& original, Transform* parent = nullptr);
Object* Instantiate(const Template& original, Vec3 position, Quat rotation,
                    Transform* parent = nullptr);
/// Queues the object (with its children) or a behaviour for destruction at the end of the
/// frame; handles to it read as empty from then on.
void Destroy(Object* object);
void Destroy(Behaviour* behaviour);
/// Destroys after `delay` seconds of game time.
void Destroy(Object* object, float delay);
/// Moves a root object (or the root of its hierarchy) into the scene that survives loads.
void DontDestroyOnLoad(Object* object);
/// First active object with this tag in any loaded scene, or null.
Object* FindWithTag(std::string_view tag);
/// An object by path ("Canvas/Panel") in any loaded scene, active or not, or null.
Object* FindObject(std::string_view path);
/// Every behaviour of type T on active objects of the loaded scenes.
template <class T>
std::vector<T*> FindObjectsOfType();
/// Every behaviour on active objects that `match` accepts, in the order a depth-first walk
/// of the loaded scenes meets them (scene, sibling order, then place on the object).
std::vector<Behaviour*> FindBehaviours(bool (*match)(Behaviour*));
/// The same for a `match` that depends only on the behaviour's exact type: read from the
/// world's lists of behaviours by type rather than by walking the scenes, same order.
std::vector<Behaviour*> FindBehavioursByType(const std::function<bool(Behaviour*)>& match);
/// The same for behaviours that convert to `target`; `converts` answers for a type whose
/// answer is not yet remembered (ComponentAs<T> != null).
std::vector<Behaviour*> FindBehavioursByType(const TypeInfo& target, bool (*converts)(Behaviour*));
/// The behaviours FindBehavioursByType(target, converts) finds, in the world's lists' order
/// (by exact type, each in creation order) instead of walk order, unsorted: for callers whose
/// answer does not hang on the order. Between frames every active object hangs from a loaded
/// scene, so the set is the same.
std::vector<Behaviour*> FindBehavioursByTypeAnyOrder(const TypeInfo& target,
                                                     bool (*converts)(Behaviour*));
/// FindObjectsOfType<T> in the lists' order.
template <class T>
std::vector<T*> FindObjectsOfTypeAnyOrder() {
    std::vector<T*> out;
    for (Behaviour* b : FindBehavioursByTypeAnyOrder(
             TypeOf<T>(), [](Behaviour* x) { return ComponentAs<T>(x) != nullptr; }))
        out.push_back(static_cast<T*>(b));
    return out;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Behaviour* b : FindBehavioursByType(
             TypeOf<T>(), [](Behaviour* x) { return ComponentAs<T>(x) != nullptr; }))
        out.push_back(static_cast<T*>(b));
    return out;
}
template <class T>
T* FindObjectOfType() {
    auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
