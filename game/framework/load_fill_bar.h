#pragma once
// The loading screen's bar: opens the "Fill Bar" load operation and fills over about 1.26 s
// once the level scene is ready, then closes it.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"
#include "engine/ui/image.h"
#include "game/framework/settings_data.h"

namespace game {

class LoadFillBar : public engine::Behaviour {
public:
    static engine::WorldStatic<engine::Ref<LoadFillBar>> loadFillBar;
    engine::Ref<engine::Image> fillImage;  ///< Authored: the bar.

    void Awake();
    void Start();
    void LateUpdate();
    void Now();
    void FillFinished();

private:
    LoadingType loadType = LoadingType::directly;
    bool startFill = false;
    float time = 0;
    void FillStep();
};

/// The start-up scene's cover image: shown only with the plain black loading style.
class LoadBlackImage : public engine::Behaviour {
public:
    void Awake() { Init(); }
    void Start() { Init(); }
    void Update();
    void Init();
};

}  // namespace game
