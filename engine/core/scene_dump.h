#pragma once
// A JSON picture of every loaded scene, for tests and content authors.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;

/// {"scenes": [{"name", "buildIndex", "objects": [{"path", "activeSelf",
/// "activeInHierarchy", "tag", "layer", "position", "behaviours": [{"type", "enabled",
/// "fields"}]}]}]}, objects in depth-first order.
nlohmann::json DumpScenes(const World& world);
/// Writes DumpScenes to a file; false (logged) if it cannot be written.
bool WriteSceneDump(const World& world, const std::string& path);

}  // namespace engine
