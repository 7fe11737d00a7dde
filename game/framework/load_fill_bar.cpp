/*
 * Keeps a load operation open while the bar fills, so LoadScript does not move on before the bar
 * is done. Start opens the operation, and a timer then calls Now, which either finishes at once or
 * lets LateUpdate advance the fill. FillFinished closes the operation. LoadBlackImage applies the
 * loading style and colour to a cover image.
 */
#include "game/framework/load_fill_bar.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/framework/load_script.h"
#include "game/framework/sa.h"

#include <algorithm>

namespace game {

engine::WorldStatic<engine::Ref<LoadFillBar>> LoadFillBar::loadFillBar;

CS_TYPE(LoadFillBar) { CS_FIELD(fillImage); }
CS_TYPE(LoadBlackImage) {}

void LoadFillBar::Awake() {
    loadFillBar = this;
    if (!fillImage) {
        engine::Log::Error("SA: Set fillImage in Load Scene.");
        SetEnabled(false);
        return;
    }
    fillImage->fillAmount = 0;
}

void LoadFillBar::Start() {
    LoadScript::AddLoadOperation(true, "Fill Bar");
    // The handle is tested when the timer fires, because the bar may be gone by then.
    engine::Ref<LoadFillBar> self(this);
    StartCoroutine(SA::Timer(0.1f, [self] {
        if (self) self->Now();
    }));
}

void LoadFillBar::Now() {
    const SettingsData* settings = SA::State().settings;
    if (!settings || settings->loadSettings.loadingStyle == LoadingStyle::black) {
        FillFinished();
        return;
    }
    loadType = settings->loadSettings.loadingType;
    startFill = true;
}

void LoadFillBar::FillStep() {
    time += engine::Time::unscaledDeltaTime();
    // The cubic ramp starts slowly: 0.0625 after 0.5 s, 0.5 after 1 s, and capped at 1 from about
    // 1.26 s.
    const float ramp = std::min(1.0f, std::max(0.0f, 0.5f * time * time * time));
    if (fillImage) fillImage->fillAmount = LoadScript::GetLoadProgress() * ramp;
}

void LoadFillBar::LateUpdate() {
    if (!startFill) return;
    if (loadType == LoadingType::directly) {
        FillStep();
        // The exact comparison works because the ramp is capped at exactly 1 and DirectlyLoad sets
        // the progress to 1.
        if (fillImage && fillImage->fillAmount == 1.0f) {
            FillFinished();
            return;
        }
    }
    // FillStep is not called before the progress reaches 1, so the ramp's time starts from there
    // and the bar stays empty until then.
    if (loadType == LoadingType::async && LoadScript::GetLoadProgress() == 1.0f) {
        FillStep();
        if (fillImage && fillImage->fillAmount == 1.0f) {
            engine::Log::Info("LoadBarFinished()");
            FillFinished();
        }
    }
}

void LoadFillBar::FillFinished() {
    // The enabled state makes the close happen once; a second close would take away an operation
    // that someone else opened.
    if (!enabled()) return;
    LoadScript::AddLoadOperation(false, "Fill Bar");
    SetEnabled(false);
    startFill = false;
}

void LoadBlackImage::Init() {
    if (!SA::State().settings) return;
    engine::Image* img = GetComponent<engine::Image>();
    if (!img) return;
    const auto& s = SA::State().settings->loadSettings;
    img->SetEnabled(s.loadingStyle == LoadingStyle::black);
    img->color = s.loadingColor;
}

// Init does nothing while the settings are null, so this is a last attempt after Awake and Start.
// The component then switches itself off.
void LoadBlackImage::Update() {
    Init();
    SetEnabled(false);
}

}  // namespace game
