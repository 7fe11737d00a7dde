/*
 * Turns a SaveData record into save-file bytes and back, going through an in-memory stream of
 * classes and linked objects. Writing builds three objects, the record, its flag list and the
 * list's Boolean array, joined by id references, and hands the stream to the writer. Reading
 * parses the bytes first, then looks members up by name and checks their types, following the same
 * references. One table of integer fields drives the class layout, the written values and the
 * reads, so these stay in step. Failures travel up as false plus a message in a shared error
 * string.
 */
#include "game/framework/save_data.h"

#include "engine/platform/nrbf_model.h"
#include "engine/platform/nrbf_reader.h"
#include "engine/platform/nrbf_writer.h"

#include <string_view>

namespace game {
namespace {

namespace nrbf = engine::nrbf;

// Ids as the .NET formatter hands them out: the root, its library, then objects in the order
// they are first met.
constexpr std::int32_t kRootId = 1;
// The library takes a number from the same sequence as the objects, which is why the list is 3 and
// not 2.
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kListId = 3;
constexpr std::int32_t kItemsId = 4;

// Fields 2 to 12, in file order.
constexpr SaveDataIntField kIntFields[] = {
    {"levelStarts", &SaveData::levelStarts},
    {"level", &SaveData::level},
    {"coins", &SaveData::coins},
    {"capacityMagnet", &SaveData::capacityMagnet},
    {"capacityCollect", &SaveData::capacityCollect},
    {"capacityOil", &SaveData::capacityOil},
    {"capacitySaw", &SaveData::capacitySaw},
    {"rangeMagnet", &SaveData::rangeMagnet},
    {"rangeCollect", &SaveData::rangeCollect},
    {"rangeOil", &SaveData::rangeOil},
    {"rangeSaw", &SaveData::rangeSaw},
};


// Stops right after the element type, so a list whose type name carries another assembly version
// still matches. What follows the comma is not compared.
constexpr std::string_view kBoolListPrefix = "System.Collections.Generic.List`1[[System.Boolean,";

// The order of members here must equal the order in which SaveDataToStream pushes the root's
// values, because names and values are paired by position: one Boolean, eleven integers, the list,
// then the float, 14 in all.
nrbf::ClassInfo SaveDataClass() {
    nrbf::ClassInfo info;
    info.name = kSaveDataClassName;
    info.libraryId = kLibraryId;
    info.memberNames.push_back("privacyPolicyAccepted");
    info.memberTypes.push_back(nrbf::MemberType::Of(nrbf::PrimitiveType::Boolean));
    for (const auto& f : kIntFields) {
        info.memberNames.push_back(f.name);
        info.memberTypes.push_back(nrbf::MemberType::Of(nrbf::PrimitiveType::Int32));
    }
    info.memberNames.push_back("trashes");
    info.memberTypes.push_back(nrbf::MemberType::System(kBoolListTypeName));
    info.memberNames.push_back("lastProgress");
    info.memberTypes.push_back(nrbf::MemberType::Of(nrbf::PrimitiveType::Single));
    return info;
}

// Layout of the list object, whose values SaveDataToStream fills in this same order. It is marked
// as a system class and gets no library id, unlike the record's class.
nrbf::ClassInfo BoolListClass() {
    nrbf::ClassInfo info;
    info.name = kBoolListTypeName;
    info.system = true;
    info.memberNames = {"_items", "_size", "_version"};
    info.memberTypes = {nrbf::MemberType::ArrayOf(nrbf::PrimitiveType::Boolean),
                        nrbf::MemberType::Of(nrbf::PrimitiveType::Int32),
                        nrbf::MemberType::Of(nrbf::PrimitiveType::Int32)};
    return info;
}

// ---- reading

class RecordReader {
public:
    // The object must have a class, since the result of ClassOf is dereferenced here; callers get
    // theirs from ClassObject, which checks that. Only references are kept, so the stream, the
    // object and the error string must outlive the reader.
    RecordReader(const nrbf::Stream& stream, const nrbf::Object& object, std::string& error)
        : stream_(stream), object_(object), info_(*stream.ClassOf(object)), error_(error) {}

