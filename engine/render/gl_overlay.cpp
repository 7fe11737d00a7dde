/*
 * Queues 2D triangles on the CPU and draws them with one shader from one streamed vertex buffer.
 * Add appends vertices and extends the last run or opens a new one, and Draw uploads the whole
 * list and issues a draw call per run. Draw leaves the queue as it is, so the caller must call
 * Clear before the next frame. Init has to succeed first, with the GL context current.
 */
#include "engine/render/gl_overlay.h"

#include "engine/render/gl_shader.h"
#include "engine/render/gl_shader_sources.h"

#include <cstddef>
#include <cstdint>

namespace engine {

bool OverlayBatcher::Init() {
    program_ = BuildProgram("overlay", kOverlayVertexShader, kOverlayFragmentShader);
    if (!program_) return false;
    uScreen_ = Uniform(program_, "uScreen");
    uTexture_ = Uniform(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // The attribute pointers below record whichever buffer is bound here, so this bind must come
    // before them.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, colour)));
    glBindVertexArray(0);
    // Untextured vertices sample a 1x1 white texture, so one shader serves both.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Only level 0 is uploaded, and the default minifying filter wants mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void OverlayBatcher::Destroy() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (white_) glDeleteTextures(1, &white_);
    // Zeroed names make a second Destroy harmless and make Draw return early.
    program_ = vao_ = buffer_ = white_ = 0;
    Clear();
}

void OverlayBatcher::Clear() {
    vertices_.clear();
    runs_.clear();
}

void OverlayBatcher::Add(std::span<const Vertex2D> vertices, GLuint texture) {
    // Whole triangles only: 8 vertices become 6.
    std::size_t count = vertices.size() - vertices.size() % 3;
    // Keeps every offset and count within GLint.
    constexpr std::size_t kMaxVertices = std::size_t{1} << 24;
    // A batch that would pass the limit is dropped whole; what is already queued stays.
    if (count == 0 || vertices_.size() + count > kMaxVertices) return;
    // Only neighbours merge, which keeps submission order: textures A, A, B, A give three runs.
    if (runs_.empty() || runs_.back().texture != texture) {
        runs_.push_back({texture, vertices_.size(), 0});
    }
    vertices_.insert(vertices_.end(), vertices.begin(),
                     vertices.begin() + static_cast<std::ptrdiff_t>(count));
    runs_.back().count += count;
}

void OverlayBatcher::Draw(glm::ivec2 screen, RenderStats& stats) {
    if (vertices_.empty() || !program_) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
    // 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(screen.x), static_cast<float>(screen.y));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, so the upload needs it bound
    // again.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex2D)),
                 vertices_.data(), GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : white_);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<std::int64_t>(run.count / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
