#include "game/economy/fov_scaler.h"

#include "engine/core/reflect.h"
#include "engine/kits/camera_brain.h"
#include "engine/render/camera.h"

#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

void FOVScaler::Start() {
    cam = engine::Camera::main();
    if (!isVirtualCamera) FixFOV();
}

void FOVScaler::Update() {
    if (updateInEditor && !isVirtualCamera) FixFOV();
}

void FOVScaler::OnValidate() { Start(); }

float FOVScaler::VerticalFov(float fov, float a, float reference) {
    const float used = a > reference ? reference : a;
    return 2.0f * std::atan(std::tan(fov * kDegToRad / 2.0f) / used) / kDegToRad;
}

void FOVScaler::FixFOV() {
    engine::Camera* c = cam.get();
    if (!c) return;
    // Camera::aspect is never below one pixel over the screen height, so never zero.
    c->fieldOfView = VerticalFov(defaultFOV, c->aspect(), defaultAspect);
    // The camera brain would write the live virtual camera's authored lens over this value
    // every frame; the screen-fitted field of view is the one that must hold.
    if (auto* brain = c->GetComponent<engine::CameraBrain>()) brain->keepFieldOfView = true;
}

CS_TYPE(FOVScaler) {
    CS_FIELD(isVirtualCamera);
    CS_FIELD(updateInEditor);
    CS_FIELD(defaultFOV);
    r.Method("OnValidate", &FOVScaler::OnValidate);
}

}  // namespace game