    // Searches by name, so the order of members in a file does not matter and extra ones are
    // ignored. The index found in the class is used on the object's values, which must run
    // parallel to the names. The pointer returned points into the object.
    const nrbf::Value* Member(std::string_view name) {
        for (std::size_t i = 0; i < info_.memberNames.size(); ++i) {
            if (info_.memberNames[i] == name) return &object_.values[i];
        }
        error_ = "member " + std::string(name) + " of " + info_.name + " is missing";
        return nullptr;
    }

    // The stored type must match exactly, with no conversion: an Int64 where an Int32 is expected
    // is refused even if its value would fit. `out` is left alone on failure.
    bool Primitive(std::string_view name, nrbf::PrimitiveType type, nrbf::Primitive& out) {
        const nrbf::Value* v = Member(name);
        if (v == nullptr) return false;
        if (v->kind != nrbf::Value::Kind::Primitive || v->primitive.type != type) {
            error_ = "member " + std::string(name) + " of " + info_.name + " is not " +
                     std::string(nrbf::PrimitiveName(type));
            return false;
        }
        out = v->primitive;
        return true;
    }

    bool Int32(std::string_view name, std::int32_t& out) {
        nrbf::Primitive p;
        if (!Primitive(name, nrbf::PrimitiveType::Int32, p)) return false;
        out = p.AsInt32();
        return true;
    }

