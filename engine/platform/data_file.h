#pragma once
// Where a file of the data folder really is when the player has made it a symbolic link.
// A link is followed only to a regular file, or to a file not made yet inside the folder the
// link sits in; a link to a folder, a device or a missing file elsewhere is refused, so the
// game never renames or writes through it.

#include <ctime>
#include <string>
#include <string_view>

namespace engine {

/// `path` itself when it is no link; the regular file (or the not-yet-made file inside the
/// link's own folder) that a link at `path` ends at; empty with `error` naming the link and
/// its target otherwise.
std::string ResolveDataFile(const std::string& path, std::string& error);

/// Moves a file that cannot be read to "<path>.broken-<UTC yyyymmddThhmmssZ>" (with "-1",
/// "-2"... when that name is taken; an earlier copy is never replaced). Returns the new name;
/// empty, with `error`, when it could not be moved. `error` is also set when the copy was
/// made but `path` could not be removed.
std::string MoveDataFileAside(const std::string& path, std::time_t now, std::string& error);

/// Replaces the file at `path` (already resolved) with `text` through a flushed temporary
/// file renamed over it, so a crash leaves the old file or the new one. False with `error`;
/// the old file is then unchanged.
bool WriteDataFileAtomically(const std::string& path, std::string_view text, std::string& error);

}  // namespace engine
