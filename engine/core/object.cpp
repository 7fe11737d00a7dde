/*
 * Implements the object tree and the transforms on it. Parents and scenes own their objects
 * through lists of unique_ptr, while raw pointers lead back up to the parent or, for a root, the
 * scene. SetActive and SetParent first settle the flags of the whole subtree through WI::Propagate
 * and only then run steps, so a step never sees a half-updated tree. World positions, rotations
 * and scales are worked out on request by climbing the parents, and the world matrix is cached.
 * Structural edits bump one shared counter, by which a result derived from the tree can be
 * recognised as stale.
 */
#include "engine/core/object.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/log.h"
#include "engine/core/world_state.h"

#include <algorithm>

namespace engine {

using WI = WorldInternal;

namespace {
// One edit may bump this several times, as Propagate does for each object it visits, so compare
// values only for being different.
uint64_t gHierarchyVersion = 0;
}  // namespace

uint64_t HierarchyVersion() { return gHierarchyVersion; }
void HierarchyChanged() { ++gHierarchyVersion; }

Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() {
    // Children first, then behaviours: behaviour destructors may still look at the object.
    children_.clear();
    behaviours_.clear();
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer " + std::to_string(layer) + " of \"" + Path() +
                     "\" is outside 0..31; using 0");
        layer = 0;
    }
    if (layer == layer_) return;
    layer_ = layer;
    transform_.Log();
}

// Null for a tree that has not been placed in a scene, since only the root's scene_ is read.
Scene* Object::scene() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

std::string Object::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Objects not placed in a scene yet (being built) only keep the flag.
    if (!scene() && !parent_) return;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene() != nullptr;
    std::vector<Object*> changed;
    WI::Propagate(this, parentActive, changed);
    // Empty when the parent is inactive: the own flag has flipped, but the effective state has
    // not, so no step is due.
    if (changed.empty()) return;
    if (active)
        WI::Activate(changed);
    else
        WI::Deactivate(changed);
}

Behaviour* Object::AddComponent(const TypeInfo& type) {
    if (!type.create || type.isAsset) return nullptr;
    std::unique_ptr<Behaviour> b(static_cast<Behaviour*>(type.create()));
    return AddComponent(type, std::move(b));
}

Behaviour* Object::AddComponent(const TypeInfo& type, std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    // Both links must be set before RegisterBehaviour, which reads the type and, through Relist,
    // the object's activity.
    raw->object_ = this;
    raw->type_ = &type;
    behaviours_.push_back(std::move(b));
    HierarchyChanged();
    WI::RegisterBehaviour(raw);
    // On an active object, Awake and OnEnable run before this returns. Behaviours already awake
    // and enabled are passed over by their flags.
    if (activeInHierarchy_) WI::Activate({this});
    return raw;
}

// ---- Transform ----

Transform::~Transform() {
    // The logs hold raw pointers. The slot is nulled rather than erased, because erasing would
    // shift the slots that other transforms remember; readers therefore have to skip nulls.
    if (logSlot_ != kNotLogged && changeLog_ && logSlot_ < changeLog_->size())
        (*changeLog_)[logSlot_] = nullptr;
    if (moveSlot_ != kNotLogged && moveLog_ && moveSlot_ < moveLog_->size())
        (*moveLog_)[moveSlot_] = nullptr;
}

// Transforms waiting in the old log are marked as not logged, or their stale slot numbers would be
// taken for places in the new one.
void Transform::SetMoveLog(std::vector<Transform*>* log) {
    if (moveLog_) {
        for (Transform* t : *moveLog_)
            if (t) t->moveSlot_ = kNotLogged;
        moveLog_->clear();
    }
    moveLog_ = log;
}

// Swapping hands over the entries and leaves the caller's emptied buffer as the new log. A
// transform destroyed after this no longer nulls its entry in `out`, so use the list before
// anything is destroyed.
void Transform::TakeMoves(std::vector<Transform*>& out) {
    out.clear();
    if (!moveLog_) return;
    out.swap(*moveLog_);
    for (Transform* t : out)
        if (t) t->moveSlot_ = kNotLogged;
}

void Transform::SetChangeLog(std::vector<Transform*>* log) {
    if (changeLog_) {
        for (Transform* t : *changeLog_)
            if (t) t->logSlot_ = kNotLogged;
        changeLog_->clear();
    }
    changeLog_ = log;
}

