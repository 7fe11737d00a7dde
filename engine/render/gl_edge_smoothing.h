#pragma once
// Smooths the stair-stepped edges of a frame drawn with one sample per pixel (software GL,
// where multisampling is off): a copy of the frame is read back through a luma-directed blur
// along each edge, the usual fast approximate anti-aliasing. Flat areas stay exactly as drawn.

#include "engine/render/gl_api.h"
#include "engine/render/gl_frame_target.h"

namespace engine {

class EdgeSmoothing {
public:
    /// Smooths `target` (one sample) in place. False, with the frame left as it was, when the
    /// GL objects cannot be made (logged once).
    bool Apply(const FrameTarget& target);
    void Destroy();

private:
    bool Make(int width, int height);

    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint fbo_ = 0;
    GLuint texture_ = 0;
    GLint texel_ = -1;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
};

}  // namespace engine
