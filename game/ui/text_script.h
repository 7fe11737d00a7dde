#pragma once
// Styles the text label on its object from the shared text-style asset: font, size scaled
// from the authored size, and the drop shadow and outline of the style.

#include "engine/core/behaviour.h"
#include "game/framework/text_settings_data.h"

#include <string>

namespace game {

/// The enumerator's name ("t2"), or its number for a value outside the list.
std::string TextTypeName(TextType type);

class TextScript : public engine::Behaviour {
public:
    /// The label's authored size before scaling. Default 18.
    int realFontSize = 18;
    TextType textType = TextType::none;

    /// Applies the style; runs at creation and every time the behaviour is enabled.
    void Init();
    void Awake() { Init(); }
    void OnEnable() { Init(); }

    /// Effect distances in the asset are for a label of this size.
    static constexpr float kReferenceSize = 36;
};

}  // namespace game
