/*
 * Parses a byte span into a Stream in one forward pass, then checks that the references resolve.
 * Run reads the header, then top-level records until the message end. Object records recurse
 * through ReadObject, ReadValues and ReadValueRecord; each finished object is stored under its id,
 * and its container keeps just a reference. The read position, the class layouts seen so far and
 * the null budget are shared by all levels of the recursion. A failing step returns false, callers
 * pass that straight up, and the first message recorded is the one reported.
 */
#include "engine/platform/nrbf_reader.h"

#include "engine/platform/nrbf_records.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace engine::nrbf {
namespace {

// A slot in a list of values: either an inline primitive of a fixed type or a record.
struct Slot {
    bool primitive = false;
    // Stays None for a record slot, where the record's own type byte says what follows.
    PrimitiveType type = PrimitiveType::None;
};

// One instance reads one stream: Run moves stream_ out and leaves pos_ where it stopped, so it
// must not be called twice.
class Reader {
public:
    // Keeps a view, not a copy: the bytes must stay alive until Run returns.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    ReadResult Run() {
        ReadResult result;
        // Stops at the first stage that fails. References are checked last because a record may
        // refer to an object that comes later in the stream.
        if (!ReadHeader() || !ReadTopLevel() || !CheckReferences()) {
            result.error = error_;
            return result;
        }
        // Just past the message end byte. Input after it is neither read nor treated as an error.
        result.consumed = pos_;
        result.stream = std::move(stream_);
        return result;
    }

private:
    std::span<const std::uint8_t> bytes_;
    // Stays at or below bytes_.size() because a bounds check comes before each advance; without
    // that the subtraction in Remaining would wrap around.
    std::size_t pos_ = 0;
    Stream stream_;
    std::string error_;
    std::map<std::int32_t, std::size_t> classOfObject_;  // object id -> class index
    // Shared by the whole stream and not refilled, so several arrays cannot each claim the full
    // excess.
    std::size_t nullBudget_ = kMaxNullRunExcess;

    // ---- failure and bounds

    bool Fail(const std::string& message) {
        // The first message wins, so a caller that also fails on the way out cannot hide the cause
        // or its position.
        if (error_.empty()) error_ = "at byte " + std::to_string(pos_) + ": " + message;
        return false;
    }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool Need(std::size_t n, const char* what) {
        if (n <= Remaining()) return true;
        return Fail(std::string("input ends inside ") + what);
    }

    // A count read from the stream: not negative, and each entry needs at least `minBytes` of
    // what is left, so nothing is reserved that the input cannot back.
    bool Count(std::int32_t raw, std::size_t minBytes, const char* what, std::size_t& out) {
        if (raw < 0) return Fail(std::string(what) + " is negative (" + std::to_string(raw) + ")");
        out = static_cast<std::size_t>(raw);
        // Dividing avoids the overflow that out * minBytes could cause. With 10 bytes left and 4
        // per entry, a count of 2 passes and 3 fails. A minBytes of 0 leaves just the sign check,
        // for callers that bound the count themselves.
        if (minBytes > 0 && out > Remaining() / minBytes) {
            return Fail(std::string(what) + " " + std::to_string(raw) + " exceeds the " +
                        std::to_string(Remaining()) + " bytes left");
        }
        return true;
    }

    // ---- wire primitives

