/*
 * Builds a JSON tree from the loaded scenes and writes it to a file. Each scene's object trees are
 * flattened into one array, parents before their children, so an object's path rather than nesting
 * shows where it belongs. Behaviours are written through their reflected fields, then offered to
 * every registered writer for running state. Writers must therefore be registered before the dump
 * that should include them.
 */
#include "engine/core/scene_dump.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

namespace {
// A function-local static is built on first use, so a writer may register during static
// initialisation of another source file.
std::vector<LiveStateWriter>& Writers() {
    static std::vector<LiveStateWriter> writers;
    return writers;
}

nlohmann::json Vec(Vec3 v) { return {v.x, v.y, v.z}; }

void DumpObject(const Object& o, nlohmann::json& out) {
    nlohmann::json j;
    j["path"] = o.Path();
    j["activeSelf"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    const Vec3 p = o.transform().position();
    j["position"] = {p.x, p.y, p.z};
    const Transform& t = o.transform();
    j["localPosition"] = Vec(t.localPosition());
    const Quat q = t.localRotation();
    j["localRotation"] = {q.x, q.y, q.z, q.w};
    j["localEulerAngles"] = Vec(t.localEulerAngles());
    j["localScale"] = Vec(t.localScale());
    nlohmann::json bs = nlohmann::json::array();
    for (auto& b : o.behaviours()) {
        nlohmann::json bj;
        bj["type"] = b->type().name;
        bj["enabled"] = b->enabled();
        nlohmann::json fields = nlohmann::json::object();
        // Indexing by the name creates a null entry, which the field's write function receives to
        // fill.
        for (const FieldInfo* f : b->type().AllFields()) f->write(b.get(), fields[f->name]);
        bj["fields"] = std::move(fields);
        nlohmann::json live = nlohmann::json::object();
        // All writers share one `live` object, so two writers using the same key meet in the same
        // entry.
        for (const LiveStateWriter& w : Writers()) w(*b, live);
        if (!live.empty()) bj["live"] = std::move(live);
        bs.push_back(std::move(bj));
    }
    j["behaviours"] = std::move(bs);
    out.push_back(std::move(j));
    for (auto& c : o.children()) DumpObject(*c, out);
}
}  // namespace

void AddLiveStateWriter(LiveStateWriter writer) { Writers().push_back(std::move(writer)); }

std::string DumpPathAtFrame(const std::string& path, int64_t frame) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts only inside the last path part and not as its first character: for frame 100,
    // "a.b/out" gives "a.b/out-100" and "d/.json" gives "d/.json-100".
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string tag = "-" + std::to_string(frame);
    return hasExt ? path.substr(0, dot) + tag + path.substr(dot) : path + tag;
}

nlohmann::json DumpScenes(const World& world) {
    nlohmann::json scenes = nlohmann::json::array();
    for (auto& s : world.scenes()) {
        nlohmann::json sj;
        sj["name"] = s->name();
        sj["buildIndex"] = s->buildIndex();
        nlohmann::json objects = nlohmann::json::array();
        for (auto& r : s->roots()) DumpObject(*r, objects);
        sj["objects"] = std::move(objects);
        scenes.push_back(std::move(sj));
    }
    return {{"scenes", scenes}};
}

bool WriteSceneDump(const World& world, const std::string& path) {
    // Opening with trunc empties an existing dump before the new one is built.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << DumpScenes(world).dump(2) << '\n';
    // One test covers both a file that did not open and a stream that failed during the output
    // above.
    if (!out) {
        Log::Error(path + ": cannot write the scene dump");
        return false;
    }
    return true;
}

}  // namespace engine
