#pragma once
// The boat scene of the boat tests with the sell side of a level added: the trucks with their
// leave animation, a sell station per cargo, the upgrade zone and canvases, the coin label and
// the views.

#include "engine/ui/text.h"
#include "game/economy/truck_manager.h"
#include "game/economy/upgrade_manager.h"
#include "game/economy/upgrade_zone.h"
#include "game/economy/virtual_cameras.h"

#include "boat/boat_scene.h"
#include "support/test_world.h"

#include <string>

namespace economy_test {

/// A fresh save record.
inline game::SaveData& FreshSave() {
    return boat_test::FreshSave();
}

/// Objects added to the boat scene. The truck leaves for 1 s and is swapped half way.
inline std::string SellSide(const std::string& extra = "") {
    return R"(
  {"name": "Money", "components": [{"type": "Text"}]},
  {"name": "Trucks", "components": [
     {"type": "Animator", "states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Leave", "length": 1, "next": "Idle",
         "events": [{"time": 0.5, "function": "ChangeType"}]}]},
     {"type": "TruckManager", "truckBlends": ["Trucks/Garbage/Load", "Trucks/Oil/Load"],
      "sawFill": "Trucks/Wood/Load",
      "truckList": ["Trucks/Garbage", "Trucks/Oil", "Trucks/Wood"]}],
   "children": [
     {"name": "Point", "position": [40, 2, 0]},
     {"name": "Garbage", "children": [{"name": "Load",
        "components": [{"type": "SkinnedMeshRenderer", "mesh": "cargo"}]}]},
     {"name": "Oil", "active": false, "children": [{"name": "Load",
        "components": [{"type": "SkinnedMeshRenderer", "mesh": "cargo"}]}]},
     {"name": "Wood", "active": false, "children": [{"name": "Load", "scale": [1, 0, 1]}]}]},
  {"name": "PlasticStation", "position": [20, 0, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [10, 1, 10]},
     {"type": "PlasticSell", "sellPoint": "Trucks/Point"}]},
  {"name": "MetalStation", "position": [20, 0, 20], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [10, 1, 10]},
     {"type": "MetalSell", "sellPoint": "Trucks/Point"}]},
  {"name": "LogStation", "position": [20, 0, -20], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [10, 1, 10]},
     {"type": "LogSell", "sellPoint": "Trucks/Point"}]})" +
           (extra.empty() ? "" : ",\n" + extra);
}

/// Loads the boat scene with the sell side, runs the start step and wires the coin label.
inline bool LoadSellScene(testing_support::TestWorld& w, const std::string& ship = "Collect",
                          const std::string& extra = "") {
    if (!w.Load(boat_test::BoatScene(ship, "four", SellSide(extra)))) return false;
    w.Step(1, 0.02f);
    if (game::GlobalSettings* g = game::GlobalSettings::scr.get())
        g->money = w.Get<engine::Text>("Money");
    return true;
}

}  // namespace economy_test
