/*
 * Converts authored JSON into colours and registered records, and writes records back.
 * ReadRecordFields looks each JSON key up in the TypeInfo and runs that field's read closure,
 * which ends in a Codec and may come back here for a nested record. ctx.field carries the dotted
 * path of the current value, so errors name the exact field. The two detail functions turn a
 * failed resource lookup into such an error.
 */
#include "engine/core/reflect.h"

#include <cstdlib>

namespace engine {

void Codec<Color>::Read(const nlohmann::json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const bool okLen = s.size() == 7 || s.size() == 9;
        if (!okLen || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return ctx.Error("expected \"#rrggbb\" or \"#rrggbbaa\"");
        auto byte = [&](size_t at) {
            return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        // "#ff8000" gives 255/255, 128/255 and 0/255, about (1, 0.502, 0), with alpha 1 because
        // there are only 7 characters.
        v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        Vec3 c{};
        ReadFloats<3>(j, &c.x, ctx);
        v = {c.x, c.y, c.z, 1.0f};
        return;
    }
    Vec4 c{};
    ReadFloats<4>(j, &c.x, ctx);
    v = {c.x, c.y, c.z, c.w};
}

void ReadRecordFields(const TypeInfo& info, void* self, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object of " + info.name + " fields");
    const std::string outer = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.field = outer.empty() ? it.key() : outer + "." + it.key();
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            ctx.Error("unknown field");
            // Carries on after an unknown key, so one load reports every such key.
            continue;
        }
        f->read(self, *it, ctx);
    }
    ctx.field = outer;
}

nlohmann::json WriteRecordFields(const TypeInfo& info, const void* self) {
    nlohmann::json out = nlohmann::json::object();
    // Indexing out with a new name inserts a null value, which the field's write closure then
    // fills in place.
    for (const FieldInfo* f : info.AllFields()) f->write(self, out[f->name]);
    return out;
}

namespace detail {
Asset* LoadAssetForField(std::string_view name, LoadContext& ctx) {
    Asset* a = ResourcesOf::Current().LoadAsset(name);
    if (!a) ctx.Error("no asset \"" + std::string(name) + "\"");
    return a;
}
const Template* LoadTemplateForField(std::string_view name, LoadContext& ctx) {
    const Template* t = ResourcesOf::Current().LoadTemplate(name);
    if (!t) ctx.Error("no template \"" + std::string(name) + "\"");
    return t;
}
}  // namespace detail

}  // namespace engine
