/*
 * Supplies the boat tests with a level as JSON text and with an empty save record to run it on.
 * BoatScene pastes its arguments into fixed text, and kJoystickAndPanels is a block of extra
 * objects to hand to it when a test needs touch steering and panels. Components find their parts
 * by paths from the root, such as "Boat/Crane/Magnet", so renaming or moving a child means
 * changing each path that names it. The save lives outside the test world, so tests call FreshSave
 * before they load the scene.
 */
#pragma once
// The boat as the level scene holds it, for the boat tests: hulls, side models, the four
// tools, the deck holders, a hint per tutorial step and the level's progress holders.

#include "game/boat/character_move.h"
#include "game/boat/ship_manager.h"
#include "game/framework/sa.h"
#include "game/level/global_settings.h"
#include "game/level/level_settings.h"
#include "game/level/tutorial.h"

#include <memory>
#include <string>

namespace boat_test {

/// A fresh save record for the next world (or the current one).
inline game::SaveData& FreshSave() {
    // Assigning an empty value puts each field of the record back to its default, so upgrades set
    // by an earlier test do not carry over. The rest of the state is left as it was.
    game::SA::Hide::State().record = {};
    // This is the live record and not a copy. A test can write rangeOil = 10 through it before
    // loading a level, and a later FreshSave wipes that value under any reference still held.
    return game::SA::Hide::State().record;
}

/// The level's joystick over the whole screen and the menu and game panels, for `extra`.
inline const std::string kJoystickAndPanels = R"(
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Joystick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [1, 1, 1, 0]},
      {"type": "FloatingJoystick", "background": "Canvas/Joystick/Background",
       "handle": "Canvas/Joystick/Background/Handle"}],
     "children": [{"name": "Background", "components": [{"type": "RectTransform",
         "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200]}, {"type": "Image"}],
       "children": [{"name": "Handle", "components": [{"type": "RectTransform",
         "sizeDelta": [80, 80]}, {"type": "Image"}]}]}]}]},
  {"name": "UI", "children": [
    {"name": "Manager", "components": [{"type": "PanelManager"}]},
    {"name": "Menu", "components": [{"type": "PanelTypeHolder", "panelType": "menu"}]},
    {"name": "Game", "components": [{"type": "PanelTypeHolder", "panelType": "game"}]}]})";

/// `extra` is spliced into the scene's object list (a leading comma is added).
inline std::string BoatScene(const std::string& ship = "Collect",
                             const std::string& shipAmount = "four",
                             const std::string& extra = "") {
    // The arguments go in unescaped. Each literal before ship and shipAmount ends with the opening
    // JSON quote and the next one begins with the closing quote, so BoatScene("Saw") yields
    // "ship": "Saw", and a quote or backslash in an argument would break the text. The extra text
    // must be whole objects separated by commas, with no comma at either end. When it is empty the
    // joining comma is left out too, since JSON allows none before the closing bracket.
    return R"({"objects": [
  {"name": "Level", "components": [{"type": "LevelSettings", "shipAmount": ")" +
           shipAmount +
           R"("}]},
  {"name": "Hud", "components": [{"type": "GlobalSettings", "fullText": "Hud/Full"}],
   "children": [{"name": "Full", "active": false}]},
  {"name": "Hints", "components": [{"type": "Tutorial", "collectTutorial": "Hints/Collect",
     "sellTutorial": "Hints/Sell", "sellArrow": "Hints/Arrow", "shipTutorial": "Hints/Ship"}],
   "children": [{"name": "Collect", "active": false}, {"name": "Sell", "active": false},
                {"name": "Arrow", "active": false}, {"name": "Ship", "active": false}]},
  {"name": "Boat", "tag": "Player", "components": [
     {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [2, 1, 4]},
     {"type": "CharacterMove"},
     {"type": "ShipManager", "ship": ")" +
           ship + R"(",
      "shipList": ["Boat/Hull0", "Boat/Hull1", "Boat/Hull2", "Boat/Hull3"],
      "sideShips": ["Boat/SideCollect", "Boat/SideMagnet", "Boat/SideSaw", "Boat/SideOil"],
      "trashParent": "Boat/Deck", "metalTrashParent": "Boat/Crane/Hold",
      "plasticCollector": "Boat/Collector", "vacuum": "Boat/OilShip/Vacuum",
      "magnet": "Boat/Crane/Magnet", "magnetRound": "Boat/Crane/Round",
      "magnetRoundPiece": "Boat/Crane/Round/Piece", "magnetMachine": "Boat/Crane",
      "saw": "Boat/SawShip/Saw", "doubleSaw": "Boat/SawShip/DoubleSaw",
      "oilBagPieces": ["Boat/OilBag"]}],
   "children": [
     {"name": "Hull0"}, {"name": "Hull1"}, {"name": "Hull2"}, {"name": "Hull3"},
     {"name": "SideCollect", "active": false}, {"name": "SideMagnet", "active": false},
     {"name": "SideSaw", "active": false}, {"name": "SideOil", "active": false},
     {"name": "Deck", "position": [0, 1, -2]},
     {"name": "Collector", "position": [0, 0, 3], "components": [{"type": "Highlight"}],
      "children": [{"name": "Zone", "layer": 9, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 2]},
        {"type": "CollectZoneCheck"}]}]},
     {"name": "OilShip", "components": [{"type": "Highlight"}],
      "children": [{"name": "Vacuum"}]},
     {"name": "Crane", "components": [{"type": "Highlight"}], "children": [
       {"name": "Hold", "position": [0, 3, 0]},
       {"name": "Magnet", "children": [{"name": "Box", "layer": 6, "tag": "Player",
         "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
       {"name": "Round", "children": [{"name": "Piece", "active": false, "layer": 6,
         "tag": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]}]}]},
     {"name": "SawShip", "components": [{"type": "Highlight"}], "children": [
       {"name": "Saw"}, {"name": "DoubleSaw", "active": false}]},
     {"name": "OilBag", "components": [{"type": "SkinnedMeshRenderer", "mesh": "sphere",
       "blendShapes": [{"name": "filled", "scale": [1.3, 1.6, 1.3]},
                       {"name": "empty", "scale": [1, 0.2, 1]}]}]}
   ]})" + (extra.empty() ? "" : ",\n" + extra) +
           R"(
]})";
}

}  // namespace boat_test
