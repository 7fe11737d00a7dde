#include "game/economy/virtual_cameras.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/kits/virtual_camera.h"
#include "game/boat/character_move.h"
#include "game/level/level_views.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kEaseRate = 2.0f;  // share of the gap closed per second, before the clamp
constexpr float kLeadX = 7.5f;     // sideways lead per unit of the stick's horizontal value
constexpr float kOffsetY = 80.0f;
constexpr float kOffsetZ = -40.0f;
// The look-ahead, metres per unit of stick. The camera sits behind and above the boat, so the
// screen shows about 80 m ahead up-screen but only 45 m down-screen.
constexpr float kLeadRate = 1.5f;  // share of the gap closed per second
constexpr float kLeadSide = 8.0f;
constexpr float kLeadUp = 6.0f;
constexpr float kLeadDown = 16.0f;

}  // namespace

engine::WorldStatic<engine::Ref<VirtualCameras>> VirtualCameras::scr;

void VirtualCameras::Awake() {
    scr = this;
    LevelViews::current = LevelViews{this, playerCam, tutorialCam, endCam};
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
    const float dt = engine::Time::deltaTime();
    cam->followOffset = EaseOffset(cam->followOffset, moveX, dt);
    cam->aimOffset = EaseLead(cam->aimOffset, boat ? boat->moveDir : engine::Vec3(0),
                              boat && boat->isRunning, dt);
}

engine::Vec3 VirtualCameras::EaseOffset(engine::Vec3 o, float moveX, float dt) {
    // At 0.1 s the share is 0.2, so x goes from 0 to 1.5 of 7.5. From 0.5 s on the clamp lands
    // exactly on the target instead of overshooting.
    const float t = std::clamp(kEaseRate * dt, 0.0f, 1.0f);
    const engine::Vec3 g(moveX * kLeadX, kOffsetY, kOffsetZ);
    return o + (g - o) * t;
}

engine::Vec3 VirtualCameras::EaseLead(engine::Vec3 lead, engine::Vec3 moveDir, bool running,
                                      float dt) {
    engine::Vec3 goal(0);
    const float length = glm::length(moveDir);
    if (running && std::isfinite(length) && length > 0) {
        const engine::Vec3 d = moveDir / std::max(length, 1.0f);
        goal = engine::Vec3(d.x * kLeadSide, 0, d.z * (d.z > 0 ? kLeadUp : kLeadDown));
    }
    const float t = dt > 0 ? std::min(kLeadRate * dt, 1.0f) : 0.0f;
    return lead + (goal - lead) * t;
}

CS_TYPE(VirtualCameras) {
    CS_FIELD(playerCam);
    CS_FIELD(sellCam);
    CS_FIELD(endCam);
    CS_FIELD(tutorialCam);
}

}  // namespace game
