#pragma once
// Holds the main camera's horizontal field of view on screens narrower than 9:16, so a tall
// phone sees as much of the canal's width as the reference screen; wider screens keep the
// reference vertical field.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Camera;
}

namespace game {

class FOVScaler : public engine::Behaviour {
public:
    /// When set, the behaviour does nothing. Default false.
    bool isVirtualCamera = false;
    /// When set, the field of view is recomputed every frame. Default false.
    bool updateInEditor = false;
    /// Horizontal field of view to hold, degrees. Default 35.98339 (60° vertical at 9:16).
    float defaultFOV = 35.98339f;

    /// Takes the main camera and, unless isVirtualCamera, fixes its field of view.
    void Start();
    /// Fixes the field of view when updateInEditor is set and isVirtualCamera is not.
    void Update();
    /// The same as Start after authored values change.
    void OnValidate();

    /// Vertical field of view in degrees for screen aspect `a` (width / height), holding the
    /// horizontal `fov` of the reference aspect `reference`: 2·atan(tan(fov/2) / min(a, ref)).
    static float VerticalFov(float fov, float a, float reference);

    /// The reference aspect, 9:16 portrait.
    static constexpr float kDefaultAspect = 0.5625f;

private:
    void FixFOV();

    engine::Ref<engine::Camera> cam;
    float defaultAspect = kDefaultAspect;
};

}  // namespace game
