#pragma once
// A JSON picture of every loaded scene, for tests and content authors.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class World;
class Behaviour;

/// Adds what a behaviour shows only while running (a renderer's drawn colour and blend
/// weights) to its "live" object in the dump. Modules register theirs at start-up.
using LiveStateWriter = std::function<void(Behaviour&, nlohmann::json& live)>;
void AddLiveStateWriter(LiveStateWriter writer);

/// {"scenes": [{"name", "buildIndex", "objects": [{"path", "activeSelf",
/// "activeInHierarchy", "tag", "layer", "position", "localPosition", "localRotation" (x, y, z,
/// w), "localEulerAngles", "localScale", "behaviours": [{"type", "enabled", "fields",
/// "live"}]}]}]}, objects in depth-first order; "live" only where a writer added something.
nlohmann::json DumpScenes(const World& world);
/// Writes DumpScenes to a file; false (logged) if it cannot be written.
bool WriteSceneDump(const World& world, const std::string& path);
/// The dump file for the end of frame `frame`: "out.json" gives "out-100.json".
std::string DumpPathAtFrame(const std::string& path, int64_t frame);

}  // namespace engine
