#include "game/ui/settings_script.h"

#include "engine/core/reflect.h"
#include "engine/ui/screen.h"

namespace game {

engine::Ref<SettingsScript> SettingsScript::instance;
float SettingsScript::sens = 0.01f;
float SettingsScript::mulX = 1;
float SettingsScript::mulY = 1;
bool SettingsScript::once = false;

CS_TYPE(SettingsScript) {
    r.Field("exampleInt", &SettingsScript::exampleInt);
    r.Field("exampleFloat", &SettingsScript::exampleFloat);
    r.Field("exampleString", &SettingsScript::exampleString);
}

void SettingsScript::Awake() {
    instance = this;
    SetSensivity();
}

void SettingsScript::SetSensivity() {
    if (once) return;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Without a screen the factors would divide by zero; they wait for one.
    if (w <= 0 || h <= 0) return;
    once = true;
    mulX = 720.0f / static_cast<float>(w);
    mulY = 1280.0f / static_cast<float>(h);
}

void SettingsScript::AddValues() {
    values.clear();
    values.emplace("exampleInt", exampleInt);
    values.emplace("exampleFloat", exampleFloat);
    values.emplace("exampleString", exampleString);
}

void SettingsScript::ResetStatics() {
    instance.Reset();
    sens = 0.01f;
    mulX = mulY = 1;
    once = false;
}

}  // namespace game
