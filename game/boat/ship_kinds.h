#pragma once
// The rules that depend on the ship type, one row per type: where its capacity and range are
// saved, its counter on board, the truck and station it sells to and the sound of the sale,
// the trash it clears, the side model it hides, the object whose highlight shows a full load,
// its upgrade canvas and icons, and how its tool grows with the range. The loadout, the
// upgrades, the four sales, the content check and the autopilot all read this table; a new
// ship type is a new row.

#include "engine/core/handle.h"
#include "game/boat/ship_manager.h"
#include "game/boat/truck_kind.h"
#include "game/services/sounds.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {
class Object;
}

namespace game {

struct SaveData;

/// From this range the magnet is the round one and the saw the double saw.
inline constexpr int32_t kBigToolRange = 5;

struct ShipKind {
    ShipManager::Ships ship;
    const char* name;             ///< The enumerator's name, for messages.
    int32_t SaveData::*capacity;  ///< Saved capacity; a fresh save's value is level 0.
    int32_t SaveData::*range;     ///< Saved range level, 0..10.
    int32_t ShipManager::*cargo;  ///< Counter on board.
    TruckKind truck;              ///< The truck its cargo is sold to.
    int sideHidden;               ///< Index into ShipManager.sideShips hidden again.
    engine::Ref<engine::Object> ShipManager::*tool;  ///< The tool object.
    bool highlightOnParent;    ///< The full-load outline is on the tool's parent.
    int upgradeIcon;           ///< Index into the upgrade icons; -1: the collector's
                               ///< combined canvas.
    bool rangeFillAtMax;       ///< The range bar reads full once at the maximum.
    const char* sellStation;   ///< The behaviour type of the station that buys it.
    Sounds::Effect sellSound;  ///< Played as the station takes the load.
    /// A behaviour that marks a piece of its trash in content, and the word for it in messages.
    struct Trash {
        const char* behaviour = nullptr;
        const char* word = nullptr;
    };
    std::array<Trash, 2> trash;  ///< Unused entries are null.
    /// Sizes the tool for a saved range at level start.
    void (*sizeTool)(ShipManager& ships, int32_t range);
    /// Grows the live tool by one range step from the saved `range` (below 10); the caller
    /// raises the saved range through the hub.
    void (*growRange)(ShipManager& ships, int32_t range);
};

/// Every ship type in Ships order.
std::span<const ShipKind> ShipKinds();
/// The row of `ship`, or null for a value outside the enumeration.
const ShipKind* FindShipKind(ShipManager::Ships ship);
/// The row whose cargo the station type `station` ("PlasticSell") buys; every station named
/// in the table has one.
const ShipKind& ShipKindSoldAt(std::string_view station);
/// The index of `kind`'s truck in the truck manager's lists.
inline int TruckIndex(const ShipKind& kind) { return static_cast<int>(kind.truck); }
/// The capacity a fresh save starts with for `kind` (upgrade capacity level 0).
int32_t BaseCapacity(const ShipKind& kind);
/// The object carrying `kind`'s full-load highlight, or null.
engine::Object* HighlightOwner(const ShipManager& ships, const ShipKind& kind);

}  // namespace game
