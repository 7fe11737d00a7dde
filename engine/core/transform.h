#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
// World values are derived from the parent chain on demand.

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : object_(&owner) {}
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

    Mat4 localToWorldMatrix() const;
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

private:
    friend class Object;
    // Stamps from one program-wide counter, so the newest stamp on a chain always rises,
    // also across a re-parent.
    void Touch() { version_ = ++lastStamp_; }
    static inline uint64_t lastStamp_ = 0;
    Object* object_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
};

}  // namespace engine
