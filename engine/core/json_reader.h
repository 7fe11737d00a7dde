#pragma once
// Reading content JSON from disk or from text, bounded so that no file can exhaust the stack or
// memory: every failure is one message naming the file and the place in it.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Content {

/// Largest content file read, in bytes; the biggest authored level is about 100 KiB.
constexpr std::size_t kMaxContentFileBytes = 16u << 20;
/// Deepest nesting of JSON arrays and objects; an object and its "children" take two levels.
constexpr int kMaxJsonDepth = 128;

/// Parses `text`; false with "<name>: <place>: <why>" in `error`. Never throws.
bool ParseJson(std::string_view text, const std::string& name, nlohmann::json& out,
               std::string& error);
/// Reads a regular file of at most kMaxContentFileBytes into JSON; false with an error naming
/// the file. FIFOs, devices and folders are refused without reading from them.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace engine::Content
