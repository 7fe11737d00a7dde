#pragma once
// Saving screenshots as PNG files.

#include <cstdint>
#include <span>
#include <string>

namespace engine {

/// Writes an RGBA8 image, rows from the top, to `path`. Returns false (and logs, naming the
/// file) when the size is not 1..16384 per side, `rgba` holds fewer than width*height*4 bytes,
/// or the file cannot be written.
bool SavePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace engine
