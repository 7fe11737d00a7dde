#pragma once
// In-memory form of an MS-NRBF stream (the .NET binary formatter's format): libraries, class
// layouts and objects by id. The reader fills it, the writer turns it back into the same bytes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

/// Primitive type codes as they appear on the wire.
enum class PrimitiveType : std::uint8_t {
    None = 0,  ///< not a valid value type; used for "no primitive" in member types
    Boolean = 1,
    Byte = 2,
    Char = 3,     ///< one UTF-8 encoded character on the wire; held as a code point
    Decimal = 5,  ///< a length-prefixed string on the wire; held as text
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,  ///< 64-bit tick count
    DateTime = 13,  ///< 64-bit ticks with the kind in the top two bits
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// How a class member or array element is encoded (the wire's BinaryTypeEnumeration).
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// Shape of a general array record.
enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// True for codes that name a value type usable in members, arrays and typed records.
bool IsValuePrimitive(std::uint8_t code);
/// Bytes one value takes on the wire; 0 for the variable-size Char and Decimal.
std::size_t WireSize(PrimitiveType type);
/// Readable name ("Int32") for messages.
std::string_view PrimitiveName(PrimitiveType type);

/// One primitive value. Fixed-size values live in `bits` (little-endian payload widened to 64
/// bits: Boolean 0/1, Single as its IEEE bits, Char as its code point); Decimal lives in `text`.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::string text;

    static Primitive Bool(bool v);
    static Primitive Int32(std::int32_t v);
    static Primitive Single(float v);

    bool AsBool() const { return bits != 0; }
    std::int32_t AsInt32() const;
    float AsSingle() const;
    bool operator==(const Primitive&) const = default;
};

/// A member value or array element: null, an inline primitive, or a reference to an object id.
/// Strings are objects too: they are written inline where first referenced.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    Primitive primitive;
    std::int32_t ref = 0;

    static Value Null() { return {}; }
    static Value Of(Primitive p) { return {Kind::Primitive, std::move(p), 0}; }
    static Value Ref(std::int32_t id) { return {Kind::Reference, {}, id}; }
    bool operator==(const Value&) const = default;
};

/// Declared type of a class member or of a general array's elements.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  ///< Primitive and PrimitiveArray only
    std::string className;                          ///< SystemClass and Class only
    std::int32_t libraryId = 0;                     ///< Class only

    static MemberType Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
    static MemberType ArrayOf(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, 0}; }
    static MemberType System(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), 0};
    }
    bool operator==(const MemberType&) const = default;
};

/// Layout of a class: written once per stream, later objects of the class point back to it.
struct ClassInfo {
    std::string name;
    bool system = false;         ///< a type of the runtime library: no library record
    std::int32_t libraryId = 0;  ///< library of a non-system class
    bool withTypes = true;       ///< member types are on the wire (the formatter's default)
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  ///< one per member when withTypes, else empty
    bool operator==(const ClassInfo&) const = default;
};

/// Elements of a primitive array, packed: fixed-size types keep their wire bytes (Boolean
/// normalised to 0/1), Char keeps 4-byte code points, Decimal keeps one text per element.
struct PrimitiveArray {
    PrimitiveType type = PrimitiveType::Boolean;
    std::vector<std::uint8_t> raw;
    std::vector<std::string> decimals;

    std::size_t Count() const;
    /// Element i; i must be below Count().
    Primitive At(std::size_t i) const;
    /// Appends a value of this array's type; false if the type differs.
    bool Push(const Primitive& p);
    bool operator==(const PrimitiveArray&) const = default;
};

/// What kind of record an object came from (and goes back to).
enum class ObjectKind : std::uint8_t {
    Class,           ///< class record; `classIndex`, `values`
    String,          ///< `text`
    PrimitiveArray,  ///< single-dimension primitive array; `primitives`
    ObjectArray,     ///< single-dimension object[]; `values`
    StringArray,     ///< single-dimension string[]; `values` (null or string references)
    BinaryArray,     ///< any other array; shape fields, then `primitives` or `values`
};

/// One object of the graph.
struct Object {
    ObjectKind kind = ObjectKind::Class;
    std::size_t classIndex = 0;  ///< into Stream::classes
    std::vector<Value> values;
    std::string text;
    PrimitiveArray primitives;

    // General arrays only.
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;  ///< only for the *Offset shapes
    MemberType elementType;
    bool operator==(const Object&) const = default;
};

/// A whole stream: one object graph with its root.
struct Stream {
    std::int32_t rootId = 1;
    std::int32_t headerId = -1;
    std::map<std::int32_t, std::string> libraries;  ///< library id -> assembly name
    std::vector<ClassInfo> classes;
    std::map<std::int32_t, Object> objects;  ///< object id -> object

    /// The object with this id, or nullptr.
    const Object* Find(std::int32_t id) const;
    /// The class of a class object, or nullptr for other objects.
    const ClassInfo* ClassOf(const Object& object) const;
    bool operator==(const Stream&) const = default;
};

}  // namespace engine::nrbf
