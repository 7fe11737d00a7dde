#pragma once
// Assets and object templates by resource name: "Levels/Level 3" is the file
// <assets>/resources/Levels/Level 3.json. Loaded once and kept for the whole run.

#include "engine/core/handle.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TypeInfo;

/// A data asset authored as a resource file {"asset": "<Type>", <fields>...}.
class Asset : public Tracked {
public:
    ~Asset() override = default;
    const std::string& resourceName() const { return resourceName_; }
    const TypeInfo* assetType() const { return type_; }

private:
    friend class Resources;
    std::string resourceName_;
    const TypeInfo* type_ = nullptr;
};

/// An authored object (with children and behaviours) that can be instantiated.
class Template : public Asset {
public:
    Template(std::string file, std::shared_ptr<const nlohmann::json> root)
        : file_(std::move(file)), root_(std::move(root)) {}
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return *root_; }

private:
    std::string file_;
    std::shared_ptr<const nlohmann::json> root_;
};

class Resources {
public:
    explicit Resources(std::string resourcesDir);
    ~Resources();

    /// The file a resource name stands for, or nothing when the name would leave the
    /// resources folder (absolute, "..", backslashes, control characters) or is empty.
    static std::optional<std::string> PathFor(const std::string& dir, std::string_view name);
    const std::string& dir() const { return dir_; }

    /// The parsed file of a resource; null if it does not exist. A file that exists but
    /// cannot be parsed is reported in `error` (and the log) and also gives null.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view name,
                                                   std::string* error = nullptr);
    /// A data asset; null if missing, malformed or not an asset. Errors are logged.
    Asset* LoadAsset(std::string_view name);
    template <class T>
    T* Load(std::string_view name) {
        return dynamic_cast<T*>(LoadAsset(name));
    }
    /// An object template; null if missing or malformed (logged).
    const Template* LoadTemplate(std::string_view name);
    /// Reads object templates from disk again at their next use (content authors' reload).
    /// Data assets stay. NOTE: the old templates stay alive until the run ends, since live
    /// fields may still point at them.
    void ReloadTemplates();

private:
    std::vector<std::unique_ptr<Asset>> retired_;
    std::string dir_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> cache_;
    std::map<std::string, bool, std::less<>> missing_;
};

/// The resources of the current world.
namespace ResourcesOf {
Resources& Current();
}

}  // namespace engine
