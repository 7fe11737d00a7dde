/*
 * Turns an object graph into bytes by working through a queue of object ids and appending each
 * record to one buffer. WriteAll drives the queue and WriteObject picks the record form. Members
 * and elements go through WriteValueRecord, which may add further ids to the queue. The sets of
 * written, queued and library ids, with the map of layout owners, decide whether something is
 * spelled out or only pointed to. Each step returns false on failure, which stops the walk and
 * discards the bytes.
 */
#include "engine/platform/nrbf_writer.h"

#include "engine/platform/nrbf_records.h"

#include <deque>
#include <limits>
#include <map>
#include <set>

namespace engine::nrbf {
namespace {

// Serves a single Run: the buffer and the id sets are not reset. The stream is held by reference
// and must outlive the writer.
class Writer {
public:
    explicit Writer(const Stream& stream) : s_(stream) {}

    WriteResult Run() {
        WriteResult result;
        // A failure can leave half a record in out_, so only the error is handed back and
        // result.bytes stays empty.
        if (!WriteAll()) {
            result.error = error_;
            return result;
        }
        result.bytes = std::move(out_);
        return result;
    }

private:
    const Stream& s_;
    std::vector<std::uint8_t> out_;
    std::string error_;
    // Ids whose record has been started. For a string this decides between writing the text and
    // writing a reference to it.
    std::set<std::int32_t> written_;
    // Ids that were ever put in the queue. They are not removed when popped, so an object
    // referenced many times before its turn is queued once.
    std::set<std::int32_t> queued_;
    std::deque<std::int32_t> queue_;
    std::set<std::int32_t> librariesWritten_;
    // An entry means the full member layout is already in the output and can be referred to by
    // that object id.
    std::map<std::size_t, std::int32_t> layoutOwner_;  // class index -> first object's id

    // Keeps the first message, which is closest to the cause, and returns false so that callers
    // can return its result directly.
    bool Fail(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }

    // ---- wire primitives

    void U8(std::uint8_t v) { out_.push_back(v); }
    // Writes the low n bytes, least significant first: 0x0102 with n = 2 gives 02 01. n must not
    // exceed 8, since a shift by 64 or more is undefined.
    void Bits(std::uint64_t v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { Bits(static_cast<std::uint32_t>(v), 4); }

    // Counts on the wire are signed 32-bit, so anything above 2147483647 is refused before the
    // narrowing cast.
    bool Length(std::size_t n, const char* what, std::int32_t& out) {
        if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            return Fail(std::string(what) + " is too long to write");
        }
        out = static_cast<std::int32_t>(n);
        return true;
    }

    // The prefix is the length in bytes, not characters, in groups of seven bits with the lowest
    // group first; a set high bit means another group follows. Length 300 gives AC 02: 300 | 0x80
    // is cut to AC, then 300 >> 7 leaves 2. An empty string is the single byte 0.
    bool String(const std::string& s, const char* what) {
        std::int32_t length = 0;
        if (!Length(s.size(), what, length)) return false;
        auto n = static_cast<std::uint32_t>(length);
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
        return true;
    }

