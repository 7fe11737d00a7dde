/*
 * Turns resource names into objects parsed from JSON files under one folder, and owns them. Both
 * loaders ask the cache first, then the record of names that failed, and only then the disk, so a
 * settled name costs no further file access. Data assets are filled through the reflected type
 * their file names, while templates keep the parsed JSON itself. A template reload clears the
 * failures too, and keeps replaced templates alive because callers hold raw pointers.
 */
#include "engine/core/resources.h"

#include "engine/core/content.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace engine {

Resources::Resources(std::string resourcesDir) : dir_(std::move(resourcesDir)) {}
Resources::~Resources() = default;

std::optional<std::string> Resources::PathFor(const std::string& dir, std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return std::nullopt;
    for (char c : name) {
        // Where char is signed, bytes of non-ASCII UTF-8 are negative; without the cast they would
        // count as control characters and be refused.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == ':') return std::nullopt;
    }
    // Every segment must be a plain name: no "", "." or "..".
    size_t start = 0;
    // "a/b" yields "a" from 0, then "b" from 2 and stops; "a//b" yields an empty second part and
    // is refused.
    while (start <= name.size()) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                : slash - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return dir + "/" + std::string(name) + ".json";
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view name,
                                                          std::string* error) {
    auto path = PathFor(dir_, name);
    if (!path) {
        const std::string e = "resource name \"" + std::string(name) +
                              "\" is refused: it would leave the resources folder";
        Log::Error(e);
        if (error) *error = e;
        return nullptr;
    }
    std::error_code ec;
    // An absent file gives null without a log line or `error`; the error_code overload keeps a
    // failed file query from throwing.
    if (!std::filesystem::is_regular_file(*path, ec)) return nullptr;
    auto j = std::make_shared<nlohmann::json>();
    std::string e;
    if (!Content::ReadJsonFile(*path, *j, e)) {
        Log::Error(e);
        if (error) *error = e;
        return nullptr;
    }
    return j;
}

Asset* Resources::LoadAsset(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
    if (missing_.count(name)) return nullptr;
    auto j = LoadJson(name);
    const std::string file = PathFor(dir_, name).value_or(std::string(name));
    // The order matters: the JSON is const, and indexing a const object by a key it lacks is
    // undefined, so contains() comes first.
    if (!j || !j->is_object() || !j->contains("asset") || !(*j)["asset"].is_string()) {
        missing_.emplace(std::string(name), true);
        return nullptr;
    }
    const std::string type = (*j)["asset"].get<std::string>();
    const TypeInfo* info = Types::Find(type);
    LoadContext ctx(file);
    if (!info || !info->isAsset) {
        ctx.field = "asset";
        ctx.Error("unknown asset type \"" + type + "\"");
        for (auto& e : ctx.errors()) Log::Error(e);
        missing_.emplace(std::string(name), true);
        return nullptr;
    }
    // The cast is unchecked and relies on the isAsset test above.
    std::unique_ptr<Asset> a(static_cast<Asset*>(info->create()));
    a->resourceName_ = std::string(name);
    a->type_ = info;
    // Cached before its fields are read, so assets may name each other.
    Asset* raw = a.get();
    cache_.emplace(std::string(name), std::move(a));
    // The parsed file is const, so "asset", which names the type and is no field, is removed from
    // a copy.
    nlohmann::json fields = *j;
    fields.erase("asset");
    ReadRecordFields(*info, raw, fields, ctx);
    if (ctx.failed()) {
        for (auto& e : ctx.errors()) Log::Error(e);
        // Frees the half-read asset; the entry in missing_ makes later calls give null without
        // reading the file again.
        cache_.erase(std::string(name));
        missing_.emplace(std::string(name), true);
        return nullptr;
    }
    return raw;
}

void Resources::ReloadTemplates() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (dynamic_cast<const Template*>(it->second.get())) {
            retired_.push_back(std::move(it->second));
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    // Names that failed before, data assets included, are tried again at their next use.
    missing_.clear();
}

const Template* Resources::LoadTemplate(std::string_view name) {
    // A name cached as a data asset gives null here, through the cast.
    if (auto it = cache_.find(name); it != cache_.end())
        return dynamic_cast<const Template*>(it->second.get());
    if (missing_.count(name)) return nullptr;
    auto j = LoadJson(name);
    if (!j || !j->is_object() || j->contains("asset")) {
        missing_.emplace(std::string(name), true);
        return nullptr;
    }
    auto t = std::make_unique<Template>(PathFor(dir_, name).value_or(std::string(name)), j);
    t->resourceName_ = std::string(name);
    const Template* raw = t.get();
    cache_.emplace(std::string(name), std::move(t));
    return raw;
}

}  // namespace engine
