/*
 * Builds tables of named closures that move values between the members of registered C++ types and
 * JSON. A CS_ macro defines a static whose initialiser calls a Register function, which names the
 * type's TypeInfo and runs the body through a TypeBuilder; enums only store their value names.
 * Field wraps a Codec, chosen at compile time from the member's type, and the vector and record
 * codecs recurse into their parts. Problems are reported through LoadContext, whose field path is
 * extended for each part. Object references are filled in later by callbacks that refer to the
 * members, so those members must not move meanwhile.
 */
#pragma once
// Registration of behaviour, asset, record and enum types with the reflection table, and the
// codecs that read authored field values from content JSON.
//
//   CS_TYPE(ShipManager) {
//       r.Field("capacity", &ShipManager::capacity);
//       r.Method("ChangeShip", &ShipManager::ChangeShip);
//   }
//   CS_ENUM(ShipManager::Ships, "Collect", "OilPumper", "Magnet", "Saw");

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/load_context.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"

namespace engine {

/// Names of an enumeration's values, indexed by value (0..n-1).
template <class E>
std::vector<std::string>& EnumNames() {
    // A static inside a function is built on first use, so registrations that run before main can
    // reach it in whatever order the source files are initialised. An enum that was never
    // registered has an empty list, so its codec then reads numbers only.
    static std::vector<std::string> names;
    return names;
}

/// Fields of a plain record type (a nested authored struct).
template <class R>
TypeInfo& RecordOf() {
    // Asset types keep their TypeInfo here as well; behaviour types use TypeOf instead.
    static TypeInfo info;
    return info;
}

// Left undefined so that a field whose type has no codec fails to compile instead of failing at
// load. The second parameter exists for the enable_if conditions of the specializations below.
template <class T, class = void>
struct Codec;  // Read(json, T&, ctx) and Write(const T&) -> json

namespace detail {
// Both add the error to ctx themselves when they return null, so the codecs that call them need
// not report it again.
Asset* LoadAssetForField(std::string_view name, LoadContext& ctx);
const Template* LoadTemplateForField(std::string_view name, LoadContext& ctx);
}  // namespace detail

// Takes JSON booleans only: 0, 1 and "true" are errors and leave v as it was.
template <>
struct Codec<bool> {
    static void Read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) return ctx.Error("expected true or false");
        v = j.get<bool>();
    }
    static nlohmann::json Write(bool v) { return v; }
};

// Checks the range before narrowing, so a number that does not fit is an error and v keeps its old
// value. 3.0 is refused too, because nlohmann stores it as a floating-point number.
template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const nlohmann::json& j, I& v, LoadContext& ctx) {
        if (j.is_number_integer()) {
            // The nlohmann parser stores non-negative integers as unsigned and negative ones as
            // signed. Reading the former as uint64_t keeps values above the int64_t maximum
            // intact. For an int8_t field, 300 stops here because it is greater than 127.
            if (j.is_number_unsigned()) {
                const auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<I>::max()))
                    return ctx.Error("number out of range");
                v = static_cast<I>(u);
                return;
            }
            const auto s = j.get<int64_t>();
            // Split by signedness because comparing a negative s with an unsigned limit could turn
            // it into a huge positive number. For a uint8_t field, -1 is caught by s < 0 before
            // the cast to uint64_t.
            if constexpr (std::is_signed_v<I>) {
                if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max())
                    return ctx.Error("number out of range");
            } else {
                if (s < 0 || static_cast<uint64_t>(s) > std::numeric_limits<I>::max())
                    return ctx.Error("number out of range");
            }
            v = static_cast<I>(s);
            return;
        }
        ctx.Error("expected a whole number");
    }
    static nlohmann::json Write(I v) { return v; }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const nlohmann::json& j, F& v, LoadContext& ctx) {
        if (!j.is_number()) return ctx.Error("expected a number");
        const double d = j.get<double>();
        // Tested as a double, since converting a value beyond the range of F is undefined. For a
        // float field 1e39 is refused, the float maximum being about 3.4e38.
        if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<F>::max()))
            return ctx.Error("number out of range");
        v = static_cast<F>(d);
    }
    static nlohmann::json Write(F v) { return v; }
};

template <>
struct Codec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a string");
        v = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

// Fills N consecutive floats from out. Callers pass the address of x, which relies on the
// components lying next to each other in order. Elements are stored one by one, so a bad third
// number leaves the first two already written.
template <int N>
void ReadFloats(const nlohmann::json& j, float* out, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N)
        return ctx.Error("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return ctx.Error("expected numbers");
        const double d = j[i].get<double>();
        if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return ctx.Error("number out of range");
        out[i] = static_cast<float>(d);
    }
}

