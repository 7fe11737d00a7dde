/*
 * Holds no on/off state of its own: the stored player setting is the only truth. A click writes
 * the opposite value, has the settings applied, then redraws track and knob from what was stored.
 */
#include "game/ui/settings_toggle.h"

#include "engine/core/reflect.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/framework/game_prefs.h"

namespace game {

CS_TYPE(SettingsToggle) {
    CS_FIELD(key);
    CS_FIELD(defaultOn);
    CS_FIELD(track);
    CS_FIELD(knob);
    CS_FIELD(onColor);
    CS_FIELD(offColor);
    CS_FIELD(knobTravel);
}

bool SettingsToggle::isOn() const {
    // defaultOn counts only while the key has no stored value; any number but 0 reads as on.
    return engine::PlayerPrefs::GetInt(key, defaultOn ? 1 : 0) != 0;
}

void SettingsToggle::SetOn(bool on) {
    engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    // Sound, music and vibration take the new choice at once.
    GamePrefs::Apply();
    Show();
}

void SettingsToggle::OnPointerClick(engine::PointerEventData&) { SetOn(!isOn()); }

void SettingsToggle::Show() {
    const bool on = isOn();
    if (engine::Image* t = track.get()) t->color = on ? onColor : offColor;
    // A travel of 40 puts the knob at 40 or -40; its height is left alone.
    if (engine::RectTransform* k = knob.get()) k->anchoredPosition.x = on ? knobTravel : -knobTravel;
}

}  // namespace game
