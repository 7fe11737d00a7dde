/*
 * Turns JSON values into typed C++ fields and back, for the codec templates that cannot see the
 * full JSON type themselves. Reading a record looks up each key in the type's field table and
 * calls that field's reader, which runs a codec and may come back here for a nested record.
 * Readers report bad input through the shared LoadContext, whose field string holds the path of
 * the value being read. References to objects are handed to the context for later lookup, while
 * assets and templates are loaded at once through the current resources.
 */
#include "engine/core/reflect.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace engine {

namespace {
// Fills n adjacent floats from a JSON array of exactly n numbers. Callers pass the address of a
// vector's x, so this relies on its components lying next to each other in order. Elements ahead
// of a bad one are already stored when it returns.
void ReadFloats(const nlohmann::json& j, float* out, int n, LoadContext& ctx) {
    if (!j.is_array() || j.size() != static_cast<size_t>(n))
        return ctx.Error("expected an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        if (!j[i].is_number()) return ctx.Error("expected numbers");
        const double d = j[i].get<double>();
        // Checked while still a double, because converting a value beyond the float range, such as
        // 1e39, is undefined.
        if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return ctx.Error("number out of range");
        out[i] = static_cast<float>(d);
    }
}
}  // namespace

namespace detail {
bool IsNull(const nlohmann::json& j) { return j.is_null(); }
bool IsString(const nlohmann::json& j) { return j.is_string(); }
const std::string& StringOf(const nlohmann::json& j) {
    return j.get_ref<const std::string&>();
}

// The limits have different types so that one function serves every integer width: lo reaches the
// smallest int64_t and hi the largest uint64_t. A number stored as floating point, even 3.0, is
// refused.
bool ReadWhole(const nlohmann::json& j, int64_t lo, uint64_t hi, uint64_t& bits,
               LoadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.Error("expected a whole number");
        return false;
    }
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > hi) {
            ctx.Error("number out of range");
            return false;
        }
        bits = u;
        return true;
    }
    const auto s = j.get<int64_t>();
    // The sign is tested before the cast, since a negative s would become a huge unsigned number
    // and fail against hi. With the int8_t limits -128 and 127, -1 passes and becomes 64 one bits,
    // which the caller's cast narrows back to -1.
    if (s < lo || (s > 0 && static_cast<uint64_t>(s) > hi)) {
        ctx.Error("number out of range");
        return false;
    }
    bits = static_cast<uint64_t>(s);
    return true;
}

bool ReadNumber(const nlohmann::json& j, double max, double& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > max) {
        ctx.Error("number out of range");
        return false;
    }
    out = d;
    return true;
}

int ReadEnumName(const nlohmann::json& j, const std::vector<std::string>& names, size_t& index,
                 LoadContext& ctx) {
    // Not reported as an error, so that the enum codec can go on to try the value as a number.
    if (!j.is_string()) return -1;
    const auto& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == s) {
            index = i;
            return 1;
        }
    }
    ctx.Error("unknown value \"" + s + "\"");
    return 0;
}

void EnumOutOfRange(int64_t raw, const std::vector<std::string>& names, LoadContext& ctx) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i ? ", " : "") + std::to_string(i) + " (\"" + names[i] + "\")";
    ctx.Error("number " + std::to_string(raw) + " is none of the values: " + list);
}

int64_t ArraySize(const nlohmann::json& j) {
    return j.is_array() ? static_cast<int64_t>(j.size()) : -1;
}
const nlohmann::json& Element(const nlohmann::json& j, size_t i) { return j[i]; }
void WriteNull(nlohmann::json& out) { out = nullptr; }
void WriteString(nlohmann::json& out, std::string_view s) { out = std::string(s); }
void WriteSigned(nlohmann::json& out, int64_t v) { out = v; }
void WriteUnsigned(nlohmann::json& out, uint64_t v) { out = v; }
void WriteNumber(nlohmann::json& out, double v) { out = v; }
void WriteArray(nlohmann::json& out) { out = nlohmann::json::array(); }
// The returned reference points into the array, so finish writing the element before appending
// another, which may move the storage.
nlohmann::json& Append(nlohmann::json& out) {
    out.push_back(nullptr);
    return out.back();
}
}  // namespace detail

void Codec<bool>::Read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.Error("expected true or false");
    v = j.get<bool>();
}
void Codec<bool>::Write(bool v, nlohmann::json& out) { out = v; }