template <>
struct Codec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) {
        ReadFloats<2>(j, &v.x, ctx);
    }
    static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
};
template <>
struct Codec<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) {
        ReadFloats<3>(j, &v.x, ctx);
    }
    static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
};
template <>
struct Codec<Vec4> {
    static void Read(const nlohmann::json& j, Vec4& v, LoadContext& ctx) {
        ReadFloats<4>(j, &v.x, ctx);
    }
    static nlohmann::json Write(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
};
/// Rotations are authored as Euler angles in degrees.
template <>
struct Codec<Quat> {
    static void Read(const nlohmann::json& j, Quat& v, LoadContext& ctx) {
        // Starts at zero because ReadFloats can return before filling it, and the conversion below
        // runs either way.
        Vec3 e{};
        ReadFloats<3>(j, &e.x, ctx);
        v = EulerDegrees(e);
    }
    // The angles are worked out again from the quaternion, so they can differ from the authored
    // ones and still describe the same rotation.
    static nlohmann::json Write(Quat q) { return Codec<Vec3>::Write(ToEulerDegrees(q)); }
};
/// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
    static void Read(const nlohmann::json& j, Color& v, LoadContext& ctx);
    // Writes four numbers even for a colour that was read from a hex string or from three numbers.
    static nlohmann::json Write(Color c) { return {c.r, c.g, c.b, c.a}; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static void Read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        const auto& names = EnumNames<E>();
        if (j.is_string()) {
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == j.get<std::string>()) {
                    v = static_cast<E>(i);
                    return;
                }
            }
            return ctx.Error("unknown value \"" + j.get<std::string>() + "\"");
        }
        // A number is checked against the range of the underlying type, not against the list of
        // names, so values without a name can be read.
        U raw{};
        Codec<U>::Read(j, raw, ctx);
        if (!ctx.failed()) v = static_cast<E>(raw);
    }
    static nlohmann::json Write(E v) {
        const auto& names = EnumNames<E>();
        const auto i = static_cast<U>(v);
        // The i >= 0 test keeps a negative value from becoming a huge index in the cast to size_t.
        // A value without a name is written as its number, a form Read also accepts.
        if (i >= 0 && static_cast<size_t>(i) < names.size()) return names[static_cast<size_t>(i)];
        return i;
    }
};

/// References to objects: a path within the file ("Boat/Deck"), or null.
template <>
struct Codec<Ref<Object>> {
    static void Read(const nlohmann::json& j, Ref<Object>& v, LoadContext& ctx) {
        LoadContext::Guard guard(ctx, &v);
        if (j.is_null()) return v.Reset();
        if (!j.is_string()) return ctx.Error("expected an object path or null");
        // Only the path is handed over now; the callback sets v once the object is known. It holds
        // v by reference, so the field must still be at the same address when it runs.
        ctx.DeferObject(j.get<std::string>(), [&v](Object* o) { v = o; });
    }
    static nlohmann::json Write(const Ref<Object>& v) {
        return v ? nlohmann::json(v->Path()) : nlohmann::json();
    }
};

/// References to behaviours: the path of their object; the first behaviour of type T there.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        LoadContext::Guard guard(ctx, &v);
        if (j.is_null()) return v.Reset();
        if (!j.is_string()) return ctx.Error("expected an object path or null");
        // Holds ctx by reference as well as v, so both must outlive the deferred call. An object
        // without a T is an error, and v is then assigned a null pointer.
        ctx.DeferObject(j.get<std::string>(), [&v, &ctx](Object* o) {
            T* t = o->GetComponent<T>();
            if (!t) ctx.Error("object \"" + o->Path() + "\" has no " + TypeOf<T>().name);
            v = t;
        });
    }
    static nlohmann::json Write(const Ref<T>& v) {
        return v ? nlohmann::json(v->gameObject().Path()) : nlohmann::json();
    }
};

/// Assets by resource name; they live for the whole run, so a plain pointer is safe.
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Asset, T> && !std::is_same_v<T, Template>>> {
    static void Read(const nlohmann::json& j, T*& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) return ctx.Error("expected a resource name or null");
        Asset* a = detail::LoadAssetForField(j.get<std::string>(), ctx);
        // The error is already in ctx at this point, and v keeps the value it had.
        if (!a) return;
        // An asset of another type casts to null, so here v is overwritten as well as the error
        // being reported.
        v = dynamic_cast<T*>(a);
        if (!v) ctx.Error("resource \"" + j.get<std::string>() + "\" is not a " + RecordOf<T>().name);
    }
    static nlohmann::json Write(const T* v) {
        return v ? nlohmann::json(v->resourceName()) : nlohmann::json();
    }
};

