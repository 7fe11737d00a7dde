#pragma once
// Registration of behaviour, asset, record and enum types with the reflection table, and the
// codecs that read authored field values from content JSON.
//
//   CS_TYPE(ShipManager) {
//       CS_FIELD(capacity);
//       r.Method("ChangeShip", &ShipManager::ChangeShip);
//   }
//   CS_ENUM(ShipManager::Ships, "Collect", "OilPumper", "Magnet", "Saw");

#include "engine/core/behaviour.h"
#include "engine/core/load_context.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

template <class T, class = void>
struct Codec;  // Read(json, T&, ctx) and Write(const T&, json& out)

/// The json work behind the codecs lives in reflect.cpp, so that this header needs only the
/// forward declarations of nlohmann-json.
namespace detail {
Asset* LoadAssetForField(std::string_view name, LoadContext& ctx);
const Template* LoadTemplateForField(std::string_view name, LoadContext& ctx);

bool IsNull(const nlohmann::json& j);
bool IsString(const nlohmann::json& j);
/// The text of a json string; `j` must be one.
const std::string& StringOf(const nlohmann::json& j);
/// A whole number within [lo, hi] as its two's-complement bits; false after reporting why not.
bool ReadWhole(const nlohmann::json& j, int64_t lo, uint64_t hi, uint64_t& bits, LoadContext& ctx);
/// A finite number no larger than `max` in size; false after reporting why not.
bool ReadNumber(const nlohmann::json& j, double max, double& out, LoadContext& ctx);
/// The index of a value name; 1 found, 0 an unknown name (reported), -1 not a string.
int ReadEnumName(const nlohmann::json& j, const std::vector<std::string>& names, size_t& index,
                 LoadContext& ctx);
/// Reports `raw` as no value of an enum with `names`, listing them.
void EnumOutOfRange(int64_t raw, const std::vector<std::string>& names, LoadContext& ctx);
/// Element count of a json array, or -1 for anything else.
int64_t ArraySize(const nlohmann::json& j);
const nlohmann::json& Element(const nlohmann::json& j, size_t i);
void WriteNull(nlohmann::json& out);
void WriteString(nlohmann::json& out, std::string_view s);
void WriteSigned(nlohmann::json& out, int64_t v);
void WriteUnsigned(nlohmann::json& out, uint64_t v);
void WriteNumber(nlohmann::json& out, double v);
/// Makes `out` an empty array.
void WriteArray(nlohmann::json& out);
/// A new null element at the end of the array `out`.
nlohmann::json& Append(nlohmann::json& out);
}  // namespace detail

template <>
struct Codec<bool> {
    static void Read(const nlohmann::json& j, bool& v, LoadContext& ctx);
    static void Write(bool v, nlohmann::json& out);
};

template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const nlohmann::json& j, I& v, LoadContext& ctx) {
        uint64_t bits = 0;
        if (!detail::ReadWhole(j, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(),
                               bits, ctx))
            return;
        v = static_cast<I>(bits);
    }
    static void Write(I v, nlohmann::json& out) {
        if constexpr (std::is_signed_v<I>)
            detail::WriteSigned(out, v);
        else
            detail::WriteUnsigned(out, v);
    }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const nlohmann::json& j, F& v, LoadContext& ctx) {
        double d = 0;
        if (!detail::ReadNumber(j, static_cast<double>(std::numeric_limits<F>::max()), d, ctx))
            return;
        v = static_cast<F>(d);
    }
    static void Write(F v, nlohmann::json& out) { detail::WriteNumber(out, v); }
};

template <>
struct Codec<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, LoadContext& ctx);
    static void Write(const std::string& v, nlohmann::json& out);
};