void Codec<std::string>::Read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a string");
    v = j.get<std::string>();
}
void Codec<std::string>::Write(const std::string& v, nlohmann::json& out) { out = v; }

void Codec<Vec2>::Read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) {
    ReadFloats(j, &v.x, 2, ctx);
}
void Codec<Vec2>::Write(Vec2 v, nlohmann::json& out) { out = {v.x, v.y}; }
void Codec<Vec3>::Read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) {
    ReadFloats(j, &v.x, 3, ctx);
}
void Codec<Vec3>::Write(Vec3 v, nlohmann::json& out) { out = {v.x, v.y, v.z}; }
void Codec<Vec4>::Read(const nlohmann::json& j, Vec4& v, LoadContext& ctx) {
    ReadFloats(j, &v.x, 4, ctx);
}
void Codec<Vec4>::Write(Vec4 v, nlohmann::json& out) { out = {v.x, v.y, v.z, v.w}; }

void Codec<Quat>::Read(const nlohmann::json& j, Quat& v, LoadContext& ctx) {
    Vec3 e{};
    ReadFloats(j, &e.x, 3, ctx);
    v = EulerDegrees(e);
}
void Codec<Quat>::Write(Quat q, nlohmann::json& out) { Codec<Vec3>::Write(ToEulerDegrees(q), out); }

void Codec<Color>::Write(Color c, nlohmann::json& out) { out = {c.r, c.g, c.b, c.a}; }

void Codec<Ref<Object>>::Read(const nlohmann::json& j, Ref<Object>& v, LoadContext& ctx) {
    LoadContext::Guard guard(ctx, &v);
    if (j.is_null()) return v.Reset();
    if (!j.is_string()) return ctx.Error("expected an object path or null");
    // The callback holds a reference to v, so v must stay at the same address until the context
    // has run it.
    ctx.DeferObject(j.get<std::string>(), [&v](Object* o) { v = Ref<Object>(o); });
}
void Codec<Ref<Object>>::Write(const Ref<Object>& v, nlohmann::json& out) {
    out = v ? nlohmann::json(v->Path()) : nlohmann::json();
}

void Codec<const Template*>::Read(const nlohmann::json& j, const Template*& v,
                                  LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) return ctx.Error("expected a template resource name or null");
    v = detail::LoadTemplateForField(j.get<std::string>(), ctx);
}
void Codec<const Template*>::Write(const Template* v, nlohmann::json& out) {
    out = v ? nlohmann::json(v->resourceName()) : nlohmann::json();
}

void Codec<Color>::Read(const nlohmann::json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const bool okLen = s.size() == 7 || s.size() == 9;
        // Digits are checked first because strtol would quietly stop at a bad character, or accept
        // a sign or space.
        if (!okLen || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return ctx.Error("expected \"#rrggbb\" or \"#rrggbbaa\"");
        auto byte = [&](size_t at) {
            return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        // Pairs start at offsets 1, 3, 5 and 7, after the '#'. "#ff8000" gives 255/255 = 1,
        // 128/255 = about 0.502 and 0, with alpha 1 because it has no fourth pair.
        v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        Vec3 c{};
        ReadFloats(j, &c.x, 3, ctx);
        v = {c.x, c.y, c.z, 1.0f};
        return;
    }
    // Every other shape lands here too, so a wrong type or length is reported as a missing array
    // of 4 numbers.
    Vec4 c{};
    ReadFloats(j, &c.x, 4, ctx);
    v = {c.x, c.y, c.z, c.w};
}

// Fields whose keys are absent from j are left as they were. The object behind self must be of the
// type info describes, because the field readers cast the untyped pointer back.
void ReadRecordFields(const TypeInfo& info, void* self, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object of " + info.name + " fields");
    const std::string outer = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Built from the saved outer path each time, so nothing a nested read leaves in ctx.field
        // carries over. Key "x" inside "items[2]" becomes "items[2].x".
        ctx.field = outer.empty() ? it.key() : outer + "." + it.key();
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            ctx.Error("unknown field");
            continue;
        }
        f->read(self, *it, ctx);
    }
    ctx.field = outer;
}

void WriteRecordFields(const TypeInfo& info, const void* self, nlohmann::json& out) {
    // Starting from an empty object makes a record without fields come out as {} and not null.
    // Indexing by name then adds the member that the field's writer fills.
    out = nlohmann::json::object();
    for (const FieldInfo* f : info.AllFields()) f->write(self, out[f->name]);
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