// As a full specialization this is chosen ahead of the T* codec above. Templates need their own
// path because LoadAsset refuses a file without an "asset" key, while LoadTemplate refuses a file
// that has one. A failed load stores null.
template <>
struct Codec<const Template*> {
    static void Read(const nlohmann::json& j, const Template*& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) return ctx.Error("expected a template resource name or null");
        v = detail::LoadTemplateForField(j.get<std::string>(), ctx);
    }
    static nlohmann::json Write(const Template* v) {
        return v ? nlohmann::json(v->resourceName()) : nlohmann::json();
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        LoadContext::Guard guard(ctx, &v);
        if (!j.is_array()) return ctx.Error("expected an array");
        // Sized once: deferred references point into the elements.
        v.clear();
        // Because the vector was emptied first, every element is newly value-initialised, and
        // nothing from an earlier value survives in fields the JSON leaves out.
        v.resize(j.size());
        // Each element is read under its own path and the parent's path is put back afterwards.
        // With field "waves", element 2 is read as "waves[2]", and if it is a record, its key
        // "count" as "waves[2].count".
        const std::string field = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            Codec<T>::Read(j[i], v[i], ctx);
        }
        ctx.field = field;
    }
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& e : v) out.push_back(Codec<T>::Write(e));
        return out;
    }
};

// Walks the keys of the JSON, not the fields of the type, so a field the JSON does not mention
// keeps its present value. self must point at an object of the type that info describes, since the
// closures cast it back unchecked.
void ReadRecordFields(const TypeInfo& info, void* self, const nlohmann::json& j, LoadContext& ctx);
nlohmann::json WriteRecordFields(const TypeInfo& info, const void* self);

/// Plain records (nested authored structs) registered with CS_RECORD.
template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && std::is_default_constructible_v<R> &&
                                 !std::is_base_of_v<Tracked, R> && requires { R::kIsRecord; }>> {
    static void Read(const nlohmann::json& j, R& v, LoadContext& ctx) {
        ReadRecordFields(RecordOf<R>(), &v, j, ctx);
    }
    static nlohmann::json Write(const R& v) { return WriteRecordFields(RecordOf<R>(), &v); }
};

/// Fills a TypeInfo from a registration body.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field of T or of one of its bases.
    template <class F, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        // Captures only the pointer to member, so one closure serves every instance. The cast from
        // void* neither checks nor adjusts the address, so self must be where the T begins.
        f.read = [member](void* self, const nlohmann::json& j, LoadContext& ctx) {
            Codec<F>::Read(j, static_cast<T*>(self)->*member, ctx);
        };
        f.write = [member](const void* self, nlohmann::json& out) {
            out = Codec<F>::Write(static_cast<const T*>(self)->*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// Every field and method of a registered base type.
    template <class B>
    TypeBuilder& Base() {
        // Picks the same store that the Register function for B fills. Only the address is kept,
        // so B may be registered after T, in whatever order the source files are initialised.
        if constexpr (std::is_base_of_v<Behaviour, B>)
            info_.base = &TypeOf<B>();
        else
            info_.base = &RecordOf<B>();
        return *this;
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const char* name, void (C::*method)()) {
        // Any JSON argument is ignored. Methods are stored by name alone, so registering a name
        // again, even for an overload with a parameter, replaces the earlier entry.
        info_.methods[name] = [method](void* self, const nlohmann::json*) {
            (static_cast<T*>(self)->*method)();
        };
        return *this;
    }
    template <class A, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const char* name, void (C::*method)(A)) {
        using V = std::remove_cvref_t<A>;
        // V is the parameter type without const and reference. For a const std::string& parameter,
        // the JSON is decoded into a local std::string that lives until the call returns.
        info_.methods[name] = [method](void* self, const nlohmann::json* arg) {
            // Called without an argument, the method receives a value-initialised V, such as 0,
            // false or an empty string.
            V v{};
            if (arg) {
                LoadContext ctx("<call>");
                Codec<V>::Read(*arg, v, ctx);
            }
            (static_cast<T*>(self)->*method)(v);
        };
        return *this;
    }

private:
    // Refers to the type's static TypeInfo, so each Field, Base or Method call takes effect there
    // at once.
    TypeInfo& info_;
};

