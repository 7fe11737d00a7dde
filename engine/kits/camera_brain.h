#pragma once
// Sits on the main camera and places it each frame, after all updates, at the pose of the
// live virtual camera: the highest-priority one enabled on an active object (on a tie, the
// one activated last). When the live camera changes, the view blends from where the camera
// stood to the new one over the blend time.
//
//   {"name": "Main Camera", "tag": "MainCamera",
//    "components": [{"type": "Camera"}, {"type": "CameraBrain", "defaultBlend": 2}]}

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/kits/virtual_camera.h"

namespace engine {

/// How a blend moves from the old view to the new one.
enum class BlendStyle {
    Cut,        ///< "cut": no blend.
    EaseInOut,  ///< "easeInOut": slow at both ends (smoothstep).
    Linear,     ///< "linear".
};

class CameraBrain : public Behaviour {
public:
    CameraBrain();

    /// Seconds of a blend unless the incoming camera sets its own. Default 2.
    float defaultBlend = 2;
    BlendStyle blendStyle = BlendStyle::EaseInOut;
    /// Blend in real time instead of game time. Default false.
    bool ignoreTimeScale = false;
    /// Keep the camera's own field of view: virtual cameras then place the camera but leave
    /// its lens alone (a screen-fitting field of view set on the camera wins). Default false.
    bool keepFieldOfView = false;
    /// World metres the camera is moved off the pose it shows (a screen shake); whoever
    /// shakes sets it each frame and puts it back to zero. Default (0, 0, 0).
    Vec3 shake{0, 0, 0};

    /// The live virtual camera, or null when none is enabled and active.
    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    /// 0..1 through the current blend (eased); 1 when not blending.
    float blendWeight() const;

    /// The highest-priority enabled virtual camera on an active object, or null.
    static VirtualCamera* PickLive();
    /// Chooses the live camera, advances the blend by `dt` seconds and writes the pose to this
    /// object's transform and the field of view to its Camera. The camera system calls it
    /// after LateUpdate (virtual cameras have been moved by then).
    void UpdateCamera(float dt);

    void Awake();
    /// Places the camera itself when the world has no CameraSystem (a warning says so).
    /// NOTE: virtual cameras are then moved once per brain, so keep to one brain.
    void LateUpdate();

private:
    CameraPose CurrentPose() const;
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> live_;
    CameraPose from_;
    float elapsed_ = 0;
    float duration_ = 0;
    bool blending_ = false;
    bool hadLive_ = false;  // a camera was live last frame (it may since be gone)
};

}  // namespace engine
