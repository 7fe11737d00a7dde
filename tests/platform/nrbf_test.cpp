/*
 * Checks the NRBF reader and writer against each other, against reference save files and against
 * bytes put together by hand. Good input goes from bytes to a Stream and back, and the result must
 * equal the input byte for byte, so record order and the choice of record kinds count as well as
 * the values. Bad input must give no stream and a message that says where reading stopped. Wire
 * builds the small byte streams, while RichStream builds a model in memory that the writer tests
 * start from and then break in one place each.
 */
#include "engine/platform/nrbf_reader.h"
#include "engine/platform/nrbf_writer.h"

#include "support/test_data.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace engine::nrbf;
using Bytes = std::vector<std::uint8_t>;

// A file that can't be opened gives an empty vector, not an error, so a caller that needs the
// contents has to check for that.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string TestData(const std::string& name) {
    return testing_support::TestDataPath("save/" + name);
}

// Hand-assembles wire bytes, so reader tests do not lean on the writer.
struct Wire {
    Bytes b;
    // Keeps the low byte of v and returns the Wire itself, so that a whole record can be written
    // as one chain of calls.
    Wire& U8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Writes the low byte first, as the format wants: 200000 is 0x00030D40 and goes out as 40 0D
    // 03 00. The cast to unsigned makes the shifts plain bit moves for negative values too, so -1
    // becomes four FF bytes.
    Wire& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            U8(static_cast<int>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    // The length prefix holds seven bits per byte, with the top bit saying that another byte
    // follows. One byte is therefore right up to 127 bytes of text; a longer string would be read
    // with a wrong length.
    Wire& Str(const std::string& s) {
        U8(static_cast<int>(s.size()));  // short strings only
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Record 0 carries the root id, the header id -1 and the format version as major 1, minor 0.
    // The version case below writes these fields itself to put 2 in the place of the major number.
    Wire& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // Library 2 and an untyped class "A" (id 1) with one member "x".
    Wire& ClassA(std::int32_t id = 1) {
        // Ends right after the layout, where the value of x is due. The caller must append that
        // record, for example U8(9).I32(7) for a reference to object 7.
        return U8(12).I32(2).Str("Lib").U8(3).I32(id).Str("A").I32(1).Str("x").I32(2);
    }
};

TEST(Nrbf, ReferenceFilesReadAndWriteBackToTheSameBytes) {
    for (const char* name : {"default.data", "progress.data", "maxed.data"}) {
        SCOPED_TRACE(name);
        const Bytes bytes = ReadFile(TestData(name));
        // Stops here if the file could not be read, before the emptiness shows up as a confusing
        // reader error.
        ASSERT_FALSE(bytes.empty());
        ReadResult read = ReadStream(bytes);
        ASSERT_TRUE(read.stream) << read.error;
        // The reader has to use the whole file; bytes left over after the end record would be lost
        // when writing back.
        EXPECT_EQ(read.consumed, bytes.size());
        const Stream& s = *read.stream;
        EXPECT_EQ(s.ClassOf(*s.Find(s.rootId))->name, "StandardAssets.SaveData");
        EXPECT_EQ(s.libraries.at(2),
                  "CanalSweep, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
        WriteResult written = WriteStream(s);
        ASSERT_TRUE(written.Ok()) << written.error;
        EXPECT_EQ(written.bytes, bytes);
    }
}

TEST(Nrbf, ReadsUntypedMembersInlineStringsAndNullRuns) {
    Wire w;
    w.Header().U8(12).I32(2).Str("Lib");
    w.U8(3).I32(1).Str("A").I32(3).Str("n").Str("s").Str("arr").I32(2);
    // The layout above gives names but no types, so each value must be a full record that names
    // its own type.
    w.U8(8).U8(8).I32(7);                                     // MemberPrimitiveTyped Int32 7
    w.U8(6).I32(5).Str("hi");                                 // inline string
    // The reference comes before the object it names, so the reader can't insist that an id is
    // known when it meets it. Object 6 follows as a record of its own after the root's last
    // member.
    w.U8(9).I32(6);                                           // reference to the array below
    w.U8(16).I32(6).I32(5).U8(13).U8(3).U8(9).I32(5).U8(10);  // {null x3, "hi", null}
    w.U8(11);
    ReadResult read = ReadStream(w.b);
    ASSERT_TRUE(read.stream) << read.error;
    const Stream& s = *read.stream;
    const Object& root = *s.Find(1);
    ASSERT_EQ(root.values.size(), 3u);
    EXPECT_EQ(root.values[0], Value::Of(Primitive::Int32(7)));
    // A string written inline still becomes an object with its own id. The member holds just a
    // reference to 5, the same kind of value that the array uses for its fourth element.
    EXPECT_EQ(s.Find(root.values[1].ref)->text, "hi");
    const Object& array = *s.Find(6);
    EXPECT_EQ(array.kind, ObjectKind::ObjectArray);
    const std::vector<Value> expected = {Value::Null(), Value::Null(), Value::Null(), Value::Ref(5),
                                         Value::Null()};
    EXPECT_EQ(array.values, expected);
    // The formatter's own record order comes back unchanged.
    WriteResult written = WriteStream(s);
    // Equal bytes mean that the writer puts the string inline but the array after the root, and
    // that it uses a run for the three nulls but the single-null record for the last one.
    ASSERT_TRUE(written.Ok()) << written.error;
    EXPECT_EQ(written.bytes, w.b);
}

// A graph that uses every other record kind: a class written twice (the second time by id),
// typed members of each binary type, general arrays, every primitive type.
Stream RichStream() {
    Stream s;
    s.rootId = 1;
    s.libraries[2] = "Game, Version=1.0.0.0";
    ClassInfo b;
    b.name = "Game.B";
    b.libraryId = 2;
    b.memberNames = {"i", "s", "o", "next", "chars", "grid"};
    b.memberTypes = {MemberType::Of(PrimitiveType::Int32),
                     {BinaryType::String, PrimitiveType::None, {}, 0},
                     {BinaryType::Object, PrimitiveType::None, {}, 0},
                     {BinaryType::Class, PrimitiveType::None, "Game.B", 2},
                     MemberType::ArrayOf(PrimitiveType::Char),
                     {BinaryType::ObjectArray, PrimitiveType::None, {}, 0}};
    // The order of the two pushes matters, because objects name their class by index. Game.B gets
    // index 0, which first and second use without setting classIndex, and the system class gets 1,
    // which thing sets.
    s.classes.push_back(b);
    ClassInfo sys;
    sys.name = "System.Thing";
    sys.system = true;
    // With no types in the layout, the value of d has to carry its primitive type in the stream,
    // or its UInt64 could not come back as one.
    sys.withTypes = false;
    sys.memberNames = {"d"};
    s.classes.push_back(sys);

    Object first;
    // Values stand in the order of memberNames, so i is -5, s is string 20, next is object 3,
    // chars is 4 and grid is 5. The member o holds a primitive although its type is Object.
    first.values = {Value::Of(Primitive::Int32(-5)),
                    Value::Ref(20),
                    Value::Of({PrimitiveType::Double, 0x400921FB54442D18ull, {}}),
                    Value::Ref(3),
                    Value::Ref(4),
                    Value::Ref(5)};
    Object second;
    // String 20 is shared with the first object. Its text may be written just once, since the
    // reader refuses an id that is defined twice.
    second.values = {Value::Of(Primitive::Int32(6)),
                     Value::Ref(20),
                     Value::Ref(6),
                     Value::Null(),
                     Value::Null(),
                     Value::Ref(7)};
    Object chars;
    chars.kind = ObjectKind::PrimitiveArray;
    chars.primitives.type = PrimitiveType::Char;
    // The four code points take one, two, three and four bytes in UTF-8, so each encoded length is
    // covered.
    for (std::uint64_t cp : {0x61ull, 0xE9ull, 0x20ACull, 0x1F600ull}) {
        chars.primitives.Push({PrimitiveType::Char, cp, {}});
    }
    Object strings;  // a string array: a repeated string and a long null run
    strings.kind = ObjectKind::StringArray;
    strings.values.push_back(Value::Ref(21));
    // A run of 300 is more than the one-byte count of the short null-run record can hold, which
    // ends at 255, so the writer must use the record with a 32-bit count.
    strings.values.insert(strings.values.end(), 300, Value::Null());
    strings.values.push_back(Value::Ref(21));
    Object grid;  // int[2,3]
    grid.kind = ObjectKind::BinaryArray;
    grid.arrayType = BinaryArrayType::Rectangular;
    grid.lengths = {2, 3};
    grid.elementType = MemberType::Of(PrimitiveType::Int32);
    grid.primitives.type = PrimitiveType::Int32;
    // The elements lie in one flat list, and their number must equal the product of the lengths,
    // here 2 * 3 = 6.
    for (int i = 0; i < 6; ++i) grid.primitives.Push(Primitive::Int32(i * 100));
    Object jagged;  // object[][] with lower bound 1, holding the system class and a decimal[]
    jagged.kind = ObjectKind::BinaryArray;
    jagged.arrayType = BinaryArrayType::SingleOffset;
    jagged.lengths = {2};
    jagged.lowerBounds = {1};
    jagged.elementType = {BinaryType::Object, PrimitiveType::None, {}, 0};
    jagged.values = {Value::Ref(8), Value::Ref(9)};
    Object thing;
    thing.classIndex = 1;
    thing.values = {Value::Of({PrimitiveType::UInt64, 0xFFFFFFFFFFFFFFFFull, {}})};
    Object decimals;
    decimals.kind = ObjectKind::PrimitiveArray;
    decimals.primitives.type = PrimitiveType::Decimal;
    // A decimal is kept as text and its 64-bit field stays 0. The second value has 29 digits, more
    // than 64 bits could hold.
    decimals.primitives.Push({PrimitiveType::Decimal, 0, "1.5"});
    decimals.primitives.Push({PrimitiveType::Decimal, 0, "-79228162514264337593543950335"});
    Object text;
    text.kind = ObjectKind::String;
    text.text = "caf\xC3\xA9";
    Object other = text;
    other.text = "x";

    s.objects = {{1, first},  {3, second}, {4, chars},    {5, strings}, {6, grid},
                 {7, jagged}, {8, thing},  {9, decimals}, {20, text},   {21, other}};
    return s;
}

TEST(Nrbf, RichGraphRoundTripsThroughBytes) {
    const Stream model = RichStream();
    WriteResult first = WriteStream(model);
    ASSERT_TRUE(first.Ok()) << first.error;
    ReadResult read = ReadStream(first.bytes);
    ASSERT_TRUE(read.stream) << read.error;
    EXPECT_EQ(read.stream->objects, model.objects);
    EXPECT_EQ(read.stream->libraries, model.libraries);
    // The class layouts are not compared directly above. Writing the stream that was read and
    // getting the same bytes shows that they survived too.
    WriteResult second = WriteStream(*read.stream);
    ASSERT_TRUE(second.Ok()) << second.error;
    EXPECT_EQ(second.bytes, first.bytes);

    // The second B reuses the first one's layout, and the long null run is one record.
    const Wire classWithId = Wire().U8(1).I32(3).I32(1);
    // Looks for record 1 with object id 3 and metadata id 1, which says that object 3 has the
    // layout already written with object 1.
    EXPECT_NE(std::search(first.bytes.begin(), first.bytes.end(), classWithId.b.begin(),
                          classWithId.b.end()),
              first.bytes.end());
    const Wire nullRun = Wire().U8(14).I32(300);
    EXPECT_NE(
        std::search(first.bytes.begin(), first.bytes.end(), nullRun.b.begin(), nullRun.b.end()),
        first.bytes.end());
}

TEST(Nrbf, WriterRefusesInconsistentGraphs) {
    Stream dangling = RichStream();
    // Each block starts from a fresh RichStream, so just one thing is wrong in it. Here the string
    // member of object 3 points at an id that no object has.
    dangling.objects.at(3).values[1] = Value::Ref(99);
    EXPECT_NE(WriteStream(dangling).error.find("missing object 99"), std::string::npos);

    Stream wrongType = RichStream();
    wrongType.objects.at(1).values[0] = Value::Of(Primitive::Bool(true));
    EXPECT_NE(WriteStream(wrongType).error.find("member i of Game.B needs a Int32"),
              std::string::npos);

    Stream shortGrid = RichStream();
    // The lengths now ask for 2 * 4 = 8 elements while the grid still holds 6.
    shortGrid.objects.at(6).lengths = {2, 4};
    EXPECT_FALSE(WriteStream(shortGrid).Ok());

    Stream noRoot = RichStream();
    noRoot.rootId = 42;
    EXPECT_FALSE(WriteStream(noRoot).Ok());
}

// Nests `depth` objects of class A inside each other, each inline in its parent's member.
Bytes Nested(int depth) {
    Wire w;
    // Unlike ClassA, this layout has types: x is of type Object, so it may hold a record of the
    // same class. The root takes id 1 and is the outermost object.
    w.Header().U8(12).I32(2).Str("Lib").U8(5).I32(1).Str("A").I32(1).Str("x").U8(2).I32(2);
    // Each record opens the next object as the value of the x before it, with ids from 2 up. Depth
    // 2 gives objects 1, 2 and 3, and the one null below fills the innermost x.
    for (int i = 0; i < depth; ++i) w.U8(1).I32(i + 2).I32(1);
    w.U8(10).U8(11);
    return w.b;
}

struct BadCase {
    const char* name;
    Bytes bytes;
    const char* error;
};

TEST(Nrbf, RefusesBadStreamsWithAMessage) {
    // Most streams stop where the fault is, so the reader must report it before asking for more.
    // Four prefix bytes FF FF FF 7F give 2^28 - 1 = 268435455. Three Int32 elements need 12 bytes
    // where 8 are left. The lengths 0x10000 * 0x10000 make 2^32, which would wrap to 0 in 32 bits
    // and look like an empty array.
    const std::vector<BadCase> cases = {
        {"empty", {}, "input ends inside stream header"},
        {"no header", Wire().U8(12).b, "does not start with a header"},
        {"version", Wire().U8(0).I32(1).I32(-1).I32(2).I32(0).b, "unsupported format version 2.0"},
        {"method call", Wire().Header().U8(21).b, "MethodCall (21, not supported)"},
        {"unknown record", Wire().Header().U8(0x30).b, "unknown type 48"},
        {"reference at top", Wire().Header().U8(9).I32(1).b, "MemberReference (9) where an object"},
        {"no message end", Wire().Header().U8(6).I32(1).Str("s").b, "input ends inside record"},
        {"string length", Wire().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).b,
         "length 268435455 of string value exceeds"},
        {"string length prefix",
         Wire().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F).b,
         "length of string value is too large"},
        {"array length", Wire().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(1).b,
         "array length 2147483647 exceeds"},
        {"int array length", Wire().Header().U8(15).I32(1).I32(3).U8(8).I32(0).I32(0).b,
         "array length 3 exceeds"},
        {"null run beyond budget",
         Wire().Header().U8(16).I32(1).I32(200000).U8(14).I32(200000).U8(11).b,
         "array of 200000 elements exceeds"},
        {"negative length", Wire().Header().U8(16).I32(1).I32(-1).b, "array length is negative"},
        {"member count", Wire().Header().U8(2).I32(1).Str("A").I32(0x40000000).b,
         "member count 1073741824 exceeds"},
        {"rank", Wire().Header().U8(7).I32(1).U8(2).I32(0x7FFFFFFF).b, "array rank"},
        {"element product",
         Wire().Header().U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(0).U8(1).b,
         "array of more elements than"},
        {"primitive code", Wire().Header().U8(15).I32(1).I32(0).U8(4).b,
         "invalid primitive type 4"},
        {"duplicate id", Wire().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").U8(11).b,
         "object id 1 defined twice"},
        {"dangling reference", Wire().Header().ClassA().U8(9).I32(7).U8(11).b,
         "object 1 refers to missing object 7"},
        {"missing root", Wire().Header(5).U8(6).I32(1).Str("a").U8(11).b, "root object id 5"},
        {"metadata id", Wire().Header().U8(1).I32(1).I32(9).b, "unknown metadata id 9"},
        {"library id", Wire().Header().U8(3).I32(1).Str("A").I32(0).I32(4).b,
         "unknown library id 4"},
        {"null run too long", Wire().Header().U8(16).I32(1).I32(2).U8(13).U8(3).U8(11).b,
         "null run runs past the last item"},
        {"empty null run", Wire().Header().U8(16).I32(1).I32(1).U8(13).U8(0).U8(11).b,
         "null run of 0 items"},
        {"end as a value", Wire().Header().ClassA().U8(11).b, "MessageEnd (11) where a value"},
        {"bad char", Wire().Header().U8(15).I32(1).I32(1).U8(3).U8(0xFF).U8(11).b,
         "invalid UTF-8 lead byte"},
        {"deep nesting", Nested(200), "nested too deeply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult read = ReadStream(c.bytes);
        EXPECT_FALSE(read.stream);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        // rfind with position 0 can match just at the start, so this asks that the message begins
        // with the byte offset.
        EXPECT_EQ(read.error.rfind("at byte ", 0), 0u) << read.error;
    }
    // Nesting below the limit is fine.
    EXPECT_TRUE(ReadStream(Nested(kMaxReadDepth - 1)).stream);
}

TEST(Nrbf, EveryTruncationOfAReferenceFileIsRefused) {
    const Bytes bytes = ReadFile(TestData("maxed.data"));
    // Runs from the empty input to one byte short of the whole file. The full length is left out
    // because that one is valid.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        ReadResult read = ReadStream(std::span(bytes.data(), n));
        ASSERT_FALSE(read.stream) << "prefix of " << n << " bytes";
        ASSERT_FALSE(read.error.empty());
    }
}

}  // namespace
