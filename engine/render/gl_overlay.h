#pragma once
// The 2D overlay: vertex streams collected during the frame and drawn in submission order,
// one draw call per run of the same texture.

#include "engine/render/gl_api.h"
#include "engine/render/gl_renderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class OverlayBatcher {
public:
    bool Init();
    void Destroy();
    void Clear();
    /// `texture` is a GL texture name; 0 means plain colour.
    void Add(std::span<const Vertex2D> vertices, GLuint texture);
    /// Draws everything queued; adds its draw calls and triangles to `stats`.
    void Draw(glm::ivec2 screen, RenderStats& stats);
    bool Empty() const { return vertices_.empty(); }

private:
    struct Run {
        GLuint texture = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    GLuint program_ = 0;
    GLint uScreen_ = -1;
    GLint uTexture_ = -1;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint white_ = 0;
    std::vector<Vertex2D> vertices_;
    std::vector<Run> runs_;
};

}  // namespace engine
