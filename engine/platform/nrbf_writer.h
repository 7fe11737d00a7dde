#pragma once
// Writes an nrbf::Stream as MS-NRBF bytes, in the record order the .NET binary formatter uses.

#include "engine/platform/nrbf_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::nrbf {

/// Outcome of WriteStream: the bytes, or an error naming the object and what was wrong.
struct WriteResult {
    std::vector<std::uint8_t> bytes;
    std::string error;  ///< empty on success
    bool Ok() const { return error.empty(); }
};

/// Writes the header, then the root and every object reachable from it, breadth first: a
/// string is written inline where it is first referenced, other objects as a reference and then
/// as a record of their own; a class's library record comes right before its first use, and
/// later objects of a class point back to the first one's layout. Nulls in arrays are written
/// as runs. Objects that the root does not reach are left out. Never throws.
WriteResult WriteStream(const Stream& stream);

}  // namespace engine::nrbf
