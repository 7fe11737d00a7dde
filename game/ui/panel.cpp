#include "game/ui/panel.h"

#include "engine/core/reflect.h"

#include <array>

namespace game {
namespace {

// Also the text of the panel warnings, so spelled exactly as the enumerators.
constexpr std::array<const char*, 8> kPanelNames = {"menu",  "game",  "win",      "lose",
                                                    "level", "coins", "settings", "dev"};

}  // namespace

std::string PanelTypeName(PanelType type) {
    const auto i = static_cast<int32_t>(type);
    if (i < 0 || static_cast<size_t>(i) >= kPanelNames.size()) return std::to_string(i);
    return kPanelNames[static_cast<size_t>(i)];
}

CS_ENUM(PanelType, "menu", "game", "win", "lose", "level", "coins", "settings", "dev");

CS_TYPE(PanelTypeHolder) { CS_FIELD(panelType); }

}  // namespace game
