#pragma once
// What the engine knows of a behaviour or asset type: its name, how to make one, its authored
// fields, its methods callable by name, and which frame steps it defines.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Collider;
struct Collision;
class LoadContext;

/// The steps of a frame a behaviour may define. Only behaviours that define a step are
/// called for it.
enum class Step : uint8_t {
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    OnApplicationQuit,
    Count
};

/// One authored field: read from content JSON, written back for scene dumps.
struct FieldInfo {
    std::string name;
    std::function<void(void* self, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(const void* self, nlohmann::json& out)> write;
};

/// A method callable by name (delayed calls, animation events, authored event lists).
/// `arg` is null for a call without argument.
using MethodFn = std::function<void(void* self, const nlohmann::json* arg)>;

struct TypeInfo {
    std::string name;                 ///< Registered type name, as content files write it.
    bool registered = false;          ///< False for types only ever added from code.
    bool isAsset = false;             ///< A settings asset rather than a behaviour.
    std::function<void*()> create;    ///< New default instance (Behaviour* or Asset*).
    std::vector<FieldInfo> fields;    ///< Own fields, in registration order.
    /// Fields and methods of this registered base are found through this type too. Linked
    /// rather than copied: registration order across files is not defined.
    const TypeInfo* base = nullptr;
    std::map<std::string, MethodFn, std::less<>> methods;

    /// Step thunks, null for steps the type does not define.
    void (*steps[static_cast<int>(Step::Count)])(Behaviour*) = {};
    void (*onTriggerEnter)(Behaviour*, Collider&) = nullptr;
    void (*onTriggerStay)(Behaviour*, Collider&) = nullptr;
    void (*onTriggerExit)(Behaviour*, Collider&) = nullptr;
    void (*onCollisionEnter)(Behaviour*, Collision&) = nullptr;

    /// Dense identity of this record, from 1; TypeOf<T>() assigns it. Lookups by type use
    /// it instead of a dynamic_cast per behaviour.
    uint32_t id = NextTypeId();

    bool Defines(Step s) const { return steps[static_cast<int>(s)] != nullptr; }
    /// Whether a behaviour whose exact type is this one converts to `target`: known,
    /// yes, no. `Unknown` until Remember was told once.
    enum class Match : uint8_t { Unknown, Yes, No };
    Match Matches(const TypeInfo& target) const {
        return target.id < matches_.size() ? matches_[target.id] : Match::Unknown;
    }
    /// Records the answer of one dynamic_cast for later lookups; returns it.
    bool Remember(const TypeInfo& target, bool yes) const;
    /// Own field or a base's.
    const FieldInfo* FindField(std::string_view field) const;
    /// Base fields first, then own fields.
    std::vector<const FieldInfo*> AllFields() const;
    const MethodFn* FindMethod(std::string_view method) const;

private:
    static uint32_t NextTypeId();
    mutable std::vector<Match> matches_;  // by target id
};

/// The registry of named types. Lives for the whole program.
namespace Types {
const TypeInfo* Find(std::string_view name);
void Add(TypeInfo* info);
std::vector<const TypeInfo*> All();
}  // namespace Types

}  // namespace engine