    const nrbf::Stream& stream_;
    const nrbf::Object& object_;
    const nrbf::ClassInfo& info_;
    std::string& error_;
};

// Gives null both for an unknown id and for an object without a class, so a caller needs one test
// before using ClassOf on the result.
const nrbf::Object* ClassObject(const nrbf::Stream& stream, std::int32_t id) {
    const nrbf::Object* object = stream.Find(id);
    if (object == nullptr || stream.ClassOf(*object) == nullptr) return nullptr;
    return object;
}

// Follows two references: from the member to the list object, then from its _items to the Boolean
// array. The flags, _size and _version are then handed together to BoolList::FromParts, which has
// the last word on whether they fit.
bool ReadTrashes(const nrbf::Stream& stream, const nrbf::Value& value, BoolList& out,
                 std::string& error) {
    // A null list reads as an empty one: the flags are lost, the rest of the record is not.
    if (value.kind == nrbf::Value::Kind::Null) {
        out = BoolList();
        return true;
    }
    const nrbf::Object* list =
        value.kind == nrbf::Value::Kind::Reference ? ClassObject(stream, value.ref) : nullptr;
    if (list == nullptr || !stream.ClassOf(*list)->name.starts_with(kBoolListPrefix)) {
        error = "member trashes is not a list of Boolean";
        return false;
    }
    RecordReader r(stream, *list, error);
    std::int32_t size = 0, version = 0;
    const nrbf::Value* items = r.Member("_items");
    if (items == nullptr || !r.Int32("_size", size) || !r.Int32("_version", version)) {
        return false;
    }
    // Stays empty when _items is null, so _size is then judged against a length of 0.
    std::vector<std::uint8_t> flags;
    if (items->kind == nrbf::Value::Kind::Reference) {
        const nrbf::Object* array = stream.Find(items->ref);
        if (array == nullptr || array->kind != nrbf::ObjectKind::PrimitiveArray ||
            array->primitives.type != nrbf::PrimitiveType::Boolean) {
            error = "member _items of trashes is not a Boolean array";
            return false;
        }
        flags = array->primitives.raw;
    } else if (items->kind != nrbf::Value::Kind::Null) {
        error = "member _items of trashes is not an array";
        return false;
    }
    // Taken before the call because the flags are moved into it, and the error message still needs
    // the array's length.
    const std::size_t length = flags.size();
    if (!BoolList::FromParts(std::move(flags), size, version, out)) {
        error = "member _size of trashes (" + std::to_string(size) + ") is outside its array of " +
                std::to_string(length);
        return false;
    }
    return true;
}

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const SaveDataIntField> SaveDataIntFields() { return kIntFields; }

nrbf::Stream SaveDataToStream(const SaveData& data) {
    nrbf::Stream stream;
    stream.rootId = kRootId;
    stream.libraries[kLibraryId] = kSaveDataLibraryName;
    // The positions matter: the root object below uses classIndex 0 and the list uses 1.
    stream.classes = {SaveDataClass(), BoolListClass()};

    nrbf::Object root;
    root.classIndex = 0;
    root.values.push_back(nrbf::Value::Of(nrbf::Primitive::Bool(data.privacyPolicyAccepted)));
    for (const auto& f : kIntFields) {
        root.values.push_back(nrbf::Value::Of(nrbf::Primitive::Int32(data.*f.field)));
    }
    // Only the id goes into the record; the list itself is a separate object stored under that id
    // below.
    root.values.push_back(nrbf::Value::Ref(kListId));
    root.values.push_back(nrbf::Value::Of(nrbf::Primitive::Single(data.lastProgress)));

    nrbf::Object list;
    list.classIndex = 1;
    // With three flags this holds a reference to object 4, then 3, then the list's version
    // counter.
    list.values = {nrbf::Value::Ref(kItemsId),
                   nrbf::Value::Of(nrbf::Primitive::Int32(data.trashes.Count())),
                   nrbf::Value::Of(nrbf::Primitive::Int32(data.trashes.Version()))};

    nrbf::Object items;
    items.kind = nrbf::ObjectKind::PrimitiveArray;
    items.primitives.type = nrbf::PrimitiveType::Boolean;
    items.primitives.raw = data.trashes.Items();

    stream.objects.emplace(kRootId, std::move(root));
    stream.objects.emplace(kListId, std::move(list));
    stream.objects.emplace(kItemsId, std::move(items));
    return stream;
}

// Checks the root's class name first, then reads each member through one RecordReader.
bool SaveDataFromStream(const nrbf::Stream& stream, SaveData& out, std::string& error) {
    const nrbf::Object* root = ClassObject(stream, stream.rootId);
    if (root == nullptr) {
        error = "root object is not a class record";
        return false;
    }
    const std::string& name = stream.ClassOf(*root)->name;
    if (name != kSaveDataClassName) {
        error = "root object is a " + name + ", not a " + kSaveDataClassName;
        return false;
    }
    RecordReader r(stream, *root, error);
    // Members are collected in a local record, so a failure as late as lastProgress leaves `out`
    // as it was.
    SaveData data;
    nrbf::Primitive p;
    if (!r.Primitive("privacyPolicyAccepted", nrbf::PrimitiveType::Boolean, p)) return false;
    data.privacyPolicyAccepted = p.AsBool();
    for (const auto& f : kIntFields) {
        // The member pointer lets the value land directly in its field, and the first bad field
        // ends the read with its own message.
        if (!r.Int32(f.name, data.*f.field)) return false;
    }
    const nrbf::Value* trashes = r.Member("trashes");
    if (trashes == nullptr || !ReadTrashes(stream, *trashes, data.trashes, error)) return false;
    if (!r.Primitive("lastProgress", nrbf::PrimitiveType::Single, p)) return false;
    data.lastProgress = p.AsSingle();
    out = std::move(data);
    return true;
}

std::vector<std::uint8_t> SerializeSaveData(const SaveData& data) {
    // The stream is built from a fixed layout, so writing it cannot fail.
    return nrbf::WriteStream(SaveDataToStream(data)).bytes;
}

// Can fail at two stages: the bytes do not parse as a stream, or they do but the stream does not
// hold the expected record. The message comes from the stage that failed.
bool DeserializeSaveData(std::span<const std::uint8_t> bytes, SaveData& out, std::string& error) {
    nrbf::ReadResult read = nrbf::ReadStream(bytes);
    if (!read.stream) {
        error = read.error;
        return false;
    }
    return SaveDataFromStream(*read.stream, out, error);
}

}  // namespace game
