#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
// World values are derived from the parent chain on demand; the world matrix is kept until
// this placement, the parent or the parent's own world matrix changes.

#include "engine/core/math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : object_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& gameObject() const { return *object_; }

    // Local placement, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring rotation between levels (a lossy value).
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const {
        return glm::inverse(rotation()) * world;
    }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * EulerDegrees(eulerDegrees)); }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const;
    /// Moves this object under `parent` (null: to the scene root). With `worldPositionStays`
    /// the world placement is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    /// Descendant by a "/"-separated path of names, or null.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& other) const;
    Transform& root();

    /// Rises whenever this placement or any parent's changes: physics and rendering compare
    /// it to skip unchanged objects.
    uint64_t WorldVersion() const;

    /// Starts (a list) or stops (null) recording which transforms change: each transform
    /// whose placement, parent or object layer changes is appended once, until the reader
    /// clears the list with TakeChanges. Only one reader at a time (the physics world);
    /// entries of transforms destroyed meanwhile read as null.
    static void SetChangeLog(std::vector<Transform*>* log);
    static std::vector<Transform*>* changeLog() { return changeLog_; }
    /// Empties the change log into `out` (cleared first), ready to record again.
    static void TakeChanges(std::vector<Transform*>& out);
    /// While paused nothing is recorded: the physics world writing back its own results.
    static void PauseChangeLog(bool paused) { logPaused_ = paused; }

    /// A second log like the change log, of placement changes only and never paused, for
    /// one other reader (the render grid): each transform whose placement or parent changes
    /// is appended once until TakeMoves; entries of destroyed transforms read as null.
    static void SetMoveLog(std::vector<Transform*>* log);
    static std::vector<Transform*>* moveLog() { return moveLog_; }
    /// Empties the move log into `out` (cleared first), ready to record again.
    static void TakeMoves(std::vector<Transform*>& out);

private:
    friend class Object;
    static constexpr uint32_t kNotLogged = UINT32_MAX;
    // Stamps from one program-wide counter, so the newest stamp on a chain always rises,
    // also across a re-parent.
    void Touch() {
        version_ = ++lastStamp_;
        Log();
        if (moveLog_ && moveSlot_ == kNotLogged) {
            moveSlot_ = static_cast<uint32_t>(moveLog_->size());
            moveLog_->push_back(this);
        }
    }
    void Log() {
        if (changeLog_ && !logPaused_ && logSlot_ == kNotLogged) {
            logSlot_ = static_cast<uint32_t>(changeLog_->size());
            changeLog_->push_back(this);
        }
    }
    static inline uint64_t lastStamp_ = 0;
    // Ids of computed world matrices, from one program-wide counter: a child compares the id
    // it was built from with its parent's, so no change above it goes unseen.
    static inline uint64_t lastWorldId_ = 0;
    static inline std::vector<Transform*>* changeLog_ = nullptr;
    static inline bool logPaused_ = false;
    static inline std::vector<Transform*>* moveLog_ = nullptr;
    Object* object_;
    uint32_t logSlot_ = kNotLogged;   // index in the change log
    uint32_t moveSlot_ = kNotLogged;  // index in the move log
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
    mutable Mat4 world_{1};
    mutable uint64_t worldId_ = 0;             // 0: not computed yet
    mutable uint64_t worldOfVersion_ = 0;      // version_ it was computed at
    mutable uint64_t worldOfParent_ = 0;       // the parent's worldId_ then, 0 at the root
};

}  // namespace engine
