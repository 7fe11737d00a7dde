/*
 * Works out how the screen compares with the 720 x 1280 reference when an instance wakes, and
 * keeps the factors in world statics that outlast the instance. Until a screen size is known they
 * stay at 1.
 */
#include "game/ui/settings_script.h"

#include "engine/core/reflect.h"
#include "engine/ui/screen.h"

namespace game {

engine::WorldStatic<engine::Ref<SettingsScript>> SettingsScript::instance;
engine::WorldStatic<float> SettingsScript::sens{0.01f};
engine::WorldStatic<float> SettingsScript::mulX{1.0f};
engine::WorldStatic<float> SettingsScript::mulY{1.0f};
engine::WorldStatic<bool> SettingsScript::once{false};

CS_TYPE(SettingsScript) {
    CS_FIELD(exampleInt);
    CS_FIELD(exampleFloat);
    CS_FIELD(exampleString);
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
    // Set only after the size check, so a call made without a screen leaves the work to a later
    // one.
    once = true;
    // A 1440 x 2560 screen gives 0.5 for both factors.
    mulX = 720.0f / static_cast<float>(w);
    mulY = 1280.0f / static_cast<float>(h);
}

void SettingsScript::AddValues() {
    values.clear();
    values.emplace("exampleInt", exampleInt);
    values.emplace("exampleFloat", exampleFloat);
    values.emplace("exampleString", exampleString);
}

}  // namespace game