    // Writes one character as UTF-8 with no length prefix, as the lead byte already tells how many
    // bytes follow. For example, 0x20AC takes the three-byte branch and becomes E2 82 AC.
    bool Utf8Char(std::uint64_t cp) {
        if (cp > 0x10FFFF) return Fail("Char beyond U+10FFFF");
        const auto c = static_cast<std::uint32_t>(cp);
        if (c < 0x80) {
            U8(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            U8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
            U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            U8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            U8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else {
            U8(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
            U8(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
            U8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            U8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        }
        return true;
    }

    // Writes the bare value without its type code. Callers write the code first where the record
    // needs one.
    bool Prim(const Primitive& p) {
        if (!IsValuePrimitive(static_cast<std::uint8_t>(p.type))) {
            return Fail("invalid primitive type " + std::to_string(static_cast<int>(p.type)));
        }
        if (p.type == PrimitiveType::Decimal) return String(p.text, "Decimal");
        if (p.type == PrimitiveType::Char) return Utf8Char(p.bits);
        // Any nonzero Boolean is written as 1.
        const std::uint64_t bits = p.type == PrimitiveType::Boolean ? (p.bits != 0) : p.bits;
        Bits(bits, WireSize(p.type));
        return true;
    }

    // ---- graph order

    bool WriteAll() {
        U8(kSerializedStreamHeader);
        I32(s_.rootId);
        I32(s_.headerId);
        I32(1);
        I32(0);
        // Checked here so that the message names the root; WriteObject would otherwise report it
        // as a missing reference.
        if (s_.Find(s_.rootId) == nullptr) {
            return Fail("root object " + std::to_string(s_.rootId) + " is not in the stream");
        }
        queue_.push_back(s_.rootId);
        queued_.insert(s_.rootId);
        // Writing an object may append to the queue, so the loop ends once no newly referenced
        // object is left.
        while (!queue_.empty()) {
            const std::int32_t id = queue_.front();
            queue_.pop_front();
            if (written_.count(id) != 0) continue;
            if (!WriteObject(id)) return false;
        }
        U8(kMessageEnd);
        return true;
    }

    bool WriteObject(std::int32_t id) {
        const Object* object = s_.Find(id);
        if (object == nullptr) return Fail("reference to missing object " + std::to_string(id));
        // Marked before the body is written, so a member that points back to this object finds it
        // already started. Later uses of a string then become references rather than second
        // copies.
        written_.insert(id);
        switch (object->kind) {
            case ObjectKind::Class:
                return WriteClass(id, *object);
            case ObjectKind::String:
                U8(kBinaryObjectString);
                I32(id);
                return String(object->text, "string");
            case ObjectKind::PrimitiveArray:
                return WritePrimitiveArray(id, *object);
            case ObjectKind::ObjectArray:
                return WriteSingleArray(kArraySingleObject, id, *object);
            case ObjectKind::StringArray:
                return WriteSingleArray(kArraySingleString, id, *object);
            case ObjectKind::BinaryArray:
                return WriteBinaryArray(id, *object);
        }
        // Reached only when kind holds a value outside the enumerators handled above.
        return Fail("object " + std::to_string(id) + " has an invalid kind");
    }

    // Emits a complete record, so it must be called between records and before the one that uses
    // the id. Repeated calls for the same library write nothing.
    bool WriteLibrary(std::int32_t libraryId) {
        if (librariesWritten_.count(libraryId) != 0) return true;
        auto it = s_.libraries.find(libraryId);
        if (it == s_.libraries.end()) {
            return Fail("library " + std::to_string(libraryId) + " is not in the stream");
        }
        librariesWritten_.insert(libraryId);
        U8(kBinaryLibrary);
        I32(libraryId);
        return String(it->second, "library name");
    }

    // Libraries of member types are optional: a stream read from elsewhere may name ones that
    // it never defined, and those are passed through unchanged.
    bool WriteMemberLibrary(const MemberType& type) {
        if (type.binary != BinaryType::Class || s_.libraries.count(type.libraryId) == 0) {
            return true;
        }
        return WriteLibrary(type.libraryId);
    }

    // Writes what follows a type code, which the caller has already written: a primitive code, a
    // class name, or a class name and library id. The other kinds carry no extra data.
    bool WriteTypeInfo(const MemberType& type) {
        switch (type.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!IsValuePrimitive(static_cast<std::uint8_t>(type.primitive))) {
                    return Fail("member type without a primitive type");
                }
                U8(static_cast<std::uint8_t>(type.primitive));
                return true;
            case BinaryType::SystemClass:
                return String(type.className, "member class name");
            case BinaryType::Class:
                if (!String(type.className, "member class name")) return false;
                I32(type.libraryId);
                return true;
            default:
                return true;
        }
    }

    bool WriteClass(std::int32_t id, const Object& object) {
        const ClassInfo* info = s_.ClassOf(object);
        const std::string where = "object " + std::to_string(id);
        if (info == nullptr) return Fail(where + " has no class");
        // WriteMembers indexes names and types by value position, so this check and the next keep
        // those indexes in range.
        if (info->memberNames.size() != object.values.size()) {
            return Fail(where + " has " + std::to_string(object.values.size()) + " values for " +
                        std::to_string(info->memberNames.size()) + " members");
        }
        if (info->withTypes && info->memberTypes.size() != info->memberNames.size()) {
            return Fail("class " + info->name + " has member names and types that differ in count");
        }
        // The first object of a class writes the layout and later ones name that object. If
        // objects 1 and 5 share a class index and 1 came first, object 5 is written as
        // ClassWithId, 5, 1 and then its values.
        auto owner = layoutOwner_.find(object.classIndex);
        if (owner != layoutOwner_.end()) {
            U8(kClassWithId);
            I32(id);
            I32(owner->second);
            return WriteMembers(*info, object);
        }
        layoutOwner_.emplace(object.classIndex, id);
        // Library records must be out before the class record begins. The class's own library is
        // required, so a missing one is an error here.
        if (!info->system && !WriteLibrary(info->libraryId)) return false;
        for (const auto& type : info->memberTypes) {
            if (!WriteMemberLibrary(type)) return false;
        }
        if (info->system) {
            U8(info->withTypes ? kSystemClassWithMembersAndTypes : kSystemClassWithMembers);
        } else {
            U8(info->withTypes ? kClassWithMembersAndTypes : kClassWithMembers);
        }
        I32(id);
        std::int32_t count = 0;
        if (!String(info->name, "class name") ||
            !Length(info->memberNames.size(), "member list", count)) {
            return false;
        }
        I32(count);
        for (const auto& name : info->memberNames) {
            if (!String(name, "member name")) return false;
        }
        if (info->withTypes) {
            // Two passes, because all type codes come first and the extra data follows as a
            // separate list. A primitive member followed by a string member gives two codes, then
            // a single primitive code.
            for (const auto& type : info->memberTypes) U8(static_cast<std::uint8_t>(type.binary));
            for (const auto& type : info->memberTypes) {
                if (!WriteTypeInfo(type)) return false;
            }
        }
        // The library id closes the layout, after the types and before the first value. System
        // classes have none.
        if (!info->system) I32(info->libraryId);
        return WriteMembers(*info, object);
    }

    bool WriteMembers(const ClassInfo& info, const Object& object) {
        for (std::size_t i = 0; i < object.values.size(); ++i) {
            const Value& value = object.values[i];
            // A slot typed as primitive holds the bare value, because the layout already gives its
            // type. Every other slot needs a record of its own.
            const bool primitiveSlot =
                info.withTypes && info.memberTypes[i].binary == BinaryType::Primitive;
            if (!primitiveSlot) {
                if (!WriteValueRecord(value)) return false;
                continue;
            }
            // Nothing in the bytes would reveal a different type here, and one of another width
            // would shift everything after it.
            if (value.kind != Value::Kind::Primitive ||
                value.primitive.type != info.memberTypes[i].primitive) {
                return Fail("member " + info.memberNames[i] + " of " + info.name + " needs a " +
                            std::string(PrimitiveName(info.memberTypes[i].primitive)));
            }
            if (!Prim(value.primitive)) return false;
        }
        return true;
    }

    // Writes a value that describes itself. Each null gets its own record here; folding of runs
    // happens only in WriteElements.
    bool WriteValueRecord(const Value& value) {
        switch (value.kind) {
            case Value::Kind::Null:
                U8(kObjectNull);
                return true;
            case Value::Kind::Primitive:
                U8(kMemberPrimitiveTyped);
                U8(static_cast<std::uint8_t>(value.primitive.type));
                return Prim(value.primitive);
            case Value::Kind::Reference:
                break;
        }
        const Object* target = s_.Find(value.ref);
        if (target == nullptr)
            return Fail("reference to missing object " + std::to_string(value.ref));
        // The string's own record takes the place of the value. The nesting ends there, since a
        // string refers to no further objects.
        if (target->kind == ObjectKind::String && written_.count(value.ref) == 0) {
            return WriteObject(value.ref);
        }
        U8(kMemberReference);
        I32(value.ref);
        // A reference may come before the record it names. The insert succeeds only the first
        // time, so the target enters the queue once.
        if (written_.count(value.ref) == 0 && queued_.insert(value.ref).second) {
            queue_.push_back(value.ref);
        }
        return true;
    }

    // Array elements, with runs of nulls folded the way the formatter folds them.
    bool WriteElements(const std::vector<Value>& values) {
        std::size_t nulls = 0;
        // Writes the pending run in its shortest form and resets the count. Three nulls become
        // record 13 with the byte 3; 300 nulls do not fit in a byte and become record 14 with a
        // 32-bit count.
        auto flush = [&] {
            if (nulls == 1) {
                U8(kObjectNull);
            } else if (nulls > 1 && nulls < 256) {
                U8(kObjectNullMultiple256);
                U8(static_cast<std::uint8_t>(nulls));
            } else if (nulls >= 256) {
                U8(kObjectNullMultiple);
                I32(static_cast<std::int32_t>(nulls));  // bounded by the array length check
            }
            nulls = 0;
        };
        for (const auto& value : values) {
            if (value.kind == Value::Kind::Null) {
                ++nulls;
                continue;
            }
            // Pending nulls must go out before the value, or the elements would change order.
            flush();
            if (!WriteValueRecord(value)) return false;
        }
        // Covers a run that reaches the end of the array.
        flush();
        return true;
    }

    bool WritePrimitives(const PrimitiveArray& array) {
        const std::size_t size = WireSize(array.type);
        // Fixed-width elements are copied as they stand, so raw must already be in wire byte
        // order. A width of zero sends the elements one by one through Prim.
        if (size > 0) {
            if (array.raw.size() % size != 0) return Fail("primitive array with a partial element");
            out_.insert(out_.end(), array.raw.begin(), array.raw.end());
            return true;
        }
        for (std::size_t i = 0; i < array.Count(); ++i) {
            if (!Prim(array.At(i))) return false;
        }
        return true;
    }

    bool WritePrimitiveArray(std::int32_t id, const Object& object) {
        std::int32_t length = 0;
        if (!Length(object.primitives.Count(), "array", length)) return false;
        if (!IsValuePrimitive(static_cast<std::uint8_t>(object.primitives.type))) {
            return Fail("array " + std::to_string(id) + " has an invalid element type");
        }
        U8(kArraySinglePrimitive);
        I32(id);
        I32(length);
        U8(static_cast<std::uint8_t>(object.primitives.type));
        return WritePrimitives(object.primitives);
    }

    // Object and string arrays share this form and differ only in the record code. The length
    // counts elements, with each null in a run counted.
    bool WriteSingleArray(std::uint8_t record, std::int32_t id, const Object& object) {
        std::int32_t length = 0;
        if (!Length(object.values.size(), "array", length)) return false;
        U8(record);
        I32(id);
        I32(length);
        return WriteElements(object.values);
    }

    bool WriteBinaryArray(std::int32_t id, const Object& object) {
        const std::string where = "array " + std::to_string(id);
        const bool offset = object.arrayType == BinaryArrayType::SingleOffset ||
                            object.arrayType == BinaryArrayType::JaggedOffset ||
                            object.arrayType == BinaryArrayType::RectangularOffset;
        // Lower bounds matter only for the offset kinds, which need one per dimension. For the
        // other kinds they are neither checked nor written.
        if (object.lengths.empty() ||
            (offset && object.lowerBounds.size() != object.lengths.size())) {
            return Fail(where + " has an invalid shape");
        }
        std::uint64_t total = 1;
        for (auto length : object.lengths) {
            if (length < 0) return Fail(where + " has a negative length");
            // Lengths 3 and 4 give 12 elements. Testing the limit after each step keeps both
            // factors below 2^31, so the 64-bit product cannot overflow. A zero length gives an
            // empty array.
            total *= static_cast<std::uint64_t>(length);
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return Fail(where + " is too large to write");
            }
        }
        const bool primitive = object.elementType.binary == BinaryType::Primitive;
        // The element type decides which container holds the data: primitives for primitive
        // elements, values for everything else.
        if (total != (primitive ? object.primitives.Count() : object.values.size())) {
            return Fail(where + " holds a different number of elements than its lengths say");
        }
        // Has to come before the array's first byte, since a library is a record of its own.
        if (!WriteMemberLibrary(object.elementType)) return false;
        std::int32_t rank = 0;
        if (!Length(object.lengths.size(), "array rank", rank)) return false;
        U8(kBinaryArray);
        I32(id);
        U8(static_cast<std::uint8_t>(object.arrayType));
        I32(rank);
        for (auto length : object.lengths) I32(length);
        if (offset) {
            for (auto bound : object.lowerBounds) I32(bound);
        }
        U8(static_cast<std::uint8_t>(object.elementType.binary));
        if (!WriteTypeInfo(object.elementType)) return false;
        if (primitive) {
            if (object.primitives.type != object.elementType.primitive) {
                return Fail(where + " holds elements of another type");
            }
            return WritePrimitives(object.primitives);
        }
        return WriteElements(object.values);
    }
};

}  // namespace

WriteResult WriteStream(const Stream& stream) { return Writer(stream).Run(); }

}  // namespace engine::nrbf
