#pragma once
// The hub's per-world state: the settings in use, their text styles and the player's record.

#include "game/framework/save_data.h"

namespace game {

class SettingsData;
class TextSettingsData;

struct HubState {
    /// The loaded settings asset or the built-in defaults; null until the start-up loads them.
    SettingsData* settings = nullptr;
    /// The settings' text styles (resource-owned), if any.
    TextSettingsData* textSettings = nullptr;
    /// The player's record: the defaults until the start-up reads the save file.
    SaveData record;
    /// True once the start-up has read the save file (or chosen to play without one).
    bool recordLoaded = false;
};

}  // namespace game