    bool U8(std::uint8_t& v, const char* what) {
        if (!Need(1, what)) return false;
        v = bytes_[pos_++];
        return true;
    }
    bool Bits(std::size_t n, std::uint64_t& v, const char* what) {
        if (!Need(n, what)) return false;
        v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Little-endian whatever the host order: bytes 01 02 give 0x0201. n must not exceed 8,
            // or the shift would be out of range.
            v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        }
        pos_ += n;
        return true;
    }
    bool I32(std::int32_t& v, const char* what) {
        std::uint64_t bits = 0;
        if (!Bits(4, bits, what)) return false;
        // Narrowing through uint32 restores the sign: FF FF FF FF becomes -1.
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
        return true;
    }

    // Length-prefixed string: 7 bits per byte, at most 5 bytes, at most 2^31-1.
    bool String(std::string& s, const char* what) {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!U8(b, what)) return false;
            // The fifth byte supplies bits 28 to 30. Allowing no more than 0x07 caps the length at
            // 2^31-1 and also rules out a continuation bit, so the loop ends here at the latest.
            if (i == 4 && b > 0x07) return Fail(std::string("length of ") + what + " is too large");
            // Low group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Checked before the copy, so a huge length prefix allocates nothing. A length of 0 passes
        // and gives an empty string.
        if (length > Remaining()) {
            return Fail(std::string("length ") + std::to_string(length) + " of " + what +
                        " exceeds the " + std::to_string(Remaining()) + " bytes left");
        }
        s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    // One UTF-8 character, as the formatter writes a Char.
    bool Utf8Char(std::uint64_t& codePoint) {
        std::uint8_t lead = 0;
        if (!U8(lead, "Char")) return false;
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        // The high bits of the lead byte tell how many continuation bytes follow; its remaining
        // low bits are the top of the code point.
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07u;
        } else {
            // A stray continuation byte (80 to BF) or a lead of F8 and above ends up here.
            return Fail("invalid UTF-8 lead byte in Char");
        }
        for (std::size_t i = 0; i < extra; ++i) {
            std::uint8_t b = 0;
            if (!U8(b, "Char")) return false;
            if ((b & 0xC0) != 0x80) return Fail("invalid UTF-8 continuation byte in Char");
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // A four-byte sequence can carry up to 0x1FFFFF, which is more than Unicode defines.
        if (cp > 0x10FFFF) return Fail("Char beyond U+10FFFF");
        codePoint = cp;
        return true;
    }

    bool PrimitiveCode(PrimitiveType& type, const char* what) {
        std::uint8_t code = 0;
        if (!U8(code, what)) return false;
        // Must come before the cast: past this point WireSize returning 0 can be taken to mean
        // Char or Decimal, not an unknown type.
        if (!IsValuePrimitive(code)) {
            return Fail(std::string("invalid primitive type ") + std::to_string(code) + " in " +
                        what);
        }
        type = static_cast<PrimitiveType>(code);
        return true;
    }

    // Expects a type already accepted by PrimitiveCode. The two variable-size types branch off
    // first because WireSize gives 0 for them and Bits would then consume nothing.
    bool ReadPrimitive(PrimitiveType type, Primitive& p) {
        p = {};
        p.type = type;
        if (type == PrimitiveType::Decimal) return String(p.text, "Decimal");
        if (type == PrimitiveType::Char) return Utf8Char(p.bits);
        if (!Bits(WireSize(type), p.bits, PrimitiveName(type).data())) return false;
        // Stores 1 for a nonzero byte, as ReadPrimitives does for arrays, so the same value
        // compares equal wherever it was read.
        if (type == PrimitiveType::Boolean) p.bits = p.bits != 0 ? 1 : 0;
        return true;
    }

    // ---- records

    bool ReadHeader() {
        std::uint8_t type = 0;
        if (!U8(type, "stream header")) return false;
        if (type != kSerializedStreamHeader) return Fail("stream does not start with a header");
        std::int32_t major = 0, minor = 0;
        // The short-circuit chain also fixes the read order: root id, header id, major version,
        // minor version.
        if (!I32(stream_.rootId, "header") || !I32(stream_.headerId, "header") ||
            !I32(major, "header") || !I32(minor, "header")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            return Fail("unsupported format version " + std::to_string(major) + "." +
                        std::to_string(minor));
        }
        return true;
    }

    // Running out of input before the message end is a failure, so a truncated stream is not
    // returned as a shorter graph.
    bool ReadTopLevel() {
        for (;;) {
            std::uint8_t type = 0;
            if (!U8(type, "record type")) return false;
            if (type == kMessageEnd) return true;
            if (type == kBinaryLibrary) {
                // Libraries may stand between objects, but one has to come before the first class
                // that names it, as ReadClass looks it up at once.
                if (!ReadLibrary()) return false;
                continue;
            }
            if (!IsObjectRecord(type)) {
                return Fail("record " + RecordName(type) + " where an object or " +
                            "the message end belongs");
            }
            // The id is not needed at this level: ReadObject has already stored the object in
            // stream_.
            std::int32_t id = 0;
            if (!ReadObject(type, 0, id)) return false;
        }
    }

    bool ReadLibrary() {
        std::int32_t id = 0;
        std::string name;
        if (!I32(id, "library record") || !String(name, "library name")) return false;
        // emplace leaves an existing entry alone and reports it through second, so a repeated id
        // is refused rather than overwriting the first library.
        if (!stream_.libraries.emplace(id, std::move(name)).second) {
            return Fail("library id " + std::to_string(id) + " defined twice");
        }
        return true;
    }

    // Called once an object's contents are complete, so nested objects enter the map before their
    // container. Ids are unique across object kinds.
    bool AddObject(std::int32_t id, Object object) {
        if (!stream_.objects.emplace(id, std::move(object)).second) {
            return Fail("object id " + std::to_string(id) + " defined twice");
        }
        return true;
    }

    // The caller has already consumed the type byte. id is meaningful just when this returns true.
    bool ReadObject(std::uint8_t type, int depth, std::int32_t& id) {
        // Each nested record adds a level to the call stack, so this limit keeps deeply nested
        // input from exhausting it.
        if (depth > kMaxReadDepth) return Fail("records nested too deeply");
        switch (type) {
            case kClassWithId:
                return ReadClassWithId(depth, id);
            case kSystemClassWithMembers:
            case kClassWithMembers:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes:
                return ReadClass(type, depth, id);
            case kBinaryObjectString:
                return ReadString(id);
            case kArraySinglePrimitive:
                return ReadPrimitiveArray(id);
            case kArraySingleObject:
                return ReadSingleArray(ObjectKind::ObjectArray, depth, id);
            case kArraySingleString:
                return ReadSingleArray(ObjectKind::StringArray, depth, id);
            case kBinaryArray:
                return ReadBinaryArray(depth, id);
            default:
                return Fail("record " + RecordName(type) + " is not an object");
        }
    }

    bool ReadString(std::int32_t& id) {
        Object object;
        object.kind = ObjectKind::String;
        if (!I32(id, "string record") || !String(object.text, "string value")) return false;
        return AddObject(id, std::move(object));
    }

    bool ReadClassWithId(int depth, std::int32_t& id) {
        std::int32_t metadataId = 0;
        if (!I32(id, "class record") || !I32(metadataId, "class record")) return false;
        // The metadata id may be that of an earlier object of the class, including one that itself
        // borrowed its layout, since ReadClassBody registers both kinds.
        auto it = classOfObject_.find(metadataId);
        if (it == classOfObject_.end()) {
            return Fail("class record points to unknown metadata id " + std::to_string(metadataId));
        }
        return ReadClassBody(it->second, depth, id);
    }

    bool ReadClass(std::uint8_t type, int depth, std::int32_t& id) {
        ClassInfo info;
        // The four record types are the combinations of two facts: whether the class belongs to
        // the system library and whether member types are on the wire.
        info.system = type == kSystemClassWithMembers || type == kSystemClassWithMembersAndTypes;
        info.withTypes =
            type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes;
        std::int32_t rawCount = 0;
        std::size_t count = 0;
        // A member name takes at least one byte, its length prefix, hence the minimum of 1 for the
        // count.
        if (!I32(id, "class record") || !String(info.name, "class name") ||
            !I32(rawCount, "member count") || !Count(rawCount, 1, "member count", count)) {
            return false;
        }
        // Lists grow as entries arrive, so a count costs nothing until its bytes are there.
        for (std::size_t i = 0; i < count; ++i) {
            std::string name;
            if (!String(name, "member name")) return false;
            info.memberNames.push_back(std::move(name));
        }
        if (info.withTypes && !ReadMemberTypes(info)) return false;
        if (!info.system) {
            if (!I32(info.libraryId, "class library id")) return false;
            // The library must already be defined; a library record later in the stream does not
            // help.
            if (stream_.libraries.count(info.libraryId) == 0) {
                return Fail("class " + info.name + " names unknown library id " +
                            std::to_string(info.libraryId));
            }
        }
        stream_.classes.push_back(std::move(info));
        // Passes an index, not a reference, because nested class records can append to classes and
        // move its storage.
        return ReadClassBody(stream_.classes.size() - 1, depth, id);
    }

    bool ReadBinaryTypeCode(BinaryType& binary) {
        std::uint8_t code = 0;
        if (!U8(code, "member type")) return false;
        // The codes run from 0 to PrimitiveArray without gaps, so one comparison covers the whole
        // range.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail("invalid member type " + std::to_string(code));
        }
        binary = static_cast<BinaryType>(code);
        return true;
    }

    // Reads what follows the type code, if anything. String, Object, ObjectArray and StringArray
    // carry no extra data and consume no bytes.
    bool ReadTypeInfo(MemberType& type) {
        switch (type.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return PrimitiveCode(type.primitive, "member type");
            case BinaryType::SystemClass:
                return String(type.className, "member class name");
            case BinaryType::Class:
                return String(type.className, "member class name") &&
                       I32(type.libraryId, "member library id");
            default:
                return true;
        }
    }

    // Two passes, because the wire lists the codes of all members before the extra data of any.
    // For an Int32 member followed by a string member the bytes are 0, 1, 8: two codes, then the
    // Int32 primitive type.
    bool ReadMemberTypes(ClassInfo& info) {
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            MemberType type;
            if (!ReadBinaryTypeCode(type.binary)) return false;
            info.memberTypes.push_back(std::move(type));
        }
        for (auto& type : info.memberTypes) {
            if (!ReadTypeInfo(type)) return false;
        }
        return true;
    }

    bool ReadClassBody(std::size_t classIndex, int depth, std::int32_t id) {
        // Registered before the members are read, so a nested object can reuse the layout of the
        // object that contains it. For a repeated id the first entry stays, and AddObject then
        // refuses the object.
        classOfObject_.emplace(id, classIndex);
        Object object;
        object.kind = ObjectKind::Class;
        object.classIndex = classIndex;
        // NOTE: nested records may grow `classes`, so slots are copied out first.
        std::vector<Slot> slots;
        // Valid until ReadValues runs; do not use it after that call.
        const ClassInfo& info = stream_.classes[classIndex];
        slots.reserve(info.memberNames.size());
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            // Without types on the wire a member cannot be known as an inline primitive, so it is
            // read as a record. The check on withTypes must come first, since memberTypes is then
            // empty.
            const bool primitive =
                info.withTypes && info.memberTypes[i].binary == BinaryType::Primitive;
            slots.push_back(
                {primitive, primitive ? info.memberTypes[i].primitive : PrimitiveType::None});
        }
        if (!ReadValues(slots, slots.size(), depth, false, object.values)) return false;
        return AddObject(id, std::move(object));
    }

    bool ReadPrimitiveArray(std::int32_t& id) {
        Object object;
        object.kind = ObjectKind::PrimitiveArray;
        std::int32_t rawLength = 0;
        PrimitiveType type = PrimitiveType::None;
        if (!I32(id, "array record") || !I32(rawLength, "array length") ||
            !PrimitiveCode(type, "array element type")) {
            return false;
        }
        std::size_t length = 0;
        const std::size_t size = WireSize(type);
        // Char and Decimal elements have no fixed size but take at least one byte each. For 8-byte
        // types, 20 bytes left allow at most 2 elements.
        if (!Count(rawLength, size == 0 ? 1 : size, "array length", length)) return false;
        if (!ReadPrimitives(type, length, object.primitives)) return false;
        return AddObject(id, std::move(object));
    }

    // The caller must have checked that count * size fits in the bytes left; the fixed-size path
    // copies without a check of its own.
    bool ReadPrimitives(PrimitiveType type, std::size_t count, PrimitiveArray& out) {
        out.type = type;
        const std::size_t size = WireSize(type);
        if (size > 0) {
            // Fixed size: the bytes are already in the packed form.
            out.raw.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                           bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + count * size));
            pos_ += count * size;
            if (type == PrimitiveType::Boolean) {
                for (auto& b : out.raw) b = b != 0 ? 1 : 0;
            }
            return true;
        }
        for (std::size_t i = 0; i < count; ++i) {
            Primitive p;
            if (!ReadPrimitive(type, p)) return false;
            // The result can be ignored: ReadPrimitive gave p the same type as out, so Push does
            // not refuse it.
            out.Push(p);
        }
        return true;
    }

    bool ReadSingleArray(ObjectKind kind, int depth, std::int32_t& id) {
        Object object;
        object.kind = kind;
        std::int32_t rawLength = 0;
        std::size_t length = 0;
        // ClaimElements runs last so that it compares the length with the bytes after the array's
        // header. Count gets 0 here because null runs let elements outnumber the bytes.
        if (!I32(id, "array record") || !I32(rawLength, "array length") ||
            !Count(rawLength, 0, "array length", length) || !ClaimElements(length)) {
            return false;
        }
        // One default slot stands for each element: a record, not an inline primitive.
        const std::vector<Slot> slots(1);
        if (!ReadValues(slots, length, depth, true, object.values)) return false;
        return AddObject(id, std::move(object));
    }

    bool ReadBinaryArray(int depth, std::int32_t& id) {
        Object object;
        object.kind = ObjectKind::BinaryArray;
        std::uint8_t shape = 0;
        std::int32_t rawRank = 0;
        std::size_t rank = 0;
        if (!I32(id, "array record") || !U8(shape, "array shape")) return false;
        if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            return Fail("invalid array shape " + std::to_string(shape));
        }
        object.arrayType = static_cast<BinaryArrayType>(shape);
        // Each dimension needs a 4-byte length, so the rank can be checked against the input
        // before lengths is resized.
        if (!I32(rawRank, "array rank") || !Count(rawRank, 4, "array rank", rank)) return false;
        if (rank == 0 || rank > 32) return Fail("invalid array rank " + std::to_string(rank));
        std::size_t total = 1;
        object.lengths.resize(rank);
        for (auto& length : object.lengths) {
            std::size_t n = 0;
            if (!I32(length, "array length") || !Count(length, 0, "array length", n)) return false;
            // Capped on the way, so the product cannot overflow.
            if (n != 0 && total > (Remaining() + nullBudget_) / n) {
                return Fail("array of more elements than the " + std::to_string(Remaining()) +
                            " bytes left can hold");
            }
            total *= n;
        }
        const bool offset = object.arrayType == BinaryArrayType::SingleOffset ||
                            object.arrayType == BinaryArrayType::JaggedOffset ||
                            object.arrayType == BinaryArrayType::RectangularOffset;
        // One bound per dimension, stored after all the lengths and before the element type.
        // Bounds may be negative.
        if (offset) {
            object.lowerBounds.resize(rank);
            for (auto& bound : object.lowerBounds) {
                if (!I32(bound, "array lower bound")) return false;
            }
        }
        if (!ReadBinaryTypeCode(object.elementType.binary) || !ReadTypeInfo(object.elementType)) {
            return false;
        }
        if (object.elementType.binary == BinaryType::Primitive) {
            const std::size_t size = WireSize(object.elementType.primitive);
            // The cap above allowed for null runs, which primitives do not have, so the total is
            // checked again against the real bytes. The max avoids dividing by 0 for Char and
            // Decimal.
            if (total > Remaining() / std::max<std::size_t>(size, 1)) {
                return Fail("array of " + std::to_string(total) + " elements exceeds the " +
                            std::to_string(Remaining()) + " bytes left");
            }
            if (!ReadPrimitives(object.elementType.primitive, total, object.primitives)) {
                return false;
            }
        } else {
            const std::vector<Slot> slots(1);
            // The budget is claimed here and not in the loop over the lengths, so it is charged
            // once for the final total.
            if (!ClaimElements(total) || !ReadValues(slots, total, depth, true, object.values)) {
                return false;
            }
        }
        return AddObject(id, std::move(object));
    }

    // Elements of a non-primitive array take a byte each, except inside null runs: those may
    // go beyond the bytes left by a small budget for the whole stream.
    bool ClaimElements(std::size_t count) {
        if (count <= Remaining()) return true;
        const std::size_t extra = count - Remaining();
        if (extra > nullBudget_) {
            return Fail("array of " + std::to_string(count) + " elements exceeds the " +
                        std::to_string(Remaining()) + " bytes left");
        }
        // With 10 bytes left, an array of 14 elements takes 4 from the budget and leaves that much
        // less for later arrays.
        nullBudget_ -= extra;
        return true;
    }

    // Reads `count` values; slot i is slots[i], or slots[0] for every element of an array.
    // A null run fills the next record slots; one that meets a primitive member or runs past
    // the last slot is refused.
    bool ReadValues(const std::vector<Slot>& slots, std::size_t count, int depth, bool inArray,
                    std::vector<Value>& out) {
        // Nulls still owed by the last run. In a list of five, a run of 3 read at index 1 fills
        // index 1 itself and leaves 2 here, which fill indexes 2 and 3; index 4 reads a new
        // record.
        std::size_t pendingNulls = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // An array passes a single slot however long it is, so indexing by i would run past
            // the vector.
            const Slot& slot = inArray ? slots[0] : slots[i];
            if (pendingNulls > 0) {
                // A primitive member is stored inline and cannot be null, so skipping it would put
                // the following reads out of step.
                if (slot.primitive) return Fail("null run covers a primitive member");
                out.push_back(Value::Null());
                --pendingNulls;
                continue;
            }
            if (slot.primitive) {
                Primitive p;
                if (!ReadPrimitive(slot.type, p)) return false;
                out.push_back(Value::Of(std::move(p)));
                continue;
            }
            Value value;
            std::size_t nulls = 0;
            if (!ReadValueRecord(depth, value, nulls)) return false;
            out.push_back(std::move(value));
            // The value just pushed was the first null of the run. A plain null has length 1 and
            // leaves nothing pending.
            if (nulls > 0) pendingNulls = nulls - 1;
        }
        // Runs do not carry over into the enclosing list, so leftovers mean the run and the
        // declared count disagree.
        if (pendingNulls > 0) return Fail("null run runs past the last item");
        return true;
    }

    // A record in a value position. `nulls` is set to the length of a null run (1 for a null).
    bool ReadValueRecord(int depth, Value& value, std::size_t& nulls) {
        nulls = 0;
        for (;;) {
            std::uint8_t type = 0;
            if (!U8(type, "record type")) return false;
            switch (type) {
                case kBinaryLibrary:
                    if (!ReadLibrary()) return false;
                    // A library record may precede a value but does not fill the slot, so the loop
                    // goes on to the next record.
                    continue;
                case kObjectNull:
                    value = Value::Null();
                    nulls = 1;
                    return true;
                case kObjectNullMultiple256: {
                    std::uint8_t n = 0;
                    if (!U8(n, "null run")) return false;
                    return StartNullRun(n, value, nulls);
                }
                case kObjectNullMultiple: {
                    std::int32_t n = 0;
                    if (!I32(n, "null run")) return false;
                    return StartNullRun(n, value, nulls);
                }
                case kMemberReference:
                    value = Value::Ref(0);
                    // The target is not looked up here, as it may not have been read yet;
                    // CheckReferences does that at the end.
                    return I32(value.ref, "reference");
                case kMemberPrimitiveTyped: {
                    PrimitiveType p = PrimitiveType::None;
                    // Sets the kind first; ReadPrimitive then fills in the primitive in place.
                    value = Value::Of({});
                    return PrimitiveCode(p, "typed primitive") && ReadPrimitive(p, value.primitive);
                }
                default: {
                    if (!IsObjectRecord(type)) {
                        return Fail("record " + RecordName(type) + " where a value belongs");
                    }
                    std::int32_t id = 0;
                    // The nested object goes into stream_.objects under its own id, and the slot
                    // gets the same kind of reference as if it had been defined elsewhere.
                    if (!ReadObject(type, depth + 1, id)) return false;
                    value = Value::Ref(id);
                    return true;
                }
            }
        }
    }

    bool StartNullRun(std::int64_t n, Value& value, std::size_t& nulls) {
        // Takes int64 so that the one-byte and four-byte forms share this check. A run of 0 must
        // fail: its record still occupies a slot, which would then hold a null the run did not
        // count.
        if (n < 1) return Fail("null run of " + std::to_string(n) + " items");
        value = Value::Null();
        nulls = static_cast<std::size_t>(n);
        return true;
    }

    // ---- after the message end

    bool CheckReferences() {
        // Also rejects a stream with no objects at all, since no root can then be found.
        if (stream_.objects.count(stream_.rootId) == 0) {
            return Fail("root object id " + std::to_string(stream_.rootId) +
                        " is not in the stream");
        }
        for (const auto& [id, object] : stream_.objects) {
            // References live in values alone; for strings and primitive arrays the list is empty
            // and the loop does nothing.
            for (const auto& value : object.values) {
                if (value.kind != Value::Kind::Reference) continue;
                // Presence is all that is checked, so cycles and objects that refer to themselves
                // are accepted.
                if (stream_.objects.count(value.ref) != 0) continue;
                return Fail("object " + std::to_string(id) + " refers to missing object " +
                            std::to_string(value.ref));
            }
        }
        return true;
    }
};

}  // namespace

// A new Reader for each call, so the position, class map and null budget start afresh.
ReadResult ReadStream(std::span<const std::uint8_t> bytes) { return Reader(bytes).Run(); }

}  // namespace engine::nrbf
