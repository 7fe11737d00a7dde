#pragma once
// The full-screen panels of the level scene, and the marker on each panel's root object.

#include "engine/core/behaviour.h"

#include <cstdint>
#include <string>

namespace game {

/// Which panel a root object is; stored as a 32-bit integer in content.
enum class PanelType : int32_t {
    menu = 0,      ///< pre-game screen
    game = 1,      ///< in-game screen
    win = 2,       ///< after a won level
    lose = 3,      ///< after a lost level
    level = 4,     ///< level indicator, with the menu and during play
    coins = 5,     ///< coin counter, kept on to the end screens
    settings = 6,  ///< shown alone
    dev = 7        ///< developer screen, shown alone
};

/// The enumerator's name ("menu"), or its number for a value outside the list.
std::string PanelTypeName(PanelType type);

/// Placed on the root object of each panel.
class PanelTypeHolder : public engine::Behaviour {
public:
    PanelType panelType = PanelType::menu;  ///< Authored: which panel this root is.
};

}  // namespace game