template <>
struct Codec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& v, LoadContext& ctx);
    static void Write(Vec2 v, nlohmann::json& out);
};
template <>
struct Codec<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& v, LoadContext& ctx);
    static void Write(Vec3 v, nlohmann::json& out);
};
template <>
struct Codec<Vec4> {
    static void Read(const nlohmann::json& j, Vec4& v, LoadContext& ctx);
    static void Write(Vec4 v, nlohmann::json& out);
};
/// Rotations are authored as Euler angles in degrees.
template <>
struct Codec<Quat> {
    static void Read(const nlohmann::json& j, Quat& v, LoadContext& ctx);
    static void Write(Quat q, nlohmann::json& out);
};
/// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
    static void Read(const nlohmann::json& j, Color& v, LoadContext& ctx);
    static void Write(Color c, nlohmann::json& out);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static void Read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        size_t index = 0;
        const int named = detail::ReadEnumName(j, EnumNames<E>(), index, ctx);
        if (named == 1) v = static_cast<E>(index);
        if (named >= 0) return;
        U raw{};
        Codec<U>::Read(j, raw, ctx);
        if (ctx.failed()) return;
        // A named enum holds only its names' values; any other number is no value of it.
        const auto& names = EnumNames<E>();
        if (!names.empty() && (std::cmp_less(raw, 0) || std::cmp_greater_equal(raw, names.size())))
            return detail::EnumOutOfRange(static_cast<int64_t>(raw), names, ctx);
        v = static_cast<E>(raw);
    }
    static void Write(E v, nlohmann::json& out) {
        const auto& names = EnumNames<E>();
        const auto i = static_cast<U>(v);
        if (i >= 0 && static_cast<size_t>(i) < names.size())
            return detail::WriteString(out, names[static_cast<size_t>(i)]);
        Codec<U>::Write(i, out);
    }
};

/// References to objects: a path within the file ("Boat/Deck"), or null.
template <>
struct Codec<Ref<Object>> {
    static void Read(const nlohmann::json& j, Ref<Object>& v, LoadContext& ctx);
    static void Write(const Ref<Object>& v, nlohmann::json& out);
};

/// References to behaviours: the path of their object; the first behaviour of type T there.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static void Read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        LoadContext::Guard guard(ctx, &v);
        if (detail::IsNull(j)) return v.Reset();
        if (!detail::IsString(j)) return ctx.Error("expected an object path or null");
        ctx.DeferObject(detail::StringOf(j), [&v, &ctx](Object* o) {
            T* t = o->GetComponent<T>();
            if (!t) ctx.Error("object \"" + o->Path() + "\" has no " + TypeOf<T>().name);
            v = Ref<T>(t);
        });
    }
    static void Write(const Ref<T>& v, nlohmann::json& out) {
        if (!v) return detail::WriteNull(out);
        detail::WriteString(out, v->gameObject().Path());
    }
};

/// Assets by resource name; they live for the whole run, so a plain pointer is safe.
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Asset, T> && !std::is_same_v<T, Template>>> {
    static void Read(const nlohmann::json& j, T*& v, LoadContext& ctx) {
        if (detail::IsNull(j)) {
            v = nullptr;
            return;
        }
        if (!detail::IsString(j)) return ctx.Error("expected a resource name or null");
        const std::string& name = detail::StringOf(j);
        Asset* a = detail::LoadAssetForField(name, ctx);
        if (!a) return;
        v = dynamic_cast<T*>(a);
        if (!v) ctx.Error("resource \"" + name + "\" is not a " + RecordOf<T>().name);
    }
    static void Write(const T* v, nlohmann::json& out) {
        if (!v) return detail::WriteNull(out);
        detail::WriteString(out, v->resourceName());
    }
};

template <>
struct Codec<const Template*> {
    static void Read(const nlohmann::json& j, const Template*& v, LoadContext& ctx);
    static void Write(const Template* v, nlohmann::json& out);
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        LoadContext::Guard guard(ctx, &v);
        const int64_t n = detail::ArraySize(j);
        if (n < 0) return ctx.Error("expected an array");
        // Sized once: deferred references point into the elements.
        v.clear();
        v.resize(static_cast<size_t>(n));
        const std::string field = ctx.field;
        for (size_t i = 0; i < v.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            Codec<T>::Read(detail::Element(j, i), v[i], ctx);
        }
        ctx.field = field;
    }
    static void Write(const std::vector<T>& v, nlohmann::json& out) {
        detail::WriteArray(out);
        for (const T& e : v) Codec<T>::Write(e, detail::Append(out));
    }
};

