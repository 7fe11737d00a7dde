#pragma once
// The developer panel: jump to a level typed into its field, or reset the player's progress.
// Neither writes the save file; the next save of the hub does.

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class InputField;
}

namespace game {

class DevPanel : public engine::Behaviour {
public:
    engine::Ref<engine::InputField> ipf;  ///< Where the level number is typed.

    void Call() { ChangeLevel(); }
    /// Stores the typed number as the saved level; anything else leaves the level as it is.
    void ChangeLevel();
    /// Replaces the save record with a fresh one.
    void ResetData();

    /// A decimal 32-bit integer with optional surrounding spaces and a leading sign.
    static std::optional<int32_t> ParseLevel(std::string_view text);
};

/// Keeps its object only in development builds (compiled without NDEBUG, settings asset not
/// marked release) or with the --dev option; deactivates it at creation otherwise. For the
/// button that opens the developer panel.
class DevOnly : public engine::Behaviour {
public:
    void Awake();

    /// Whether developer tools show (always with the --dev option, DevOption).
    static bool Allowed();
};

}  // namespace game
