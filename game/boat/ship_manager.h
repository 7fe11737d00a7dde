#pragma once
// The boat's loadout: which of the four ship types it carries, the cargo counters, where the
// cargo is stacked on deck and the tool objects. Applies a ship type (hull, tool size by the
// saved range, matching truck), shows the full-load hint every frame and draws the oil bag.

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/handle.h"
#include "engine/core/world_static.h"
#include "game/boat/truck_kind.h"

#include <cstdint>
#include <vector>

namespace game {

class ShipManager : public engine::Behaviour {
public:
    /// The ship types; values are saved and authored by number or name.
    enum class Ships : int32_t { Collect = 0, OilPumper = 1, Magnet = 2, Saw = 3 };

    /// The loadout of the current level scene; set at creation.
    static engine::WorldStatic<engine::Ref<ShipManager>> scr;
    /// Each loadout (the level start, a ship change): the truck the new ship's cargo is sold
    /// to. The truck manager listens.
    static engine::WorldStatic<engine::CallbackList<TruckKind>> onLoadout;

    /// The four hulls, indexed by Ships value.
    std::vector<engine::Ref<engine::Object>> shipList;
    /// Side models of the types in the level, in the order Collect, Magnet, Saw, OilPumper.
    std::vector<engine::Ref<engine::Object>> sideShips;
    /// Bags of wood chips on deck, shown as logs are cut.
    std::vector<engine::Ref<engine::Object>> sawBags;
    /// Pieces of the oil bag; each has a skinned mesh with blend shapes 0 = filled, 1 = empty.
    std::vector<engine::Ref<engine::Object>> oilBagPieces;
    /// Logs carried now; appended by the saw, emptied by the log sale.
    std::vector<engine::Ref<engine::Object>> logHolder;
    /// Whether `log` is one of the logs carried now.
    bool HoldsLog(const engine::Object* log) const;

    // Cargo on board; not saved, 0 at every level start.
    int32_t currentMagnet = 0;   ///< Metal pieces.
    int32_t currentCollect = 0;  ///< Plastic items.
    int32_t currentOil = 0;      ///< Oil units.
    int32_t currentSaw = 0;      ///< Logs.

    /// Collected plastic is parented under this object's transform, stacked in rows.
    engine::Ref<engine::Object> trashParent;
    /// Collected metal is parented under this object's transform.
    engine::Ref<engine::Object> metalTrashParent;
    /// The oil pumper's vacuum: sphere brush and nearby painter; its parent has the highlight.
    engine::Ref<engine::Object> vacuum;
    /// The plastic collector; carries the collector's highlight.
    engine::Ref<engine::Object> plasticCollector;
    /// The small magnet; its first child carries the magnet's box collider.
    engine::Ref<engine::Object> magnet;
    /// The round magnet model used from range 5.
    engine::Ref<engine::Object> magnetRound;
    /// The round magnet's piece with its own box collider.
    engine::Ref<engine::Object> magnetRoundPiece;
    /// The magnet crane; carries the magnet ship's highlight.
    engine::Ref<engine::Object> magnetMachine;
    /// The single saw; its parent carries the saw ship's highlight.
    engine::Ref<engine::Object> saw;
    /// The double saw used from range 5.
    engine::Ref<engine::Object> doubleSaw;
    /// The current ship type. Default Collect.
    Ships ship = Ships::Collect;

    /// Stores itself in `scr`.
    void Awake();
    /// Places the player camera on the boat, reads the level's ship amount, applies `ship`.
    void Start();
    /// Oil painter on/off, full-load hint and outline colour.
    void Update();

    /// Shows the hull of `ship`, the side models, sizes its tool and picks its truck.
    void ChangeShip();
    /// Redraws the oil bag's blend shapes from currentOil and the saved oil capacity.
    void ChangeOilBag();

    /// Further ship types in the level, 0..3, fixed at start.
    int32_t Amount() const { return amount; }

    /// Oil bag weight of blend shape 0 (filled) for `n` units at capacity `c`, 0..100.
    static float OilBagFill(int32_t n, int32_t c);

private:
    int32_t amount = 0;
    bool warnedOilCapacity = false;  // a zero oil capacity is reported once

    void ShowSideShips(int hidden);
    void UpdatePainter();
    void UpdateFullLoad();
};

}  // namespace game