// Works like TakeMoves, on the change log and its own slot numbers.
void Transform::TakeChanges(std::vector<Transform*>& out) {
    out.clear();
    if (!changeLog_) return;
    out.swap(*changeLog_);
    for (Transform* t : out)
        if (t) t->logSlot_ = kNotLogged;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quat q) {
    // Normalised because products of quaternions drift from unit length, and mat4_cast gives a
    // pure rotation only for a unit one.
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

Transform* Transform::parent() const {
    return object_->parent_ ? &object_->parent_->transform_ : nullptr;
}

const Mat4& Transform::localToWorldMatrix() const {
    const Transform* p = parent();
    // Refreshes the whole chain above first; the parent's worldId_ is current only after this
    // call, so the next line must follow it.
    const Mat4* above = p ? &p->localToWorldMatrix() : nullptr;
    const uint64_t aboveId = p ? p->worldId_ : 0;
    // The cache holds while neither the own version nor the parent's matrix id has changed. If a
    // child was built on parent id 7 and the parent has since been rebuilt as 12, the child
    // rebuilds too.
    if (worldId_ != 0 && worldOfVersion_ == version_ && worldOfParent_ == aboveId) return world_;
    const Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1), localScale_);
    world_ = above ? *above * local : local;
    worldId_ = ++lastWorldId_;
    worldOfVersion_ = version_;
    worldOfParent_ = aboveId;
    return world_;
}
// Inverted anew on each call, and needs a non-zero scale on every axis up to the root.
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplied axis by axis without regard to rotation, so under a rotated parent with uneven scale
// it is only an approximation.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1));
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1));
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::LookAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - position(), up)); }

int Transform::childCount() const { return static_cast<int>(object_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &object_->children_[static_cast<size_t>(index)]->transform_;
}

// An empty path gives this transform. At each level the first child of that name is taken, without
// backtracking: "A/B" is null if the first A has no B, even if a second A has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : t->object_->children_) {
            if (c->name_ == part) {
                next = &c->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

namespace {
// Needs an object with a parent or a scene; callers check this first. The casts are there because
// the public accessors are read-only.
std::vector<std::unique_ptr<Object>>& OwnerList(Object* o) {
    if (o->parentObject()) return const_cast<std::vector<std::unique_ptr<Object>>&>(
        o->parentObject()->children());
    return const_cast<std::vector<std::unique_ptr<Object>>&>(o->scene()->roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
    if (!object_->parent_ && !object_->scene_) return 0;
    auto& list = OwnerList(object_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!object_->parent_ && !object_->scene_) return;
    auto& list = OwnerList(object_);
    const int from = GetSiblingIndex();
    // The index is the final position, counted after removal: in A B C D, moving A to 2 gives B C
    // A D, and 99 is clamped to 3.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    HierarchyChanged();
    auto item = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(item));
}

// A transform counts as a child of itself, which also lets SetParent refuse to put an object under
// itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent()) t = t->parent();
    return *t;
}

uint64_t Transform::WorldVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent()) v = std::max(v, t->version_);
    return v;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Object* self = object_;
    Object* np = newParent ? newParent->object_ : nullptr;
    if (np == self->parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("cannot parent \"" + self->Path() + "\" under its own child");
        return;
    }
    // The world pose has to be read before the links change, since all three calls climb through
    // parent_.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    Scene* targetScene = np ? np->scene() : self->scene();
    if (!targetScene && !np) targetScene = World::Current() ? World::Current()->activeScene() : nullptr;

    // Take ownership out of the old list (a parent, a scene, or nowhere yet).
    std::unique_ptr<Object> owned;
    if (self->parent_ || self->scene_) {
        auto& list = OwnerList(self);
        auto it = std::find_if(list.begin(), list.end(),
                               [self](auto& p) { return p.get() == self; });
        // Ownership is moved out first, so erasing the list entry doesn't delete the object.
        owned = std::move(*it);
        list.erase(it);
    } else {
        // A detached object is owned by whoever built it; only placed objects move.
        Log::Error("SetParent on an object that is not in a scene: \"" + self->Path() + "\"");
        return;
    }
    HierarchyChanged();
    self->parent_ = np;
    self->scene_ = np ? nullptr : targetScene;
    if (np)
        np->children_.push_back(std::move(owned));
    else if (targetScene)
        targetScene->roots_.push_back(std::move(owned));

    if (worldPositionStays) {
        // These setters convert through parent(), so they must run after parent_ points to the new
        // parent.
        SetPosition(wp);
        SetRotation(wr);
        const Vec3 ps = np ? np->transform_.lossyScale() : Vec3(1);
        // Divides the parent's scale out: a world scale of 6 under a parent of 2 becomes 3. An
        // axis where the parent is 0 keeps the world value.
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Needed even if the local values were kept, because the new parent changes the world pose.
    Touch();

    const bool parentActive = np ? np->activeInHierarchy_ : self->scene_ != nullptr;
    std::vector<Object*> changed;
    WI::Propagate(self, parentActive, changed);
    if (changed.empty()) return;
    // Entries all changed in the same direction, as a subtree follows its top, so the first one
    // speaks for the rest.
    if (changed.front()->activeInHierarchy_)
        WI::Activate(changed);
    else
        WI::Deactivate(changed);
}

}  // namespace engine
