/*
 * Makes one start-up object permanent and then sets up the services, provided the game is in scene
 * 0. DisableOnRelease separately hides its object according to the build type in the settings.
 */
#include "game/framework/initialize.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "game/framework/dev_option.h"
#include "game/framework/sa.h"
#include "game/framework/startup_markers.h"

namespace game {

CS_TYPE(Initialize) {}
CS_TYPE(DisableOnRelease) {}
CS_TYPE(Development) {}
CS_TYPE(OtherSettings) {}
CS_TYPE(SDKScript) {}

void Initialize::Init() {
    if (SA::Init && SA::Init.get() != this) {
        SetEnabled(false);
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
        return;
    }
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Start-up has to begin in scene 0. From another scene this loads scene 0 and returns before
    // registering, so SA::Init stays free.
    if (!scene || scene->buildIndex() != 0) {
        SA::LoadScene(0);
        return;
    }
    SA::Init = this;
    // Detached first, so the object's survival across scenes does not depend on a parent.
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(&gameObject());
    SA::Hide::Initialize();
}

void DisableOnRelease::Awake() {
    // --dev keeps the developer tools in any build, so their widgets stay too.
    if (DevOption::On()) return;
    // Without loaded settings the object stays visible.
    const SettingsData* settings = SA::State().settings;
    if (settings && settings->releaseSettings.buildType == BuildType::release)
        gameObject().SetActive(false);
}

}  // namespace game
