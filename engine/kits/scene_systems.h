#pragma once
// The systems that drive scene components through the frame: animators and particles in the
// animation step, camera brains after LateUpdate. Windowed and headless runs both add them
// (AddSceneSystems); only drawing (RenderSystem) is left out of headless runs. Without them
// the components step themselves in LateUpdate, a little later in the frame than intended.

#include "engine/core/world.h"

#include <cstdint>

namespace engine {

class UISystem;

/// Steps every enabled Animator, then every enabled ParticleSystem, on active objects, by
/// the frame's game time.
class AnimationSystem : public System {
public:
    void Animate(float dt) override;
};

/// After LateUpdate: moves every active virtual camera to its follow point, lets every
/// camera brain place its camera, then publishes the main camera's view to the interface
/// (CameraView::SetMain). When an interface system exists this runs just before its layout,
/// whichever system was added first, so widgets that track the scene see this frame's view.
class CameraSystem : public System {
public:
    void BeginFrame() override;
    void AfterLateUpdate() override;
    /// Does the work once per frame; later calls in the same frame do nothing.
    void UpdateCameras();

private:
    int64_t doneFrame_ = -1;
    UISystem* hooked_ = nullptr;
};

/// Adds the animation and camera systems to `world` unless it has them.
void AddSceneSystems(World& world);

}  // namespace engine
