/*
 * Steps animators, particles and cameras once a frame in a fixed order. CameraSystem can be
 * triggered from two places, its own late step and a hook before the interface layout, and both
 * lead to UpdateCameras.
 */
#include "engine/kits/scene_systems.h"

#include "engine/core/time.h"
#include "engine/kits/animator.h"
#include "engine/kits/camera_brain.h"
#include "engine/kits/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/render/component_list.h"
#include "engine/render/particle_system.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/ui_system.h"

namespace engine {

void AnimationSystem::Animate(float dt) {
    ComponentList<Animator>::ForEachActive([dt](Animator& a) { a.Step(dt); });
    ComponentList<ParticleSystem>::ForEachActive([dt](ParticleSystem& p) { p.Simulate(dt); });
}

void CameraSystem::BeginFrame() {
    UISystem* ui = UISystem::Get();
    // Hooks each new UISystem once; adding the callback every frame would pile up listeners.
    if (!ui || ui == hooked_) return;
    hooked_ = ui;
    // No capture: the callback outlives nothing it could point at.
    ui->beforeLayout.Add([] {
        World* w = World::Current();
        if (CameraSystem* c = w ? w->GetSystem<CameraSystem>() : nullptr) c->UpdateCameras();
    });
}

void CameraSystem::AfterLateUpdate() { UpdateCameras(); }

void CameraSystem::UpdateCameras() {
    const int64_t frame = Time::frameCount();
    // Whichever trigger comes first in a frame does the work; a second run would advance the
    // cameras by dt twice.
    if (frame == doneFrame_) return;
    doneFrame_ = frame;
    const float dt = Time::deltaTime();
    const float realDt = Time::unscaledDeltaTime();
    // Virtual cameras move before the brains update, and the view is published last so that it
    // holds this frame's result.
    ComponentList<VirtualCamera>::ForEachActive([dt](VirtualCamera& vc) { vc.Follow(dt); });
    ComponentList<CameraBrain>::ForEachActive(
        [dt, realDt](CameraBrain& b) { b.UpdateCamera(b.ignoreTimeScale ? realDt : dt); });
    if (const Camera* cam = Camera::main()) CameraView::SetMain(cam->view());
}

void AddSceneSystems(World& world) {
    if (!world.GetSystem<AnimationSystem>()) world.AddSystem<AnimationSystem>();
    if (!world.GetSystem<CameraSystem>()) world.AddSystem<CameraSystem>();
}

}  // namespace engine
