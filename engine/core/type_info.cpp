#include "engine/core/type_info.h"

#include "engine/core/log.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const MethodFn* TypeInfo::FindMethod(std::string_view method) const {
    auto it = methods.find(method);
    return it == methods.end() ? nullptr : &it->second;
}

namespace Types {
namespace {
std::map<std::string, TypeInfo*, std::less<>>& Registry() {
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
    if (!inserted && it->second != info) Log::Error("type registered twice: " + info->name);
}

std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Registry()) out.push_back(info);
    return out;
}
}  // namespace Types

}  // namespace engine
