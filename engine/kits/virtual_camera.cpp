/*
 * Moves a camera's object towards a follow point and works out the pose it shows. Follow changes
 * the transform and pose only reads it, so pose reflects the last move; UpdatePose runs both in
 * that order. Enabling or warping sets a flag that makes the next Follow jump instead of easing.
 */
#include "engine/kits/virtual_camera.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world_static.h"
#include "engine/render/component_list.h"

#include <cmath>
#include <cstring>

namespace engine {

CS_ENUM(FollowSpace, "world", "target");

CS_TYPE(VirtualCamera) {
    CS_FIELD(priority);
    CS_FIELD(follow);
    CS_FIELD(followOffset);
    CS_FIELD(followSpace);
    CS_FIELD(aimOffset);
    CS_FIELD(followDamping);
    CS_FIELD(lookAt);
    CS_FIELD(fieldOfView);
    CS_FIELD(blendTime);
}

namespace {
WorldStatic<uint64_t> gActivations;
}  // namespace

VirtualCamera::VirtualCamera() { ComponentList<VirtualCamera>::Add(this); }

// Numbers come from one counter shared between cameras, so a later activation gets a higher one.
void VirtualCamera::OnEnable() {
    activation_ = ++gActivations.value();
    warped_ = true;
}

Vec3 VirtualCamera::FollowPoint() const {
    const Object* target = follow.get();
    const Transform& t = target->transform();
    // Only followOffset turns with the target; aimOffset stays on the world's axes in both modes.
    if (followSpace == FollowSpace::Target)
        return t.position() + aimOffset + t.rotation() * followOffset;
    return t.position() + aimOffset + followOffset;
}

CameraPose VirtualCamera::UpdatePose(float dt) {
    Follow(dt);
    return pose();
}

void VirtualCamera::Follow(float dt) {
    if (follow) {
        const Vec3 goal = FollowPoint();
        Vec3 next = goal;
        const bool damped = followDamping > 0 && std::isfinite(followDamping) && !warped_;
        // Decay factors multiply, so the step size does not matter: with damping 0.5, two steps of
        // 0.25 s keep 0.135 * 0.135, the same 0.018 as one step of 0.5 s. An unusable dt goes
        // straight to the goal.
        if (damped && std::isfinite(dt) && dt >= 0) {
            // Closes about 98% of the gap in followDamping seconds, whatever the frame rate.
            const float keep = std::exp(-4.0f * dt / followDamping);
            next = goal + (transform().position() - goal) * keep;
        }
        transform().SetPosition(next);
    }
    warped_ = false;
}

namespace {
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
}  // namespace

CameraPose VirtualCamera::pose() const {
    CameraPose p;
    const Transform& t = transform();
    p.position = t.position();
    bool aimed = false;
    if (const Object* target = lookAt.get()) {
        const Vec3 dir = target->transform().position() + aimOffset - p.position;
        // A target at the camera's own position gives no direction, so the object's rotation is
        // used instead.
        if (glm::length(dir) > 1e-5f) {
            // The stored turn is reused only for a bit-identical direction, so even the smallest
            // movement is followed.
            if (!looked_ || !SameBits(dir, lookDir_)) {
                look_ = LookRotation(dir);
                lookDir_ = dir;
                looked_ = true;
            }
            p.rotation = look_;
            aimed = true;
        }
    }
    if (!aimed) p.rotation = t.rotation();
    p.fieldOfView = fieldOfView;
    return p;
}

}  // namespace engine
