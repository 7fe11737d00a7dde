#pragma once
// A view the camera brain can show: a pose (kept at a follow offset from a target, or where
// its object stands), a look direction and a field of view. Among the virtual cameras that
// are enabled on active objects, the brain shows the one with the highest priority; on a tie,
// the one activated last. Showing and hiding views is done by activating their objects.
//
//   {"name": "PlayerCam", "rotation": [60, 0, 0],
//    "components": [{"type": "VirtualCamera", "priority": 10, "follow": "Boat",
//                    "followOffset": [0, 80, -40], "fieldOfView": 60}]}

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

#include <cstdint>

namespace engine {

class Object;

/// The axes a follow offset is measured along.
enum class FollowSpace {
    World,   ///< "world": the world's axes (the target's turns do not swing the camera).
    Target,  ///< "target": the follow target's own axes.
};

/// A camera pose, as virtual cameras produce it and the brain blends it.
struct CameraPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  ///< Vertical, degrees.
};

class VirtualCamera : public Behaviour {
public:
    VirtualCamera();

    /// Higher wins. Default 10.
    int priority = 10;
    /// Object to keep the camera at `followOffset` from; empty: the camera stays where its
    /// object is.
    Ref<Object> follow;
    /// Metres from the follow target to the camera, along `followSpace`. Read every frame, so
    /// game code may ease it. Default (0, 0, -10).
    Vec3 followOffset{0, 0, -10};
    FollowSpace followSpace = FollowSpace::World;
    /// World metres added to where the follow and look-at targets stand: the point the view
    /// centres on, e.g. ahead of a moving target. Read every frame. Default (0, 0, 0).
    Vec3 aimOffset{0, 0, 0};
    /// Seconds for the camera to close most of the gap to its follow point; 0 = rigid.
    float followDamping = 0;
    /// Object to aim at; empty: the camera looks along its object's forward (its authored
    /// rotation).
    Ref<Object> lookAt;
    /// Vertical field of view in degrees; 0 or less leaves the main camera's own value.
    float fieldOfView = 60;
    /// Seconds of the blend when this camera goes live; below 0 uses the brain's default.
    float blendTime = -1;

    /// Moves this camera's object to its follow point (damped over `dt` seconds) and returns
    /// the pose it shows.
    CameraPose UpdatePose(float dt);
    /// The same move without working out the pose: the camera system moves every camera
    /// after all updates, and the brain asks only the live one for its pose.
    void Follow(float dt);
    /// The pose it shows now, without moving.
    CameraPose pose() const;
    /// Rises each time the camera becomes enabled and active: the tie-break of priority.
    uint64_t activationSequence() const { return activation_; }

    /// Teleports to the follow point on the next update, without damping.
    void OnTargetObjectWarped() { warped_ = true; }

    void OnEnable();

private:
    Vec3 FollowPoint() const;

    uint64_t activation_ = 0;
    bool warped_ = true;
    // The last look-at turn with the exact direction it came from: a view that stands still
    // asks for the same one every frame.
    mutable Vec3 lookDir_{0, 0, 0};
    mutable Quat look_{1, 0, 0, 0};
    mutable bool looked_ = false;
};

}  // namespace engine
