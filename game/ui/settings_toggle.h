#pragma once
// One switch row of the settings panel: a click flips the player setting named by `key`
// (kept across runs) and slides the knob; the track shows the on or off colour. Adding a
// switch is authoring one more row with its own key; the code that honours the choice
// reads the same key (engine::PlayerPrefs::GetInt(key, 1), or GamePrefs, which each switch
// re-applies after a change).

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

#include <string>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class SettingsToggle : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    std::string key;                             ///< Player setting, 1 on and 0 off.
    bool defaultOn = true;                       ///< Before the player ever chose.
    engine::Ref<engine::Image> track;            ///< Tinted onColor or offColor.
    engine::Ref<engine::RectTransform> knob;     ///< Slides to the right when on.
    engine::Color onColor{0.30f, 0.78f, 0.36f, 1};
    engine::Color offColor{0.55f, 0.58f, 0.62f, 1};
    float knobTravel = 40;                       ///< Canvas units the knob sits off centre.

    void OnEnable() { Show(); }
    void OnPointerClick(engine::PointerEventData& event) override;

    bool isOn() const;
    void SetOn(bool on);

private:
    void Show();
};

/// The key of the vibration switch, read by SA::PlayHaptic.
inline constexpr const char* kVibrationSetting = "vibration";

}  // namespace game
