#pragma once
// Building scene objects from content JSON.
//
// An object:   {"name": "Boat", "active": true, "tag": "Player", "layer": 0,
//               "position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
//               "scale": [x, y, z] or a number,
//               "components": [{"type": "ShipManager", "enabled": true, <fields>}],
//               (a component with a field called "type" is named by "component" instead)
//               "children": [<object>...], "comment": "a note for authors, ignored"}
// An instance: {"template": "Boats/Truck", <any object key>,
//               "overrides": {"Child/Path": {<object keys>, "components":
//                              {"ShipManager": {<fields>}}}}}
// A scene:     {"name": "Level", "objects": [<object>...]}
// Object references are paths: within a scene from a root object ("Boat/Deck"), within a
// template from the template's root ("" is the root itself, "Deck" its child).

#include "engine/core/json_reader.h"
#include "engine/core/load_context.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class Template;

namespace Content {
/// Builds the root objects of a scene, detached and not yet woken. On failure `ctx` holds
/// every error and `roots` is empty.
bool BuildScene(const nlohmann::json& scene, LoadContext& ctx,
                std::vector<std::unique_ptr<Object>>& roots);
/// Builds one template instance, detached and not yet woken; null on failure.
std::unique_ptr<Object> BuildTemplate(const Template& t, LoadContext& ctx);
}  // namespace Content

}  // namespace engine
