#pragma once
// The "save" tool sub-commands: show a save file as JSON, or change fields of it.

#include <iosfwd>
#include <string>

namespace game {
struct SaveData;
}

namespace app {

/// Runs "save show FILE" or "save set FILE key=value..."; argv[0] is "save". Output goes to
/// standard output, messages to standard error. Returns 0 on success, 2 for bad input (the file
/// is then untouched), 1 when writing fails.
int RunSaveTool(int argc, char** argv);
/// RunSaveTool writing to the given streams.
int RunSaveTool(int argc, char** argv, std::ostream& out, std::ostream& err);

/// The record as one line of JSON (no newline): every field by name in file order, trashes as
/// an array of true/false, lastProgress in its shortest form (non-finite values as strings).
std::string SaveDataToJson(const game::SaveData& data);

}  // namespace app
