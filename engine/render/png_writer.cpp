/*
 * Checks an image's size and buffer length, then hands it to stb_image_write as tightly packed
 * RGBA rows, logging the path on each failure.
 */
#include "engine/render/png_writer.h"

#include <cstddef>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "engine/core/log.h"

#include <stb_image_write.h>

namespace engine {

bool SavePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Error("png: " + path + ": size " + std::to_string(width) + "x" +
                   std::to_string(height) + " outside 1..16384");
        return false;
    }
    // At the 16384 limit this reaches 2^30 bytes, and the row stride passed below is 65536. A
    // longer buffer is accepted and its tail ignored.
    std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() < needed) {
        Log::Error("png: " + path + ": pixels hold " + std::to_string(rgba.size()) + " bytes, " +
                   std::to_string(needed) + " needed");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("png: " + path + ": cannot write file");
        return false;
    }
    return true;
}

}  // namespace engine
