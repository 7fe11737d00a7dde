#pragma once
// The off-screen target every frame is drawn into: RGBA8 colour and 24-bit depth
// renderbuffers, multisampled when asked, resolved into a plain colour buffer at the end of
// the frame. Reading pixels from it works the same with a hidden window or none shown.

#include "engine/render/gl_api.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// Samples to draw with on the GL named `renderer` (GL_RENDERER) that allows `maxSamples`:
/// four where the GPU can, one on a software rasteriser, where multisampling costs a quarter
/// of the frame for edges few see, and one where the context has no multisampling.
int SampleCountFor(std::string_view renderer, int maxSamples);

class FrameTarget {
public:
    /// Makes sure the target has this size, recreating it when it changes. False if the
    /// driver refuses the framebuffer (logged).
    bool Resize(int width, int height);
    /// Samples per pixel, 1 or more (the caller keeps it within GL_MAX_SAMPLES); takes effect
    /// at the next Resize. Default 1.
    void SetSamples(int samples);
    int Samples() const { return samples_; }
    /// Binds the buffer that draws go to.
    void Bind() const;
    /// Makes the frame drawn so far readable (a no-op with one sample).
    void Resolve() const;
    /// Copies the colour to the window's framebuffer, scaled to width x height.
    void BlitToWindow(int width, int height) const;
    /// Copies the colour, filtered, over the whole of `other` (which has one sample).
    void BlitInto(const FrameTarget& other) const;
    /// Copies the colour, unfiltered, into framebuffer `fbo` of the same size.
    void CopyTo(GLuint fbo) const;
    /// RGBA8, top row first.
    std::vector<std::uint8_t> Read() const;
    void Destroy();
    glm::ivec2 Size() const { return {width_, height_}; }
    bool IsValid() const { return fbo_ != 0; }

private:
    GLuint fbo_ = 0;  // single-sampled: read, blitted, and drawn to with one sample
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint msFbo_ = 0;  // drawn to when multisampled
    GLuint msColour_ = 0;
    GLuint msDepth_ = 0;
    int samples_ = 1;
    int madeSamples_ = 1;  // of the buffers now allocated
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