// Returns true only so that the call can initialise a static bool, which makes it run during
// static initialisation. Should run once per type, because Field appends and a second run would
// list the fields twice.
template <class T>
bool RegisterBehaviour(const char* name, void (*body)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeOf<T>();
    info.name = name;
    info.registered = true;
    TypeBuilder<T> b(info);
    body(b);
    // Added after the body has run, so the entry is complete by the time it can be found by name.
    Types::Add(&info);
    return true;
}

template <class T>
bool RegisterAsset(const char* name, void (*body)(TypeBuilder<T>&)) {
    TypeInfo& info = RecordOf<T>();
    info.name = name;
    info.registered = true;
    info.isAsset = true;
    // The conversion to Asset* comes before the one to void*, because LoadAsset casts the void*
    // back to Asset*. A pointer must leave void* as the type it entered with. The caller takes
    // ownership of the new object.
    info.create = []() -> void* { return static_cast<Asset*>(new T()); };
    TypeBuilder<T> b(info);
    body(b);
    Types::Add(&info);
    return true;
}

// Unlike assets and behaviours, records are not added to Types. They are reached through RecordOf
// from the codec of the field that holds them, and their name serves error messages.
template <class T>
bool RegisterRecord(const char* name, void (*body)(TypeBuilder<T>&)) {
    TypeInfo& info = RecordOf<T>();
    info.name = name;
    info.registered = true;
    TypeBuilder<T> b(info);
    body(b);
    return true;
}

// The position in the list is the value: with "Collect", "OilPumper", "Magnet", the string
// "Magnet" reads as 2. The enum's values must therefore run from 0 without gaps, in the same order
// as the names.
template <class E>
bool RegisterEnum(std::initializer_list<const char*> names) {
    auto& n = EnumNames<E>();
    n.assign(names.begin(), names.end());
    return true;
}

}  // namespace engine

#define CS_CONCAT_(a, b) a##b
#define CS_CONCAT(a, b) CS_CONCAT_(a, b)

/// Registers a behaviour type under its own name; the body fills `r`.
#define CS_TYPE(T) CS_TYPE_NAMED(T, #T)
// Declares the body function, registers it through a static bool, then ends on the function's
// header so that the braces after the macro become its body. __LINE__ keeps the names unique, so
// two registrations in one source file must stand on different lines.
#define CS_TYPE_NAMED(T, NAME)                                                      \
    static void CS_CONCAT(csReflect_, __LINE__)(::engine::TypeBuilder<T> & r);      \
    [[maybe_unused]] static const bool CS_CONCAT(csRegistered_, __LINE__) =         \
        ::engine::RegisterBehaviour<T>(NAME, &CS_CONCAT(csReflect_, __LINE__));     \
    static void CS_CONCAT(csReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & r)

/// Registers a settings-asset type (loaded from {"asset": NAME, ...} resource files).
#define CS_ASSET(T) CS_ASSET_NAMED(T, #T)
// NAME is what a resource file must give as its "asset" value, since LoadAsset looks the type up
// by it.
#define CS_ASSET_NAMED(T, NAME)                                                     \
    static void CS_CONCAT(csReflect_, __LINE__)(::engine::TypeBuilder<T> & r);      \
    [[maybe_unused]] static const bool CS_CONCAT(csRegistered_, __LINE__) =         \
        ::engine::RegisterAsset<T>(NAME, &CS_CONCAT(csReflect_, __LINE__));         \
    static void CS_CONCAT(csReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & r)

/// Registers the fields of a nested record; the struct declares `static constexpr bool
/// kIsRecord = true;`.
#define CS_RECORD(T) CS_RECORD_NAMED(T, #T)
// Here NAME appears only in messages such as "expected an object of NAME fields"; content files
// never select a record by it.
#define CS_RECORD_NAMED(T, NAME)                                                    \
    static void CS_CONCAT(csReflect_, __LINE__)(::engine::TypeBuilder<T> & r);      \
    [[maybe_unused]] static const bool CS_CONCAT(csRegistered_, __LINE__) =         \
        ::engine::RegisterRecord<T>(NAME, &CS_CONCAT(csReflect_, __LINE__));        \
    static void CS_CONCAT(csReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & r)

/// Names an enumeration's values 0..n-1 for content files.
#define CS_ENUM(E, ...)                                                             \
    [[maybe_unused]] static const bool CS_CONCAT(csEnum_, __LINE__) =               \
        ::engine::RegisterEnum<E>({__VA_ARGS__})
