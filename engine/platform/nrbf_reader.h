#pragma once
// Reads an MS-NRBF stream (what the .NET binary formatter writes) into an nrbf::Stream.

#include "engine/platform/nrbf_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine::nrbf {

/// Outcome of ReadStream: the stream, or an error naming the byte offset and what was wrong.
struct ReadResult {
    std::optional<Stream> stream;
    std::string error;         ///< empty on success
    std::size_t consumed = 0;  ///< bytes read up to and including the message end
};

/// Nesting of inline records (structs inside structs) beyond this is refused.
inline constexpr int kMaxReadDepth = 64;

/// Array elements that a whole stream may hold beyond its remaining bytes (only null runs
/// can encode more elements than bytes). 65536.
inline constexpr std::size_t kMaxNullRunExcess = 65536;

/// Reads one stream from the start of `bytes`; bytes after the message end are left alone.
/// Accepts the header, library, class (all five forms), string, array (single primitive, object,
/// string and general), primitive-typed, reference, null and null-run records; refuses any other
/// record, any count that the remaining input cannot hold (beyond kMaxNullRunExcess for null
/// runs), too deep nesting, duplicate ids and unresolved references.
/// Never throws.
ReadResult ReadStream(std::span<const std::uint8_t> bytes);

}  // namespace engine::nrbf
