#include "game/economy/virtual_cameras.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/kits/virtual_camera.h"
#include "game/boat/character_move.h"

#include <algorithm>

namespace game {
namespace {

constexpr float kEaseRate = 2.0f;  // share of the gap closed per second, before the clamp
constexpr float kLeadX = 7.5f;     // sideways lead per unit of the stick's horizontal value
constexpr float kOffsetY = 80.0f;
constexpr float kOffsetZ = -40.0f;

}  // namespace

engine::WorldStatic<engine::Ref<VirtualCameras>> VirtualCameras::scr;

void VirtualCameras::Awake() {
    scr = this;
    if (engine::Object* cam = playerCam.get()) pCam = cam->GetComponent<engine::VirtualCamera>();
    if (!pCam)
        engine::Log::Warning(gameObject().Path() +
                             ": VirtualCameras.playerCam has no VirtualCamera; its offset is "
                             "not eased");
}

void VirtualCameras::Update() {
    engine::VirtualCamera* cam = pCam.get();
    if (!cam) return;
    const CharacterMove* boat = CharacterMove::scr.get();
    const float moveX = boat ? boat->moveDir.x : 0.0f;
    cam->followOffset = EaseOffset(cam->followOffset, moveX, engine::Time::deltaTime());
}

engine::Vec3 VirtualCameras::EaseOffset(engine::Vec3 o, float moveX, float dt) {
    const float t = std::clamp(kEaseRate * dt, 0.0f, 1.0f);
    const engine::Vec3 g(moveX * kLeadX, kOffsetY, kOffsetZ);
    return o + (g - o) * t;
}

CS_TYPE(VirtualCameras) {
    CS_FIELD(playerCam);
    CS_FIELD(sellCam);
    CS_FIELD(endCam);
    CS_FIELD(tutorialCam);
}

}  // namespace game
