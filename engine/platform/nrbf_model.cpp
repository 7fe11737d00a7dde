/*
 * Gives the stream model its value rules: which type codes are usable, how wide each is, and how
 * values move between a 64-bit Primitive and the packed bytes of a PrimitiveArray. Push splits a
 * value into bytes, low byte first, and At joins them again; both take the element width from
 * RawSize, so the two must change together. Decimal bypasses the bytes and lives in the list of
 * texts. The Stream lookups return pointers into its own containers.
 */
#include "engine/platform/nrbf_model.h"

#include <bit>

namespace engine::nrbf {

// Code 4 is a gap in PrimitiveType and 0 is None, so neither may be cast to a value type.
bool IsValuePrimitive(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

std::size_t WireSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// Each result views a whole literal, so data() is null-terminated; the reader relies on that when
// it passes the name as a C string.
std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        default:
            return "None";
    }
}

Primitive Primitive::Bool(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u, {}}; }

Primitive Primitive::Int32(std::int32_t v) {
    // Going through uint32 keeps the upper half of bits zero: -1 becomes 0x00000000FFFFFFFF, just
    // as when read from four bytes, so equality holds.
    return {PrimitiveType::Int32, static_cast<std::uint32_t>(v), {}};
}

Primitive Primitive::Single(float v) {
    return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(v), {}};
}

std::int32_t Primitive::AsInt32() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

float Primitive::AsSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }

namespace {
// Bytes per element in PrimitiveArray::raw.
std::size_t RawSize(PrimitiveType type) {
    // Char has no fixed wire size, but indexing into raw needs one.
    if (type == PrimitiveType::Char) return 4;
    return WireSize(type);
}
}  // namespace

std::size_t PrimitiveArray::Count() const {
    if (type == PrimitiveType::Decimal) return decimals.size();
    const std::size_t size = RawSize(type);
    // None has size 0 and would divide by zero.
    return size == 0 ? 0 : raw.size() / size;
}

Primitive PrimitiveArray::At(std::size_t i) const {
    Primitive p;
    p.type = type;
    if (type == PrimitiveType::Decimal) {
        p.bits = 0;
        p.text = decimals[i];
        return p;
    }
    const std::size_t size = RawSize(type);
    std::uint64_t bits = 0;
    for (std::size_t b = 0; b < size; ++b) {
        // The Int16 bytes 34 12 give 0x1234. Negative values are not sign-extended.
        bits |= static_cast<std::uint64_t>(raw[i * size + b]) << (8 * b);
    }
    p.bits = bits;
    return p;
}

bool PrimitiveArray::Push(const Primitive& p) {
    if (p.type != type) return false;
    if (type == PrimitiveType::Decimal) {
        decimals.push_back(p.text);
        return true;
    }
    const std::size_t size = RawSize(type);
    // A nonzero Boolean becomes 1, so equal arrays have equal bytes.
    const std::uint64_t bits = type == PrimitiveType::Boolean ? (p.bits != 0 ? 1 : 0) : p.bits;
    for (std::size_t b = 0; b < size; ++b) {
        raw.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
    }
    return true;
}

const Object* Stream::Find(std::int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

const ClassInfo* Stream::ClassOf(const Object& object) const {
    if (object.kind != ObjectKind::Class || object.classIndex >= classes.size()) return nullptr;
    // Points into a vector, so adding a class may leave it dangling.
    return &classes[object.classIndex];
}

}  // namespace engine::nrbf
