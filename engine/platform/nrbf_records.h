/*
 * Names the one-byte code that opens each record and offers two helpers over those codes.
 * IsObjectRecord sorts a code into object-defining or not, by two numeric ranges, and RecordName
 * turns a code into text for messages. Both are pure functions of the byte they are given, so they
 * can be called in any order.
 */
#pragma once
// Record type codes of MS-NRBF; shared by the nrbf reader and writer only.

#include <cstdint>
#include <string>

namespace engine::nrbf {

// The numbers are part of the wire format. IsObjectRecord also compares them by order, so a
// renumbered constant would change both the bytes and that test.
inline constexpr std::uint8_t kSerializedStreamHeader = 0;
inline constexpr std::uint8_t kClassWithId = 1;
inline constexpr std::uint8_t kSystemClassWithMembers = 2;
inline constexpr std::uint8_t kClassWithMembers = 3;
inline constexpr std::uint8_t kSystemClassWithMembersAndTypes = 4;
inline constexpr std::uint8_t kClassWithMembersAndTypes = 5;
inline constexpr std::uint8_t kBinaryObjectString = 6;
inline constexpr std::uint8_t kBinaryArray = 7;
inline constexpr std::uint8_t kMemberPrimitiveTyped = 8;
inline constexpr std::uint8_t kMemberReference = 9;
inline constexpr std::uint8_t kObjectNull = 10;
inline constexpr std::uint8_t kMessageEnd = 11;
inline constexpr std::uint8_t kBinaryLibrary = 12;
inline constexpr std::uint8_t kObjectNullMultiple256 = 13;
inline constexpr std::uint8_t kObjectNullMultiple = 14;
inline constexpr std::uint8_t kArraySinglePrimitive = 15;
inline constexpr std::uint8_t kArraySingleObject = 16;
inline constexpr std::uint8_t kArraySingleString = 17;
// Named here so that RecordName can tell an unsupported call record from an unknown code;
// IsObjectRecord returns false for it and for the return record.
inline constexpr std::uint8_t kMethodCall = 21;
inline constexpr std::uint8_t kMethodReturn = 22;

/// Records that define an object (and so may stand where a value belongs).
constexpr bool IsObjectRecord(std::uint8_t type) {
    // The ranges are 1 to 7 and 15 to 17. Code 6 (string) passes; 9 (reference) and 10 (null) do
    // not, because they stand for a value without defining an object, and neither does 12
    // (library).
    return (type >= kClassWithId && type <= kBinaryArray) ||
           (type >= kArraySinglePrimitive && type <= kArraySingleString);
}

/// Name and code of a record type for messages ("MethodCall (21)").
inline std::string RecordName(std::uint8_t type) {
    switch (type) {
        case kSerializedStreamHeader:
            return "SerializedStreamHeader (0)";
        case kClassWithId:
            return "ClassWithId (1)";
        case kSystemClassWithMembers:
            return "SystemClassWithMembers (2)";
        case kClassWithMembers:
            return "ClassWithMembers (3)";
        case kSystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes (4)";
        case kClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes (5)";
        case kBinaryObjectString:
            return "BinaryObjectString (6)";
        case kBinaryArray:
            return "BinaryArray (7)";
        case kMemberPrimitiveTyped:
            return "MemberPrimitiveTyped (8)";
        case kMemberReference:
            return "MemberReference (9)";
        case kObjectNull:
            return "ObjectNull (10)";
        case kMessageEnd:
            return "MessageEnd (11)";
        case kBinaryLibrary:
            return "BinaryLibrary (12)";
        case kObjectNullMultiple256:
            return "ObjectNullMultiple256 (13)";
        case kObjectNullMultiple:
            return "ObjectNullMultiple (14)";
        case kArraySinglePrimitive:
            return "ArraySinglePrimitive (15)";
        case kArraySingleObject:
            return "ArraySingleObject (16)";
        case kArraySingleString:
            return "ArraySingleString (17)";
        case kMethodCall:
            return "MethodCall (21, not supported)";
        case kMethodReturn:
            return "MethodReturn (22, not supported)";
        // Covers the gap from 18 to 20 and everything above 22. The byte is printed as a decimal
        // number, so 200 gives "of unknown type 200".
        default:
            return "of unknown type " + std::to_string(type);
    }
}

}  // namespace engine::nrbf
