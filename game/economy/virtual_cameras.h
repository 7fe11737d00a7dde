#pragma once
// The level's four views as virtual cameras on scene objects; other code switches views by
// showing and hiding these objects. Eases the player view's follow offset every frame so the
// camera leads the boat sideways along the joystick's last horizontal value, and eases its aim
// ahead of the boat while it is driven, so the player sees where the boat is going.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world_static.h"

namespace engine {
class Object;
class VirtualCamera;
}  // namespace engine

namespace game {

class VirtualCameras : public engine::Behaviour {
public:
    /// The views of the current level scene; set at creation.
    static engine::WorldStatic<engine::Ref<VirtualCameras>> scr;

    /// The player view: follows the boat from an eased follow offset.
    engine::Ref<engine::Object> playerCam;
    /// The sell view, shown while the boat stands at a sell station.
    engine::Ref<engine::Object> sellCam;
    /// The end-of-level view; once shown it stays.
    engine::Ref<engine::Object> endCam;
    /// The view of the first level's canal tutorial.
    engine::Ref<engine::Object> tutorialCam;

    /// Stores itself in `scr` and takes the virtual camera on `playerCam`.
    void Awake();
    /// Eases the player view's follow offset towards its target.
    void Update();

    /// The offset `o` eased for a frame of `dt` seconds towards (moveX × 7.5, 80, −40):
    /// o + (g − o) × clamp(2·dt, 0, 1).
    static engine::Vec3 EaseOffset(engine::Vec3 o, float moveX, float dt);
    /// The look-ahead `lead` (world metres from the boat to the point the view centres on)
    /// eased for a frame of `dt` seconds towards the point ahead along `moveDir` (its length
    /// capped at 1; further down-screen, where the tilted view shows least), or back to the
    /// boat while it is not driven.
    static engine::Vec3 EaseLead(engine::Vec3 lead, engine::Vec3 moveDir, bool running, float dt);

private:
    engine::Ref<engine::VirtualCamera> pCam;
};

}  // namespace game
