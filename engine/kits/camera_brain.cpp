/*
 * Picks one virtual camera per update and carries its pose to this object's transform and Camera.
 * UpdateCamera starts a blend from the present pose when the pick changes, then writes either the
 * target pose or a mix of the two. LateUpdate drives it only in a world without a CameraSystem.
 */
#include "engine/kits/camera_brain.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/kits/scene_systems.h"
#include "engine/render/camera.h"
#include "engine/render/component_list.h"
#include "engine/ui/camera_view.h"

#include <algorithm>
#include <cmath>

namespace engine {

CS_ENUM(BlendStyle, "cut", "easeInOut", "linear");

CS_TYPE(CameraBrain) {
    CS_FIELD(defaultBlend);
    CS_FIELD(blendStyle);
    CS_FIELD(ignoreTimeScale);
    CS_FIELD(keepFieldOfView);
}

namespace {

float Ease(BlendStyle style, float t) {
    t = Clamp01(t);
    // Smoothstep: 0.25 becomes about 0.16, 0.5 stays 0.5.
    if (style == BlendStyle::EaseInOut) return t * t * (3.0f - 2.0f * t);
    return t;
}

}  // namespace

CameraBrain::CameraBrain() { ComponentList<CameraBrain>::Add(this); }

void CameraBrain::Awake() {
    World* w = World::Current();
    if (w && !w->GetSystem<CameraSystem>())
        Log::Warning("CameraBrain on \"" + gameObject().Path() +
                     "\": the world has no CameraSystem; placing the camera in LateUpdate");
}

void CameraBrain::LateUpdate() {
    World* w = World::Current();
    if (!w || w->GetSystem<CameraSystem>()) return;
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The virtual cameras move first, so the brain shows where they are this frame, and the main
    // view is published last, once the camera is placed.
    ComponentList<VirtualCamera>::ForEachActive([dt](VirtualCamera& vc) { vc.Follow(dt); });
    UpdateCamera(dt);
    if (const Camera* cam = Camera::main()) CameraView::SetMain(cam->view());
}

float CameraBrain::blendWeight() const {
    if (!blending_ || duration_ <= 0) return 1;
    return Ease(blendStyle, elapsed_ / duration_);
}

VirtualCamera* CameraBrain::PickLive() {
    VirtualCamera* best = nullptr;
    ComponentList<VirtualCamera>::ForEachActive([&best](VirtualCamera& vc) {
        // The sequence decides equal priorities, so the order of the list doesn't matter: of two
        // cameras at priority 10, the one with sequence 5 beats the one with 3.
        if (!best || vc.priority > best->priority ||
            (vc.priority == best->priority && vc.activationSequence() > best->activationSequence()))
            best = &vc;
    });
    return best;
}

CameraPose CameraBrain::CurrentPose() const {
    CameraPose p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    if (const Camera* cam = GetComponent<Camera>()) p.fieldOfView = cam->fieldOfView;
    return p;
}

void CameraBrain::Apply(const CameraPose& pose) {
    // One bad component drops the whole shake, keeping NaN or infinity out of the transform.
    const bool shaken = std::isfinite(shake.x) && std::isfinite(shake.y) && std::isfinite(shake.z);
    transform().SetPosition(shaken ? pose.position + shake : pose.position);
    transform().SetRotation(pose.rotation);
    if (keepFieldOfView) return;
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

void CameraBrain::UpdateCamera(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    VirtualCamera* best = PickLive();
    VirtualCamera* previous = live_.get();
    // `previous` is also null when the last live camera has been destroyed; this flag still
    // remembers it, so the view blends away instead of cutting.
    const bool hadLive = hadLive_;
    live_ = best;
    hadLive_ = best != nullptr;
    // With no live camera the view stays put, and the next one to appear cuts in.
    if (!best) {
        blending_ = false;
        return;
    }
    if (best != previous) {
        // From wherever the camera stands now, mid-blend included; the first view cuts.
        const float blend = best->blendTime >= 0 ? best->blendTime : defaultBlend;
        duration_ = std::isfinite(blend) ? std::max(blend, 0.0f) : 0.0f;
        blending_ = hadLive && blendStyle != BlendStyle::Cut && duration_ > 0;
        from_ = CurrentPose();
        // Time is not added in the frame a blend starts, so that frame still shows the old pose.
        elapsed_ = 0;
    } else if (blending_) {
        elapsed_ += dt;
    }
    // Read anew each frame, so a blend follows a target that keeps moving.
    CameraPose to = best->pose();
    // Nothing above touched this camera: its lens is as it was.
    if (!(to.fieldOfView > 0)) to.fieldOfView = CurrentPose().fieldOfView;
    // Ends the blend before weighting, so its last frame lands exactly on the target. With a
    // duration of 2, elapsed 1 gives weight 0.5 and elapsed 2 applies the target alone.
    if (blending_ && elapsed_ >= duration_) blending_ = false;
    if (!blending_) return Apply(to);
    const float w = blendWeight();
    CameraPose out;
    out.position = Lerp(from_.position, to.position, w);
    out.rotation = Slerp(from_.rotation, to.rotation, w);
    out.fieldOfView = Lerp(from_.fieldOfView, to.fieldOfView, w);
    Apply(out);
}

}  // namespace engine
