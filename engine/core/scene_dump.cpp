#include "engine/core/scene_dump.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
void DumpObject(const Object& o, nlohmann::json& out) {
    nlohmann::json j;
    j["path"] = o.Path();
    j["activeSelf"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    const Vec3 p = o.transform().position();
    j["position"] = {p.x, p.y, p.z};
    nlohmann::json bs = nlohmann::json::array();
    for (auto& b : o.behaviours()) {
        nlohmann::json bj;
        bj["type"] = b->type().name;
        bj["enabled"] = b->enabled();
        nlohmann::json fields = nlohmann::json::object();
        for (const FieldInfo* f : b->type().AllFields()) f->write(b.get(), fields[f->name]);
        bj["fields"] = std::move(fields);
        bs.push_back(std::move(bj));
    }
    j["behaviours"] = std::move(bs);
    out.push_back(std::move(j));
    for (auto& c : o.children()) DumpObject(*c, out);
}
}  // namespace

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
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << DumpScenes(world).dump(2) << '\n';
    if (!out) {
        Log::Error(path + ": cannot write the scene dump");
        return false;
    }
    return true;
}

}  // namespace engine
