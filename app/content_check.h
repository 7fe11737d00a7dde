#pragma once
// The "content check" tool: loads every build scene and level template without running them
// and reports what would break a level in play, each problem with its file and object path.

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

/// Every problem found under `assetsDir`, one line each: "<file>: <object path>: <message>".
/// Empty when the content is clean.
std::vector<std::string> CheckContent(const std::string& assetsDir);

/// Runs "content check [--assets DIR]"; argv[0] is "content". Problems go to `out`, usage
/// errors to `err`. Returns 0 when clean, 1 when problems were found, 2 for bad usage.
int RunContentCheck(int argc, char** argv, std::ostream& out, std::ostream& err);
int RunContentCheck(int argc, char** argv);

}  // namespace app
