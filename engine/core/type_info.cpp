/*
 * Finds types, fields and methods by name and caches which types convert to which. Lookups climb
 * the base links at call time, so a base may be registered after the types that build on it.
 */
#include "engine/core/type_info.h"

#include "engine/core/log.h"

namespace engine {

// The search starts at this type, so an own field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out = base ? base->AllFields() : std::vector<const FieldInfo*>{};
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

const MethodFn* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(method);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

uint32_t TypeInfo::NextTypeId() {
    static uint32_t next = 0;
    return ++next;
}

bool TypeInfo::Remember(const TypeInfo& target, bool yes) const {
    // Grows on demand: a target with id 7 needs 8 slots, and the new gaps read Unknown.
    if (target.id >= matches_.size()) matches_.resize(target.id + 1, Match::Unknown);
    matches_[target.id] = yes ? Match::Yes : Match::No;
    return yes;
}

namespace Types {
namespace {
std::map<std::string, TypeInfo*, std::less<>>& Registry() {
    // Created on first use, so registration during static initialisation works in whatever order
    // files run.
    static std::map<std::string, TypeInfo*, std::less<>> r;
    return r;
}
}  // namespace

const TypeInfo* Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void Add(TypeInfo* info) {
    auto [it, inserted] = Registry().emplace(info->name, info);
    // The first registration of a name stays; adding the same record again is silent.
    if (!inserted && it->second != info) Log::Error("type registered twice: " + info->name);
}

std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Registry()) out.push_back(info);
    return out;
}
}  // namespace Types

}  // namespace engine