void ReadRecordFields(const TypeInfo& info, void* self, const nlohmann::json& j, LoadContext& ctx);
void WriteRecordFields(const TypeInfo& info, const void* self, nlohmann::json& out);

/// Plain records (nested authored structs) registered with CS_RECORD.
template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && std::is_default_constructible_v<R> &&
                                 !std::is_base_of_v<Tracked, R> && requires { R::kIsRecord; }>> {
    static void Read(const nlohmann::json& j, R& v, LoadContext& ctx) {
        ReadRecordFields(RecordOf<R>(), &v, j, ctx);
    }
    static void Write(const R& v, nlohmann::json& out) {
        WriteRecordFields(RecordOf<R>(), &v, out);
    }
};

/// Fills a TypeInfo from a registration body.
template <class T>
class TypeBuilder {
public:
    using Type = T;
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field of T or of one of its bases.
    template <class F, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* self, const nlohmann::json& j, LoadContext& ctx) {
            Codec<F>::Read(j, static_cast<T*>(self)->*member, ctx);
        };
        f.write = [member](const void* self, nlohmann::json& out) {
            Codec<F>::Write(static_cast<const T*>(self)->*member, out);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// Every field and method of a registered base type.
    template <class B>
    TypeBuilder& Base() {
        if constexpr (std::is_base_of_v<Behaviour, B>)
            info_.base = &TypeOf<B>();
        else
            info_.base = &RecordOf<B>();
        return *this;
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const char* name, void (C::*method)()) {
        info_.methods[name] = [method](void* self, const nlohmann::json*) {
            (static_cast<T*>(self)->*method)();
        };
        return *this;
    }
    template <class A, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(const char* name, void (C::*method)(A)) {
        using V = std::remove_cvref_t<A>;
        info_.methods[name] = [method](void* self, const nlohmann::json* arg) {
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
#define CS_TYPE_NAMED(T, NAME)                                                      \
    static void CS_CONCAT(csReflect_, __LINE__)(::engine::TypeBuilder<T> & r);      \
    [[maybe_unused]] static const bool CS_CONCAT(csRegistered_, __LINE__) =         \
        ::engine::RegisterBehaviour<T>(NAME, &CS_CONCAT(csReflect_, __LINE__));     \
    static void CS_CONCAT(csReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & r)

/// Registers a settings-asset type (loaded from {"asset": NAME, ...} resource files).
#define CS_ASSET(T) CS_ASSET_NAMED(T, #T)
#define CS_ASSET_NAMED(T, NAME)                                                     \
    static void CS_CONCAT(csReflect_, __LINE__)(::engine::TypeBuilder<T> & r);      \
    [[maybe_unused]] static const bool CS_CONCAT(csRegistered_, __LINE__) =         \
        ::engine::RegisterAsset<T>(NAME, &CS_CONCAT(csReflect_, __LINE__));         \
    static void CS_CONCAT(csReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & r)

/// Registers the fields of a nested record; the struct declares `static constexpr bool
/// kIsRecord = true;`.
#define CS_RECORD(T) CS_RECORD_NAMED(T, #T)
#define CS_RECORD_NAMED(T, NAME)                                                    \
    static void CS_CONCAT(csReflect_, __LINE__)(::engine::TypeBuilder<T> & r);      \
    [[maybe_unused]] static const bool CS_CONCAT(csRegistered_, __LINE__) =         \
        ::engine::RegisterRecord<T>(NAME, &CS_CONCAT(csReflect_, __LINE__));        \
    static void CS_CONCAT(csReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & r)

/// Registers a member under its own name inside a CS_TYPE, CS_ASSET or CS_RECORD body:
/// CS_FIELD(capacity) is CS_FIELD(capacity). Members of a base work too.
#define CS_FIELD(member) \
    r.Field(#member, &std::remove_reference_t<decltype(r)>::Type::member)

/// Names an enumeration's values 0..n-1 for content files.
#define CS_ENUM(E, ...)                                                             \
    [[maybe_unused]] static const bool CS_CONCAT(csEnum_, __LINE__) =               \
        ::engine::RegisterEnum<E>({__VA_ARGS__})
