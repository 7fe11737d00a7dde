/*
 * Smooths jagged edges in a finished frame with one full-screen pass. Apply copies the frame into
 * a texture owned by this object, then draws it back over the target through a shader that blurs
 * only where brightness changes sharply. Make builds the program once and the texture again
 * whenever the size changes. A failure is remembered, so later calls return at once.
 */
#include "engine/render/gl_edge_smoothing.h"

#include "engine/core/log.h"
#include "engine/render/gl_shader.h"

namespace engine {
namespace {

// One triangle over the whole screen, from the vertex index alone.
constexpr const char* kVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A pixel counts as flat when its contrast with two neighbours is below 0.05 or 15% of the
// brightest, whichever is larger: at a brightness of 0.8 the limit is 0.12. Otherwise four
// diagonal reads give the edge's direction. Result a averages two samples close to the pixel and b
// adds two further out; if b's brightness leaves the range of the pixels read around it, it has
// crossed another edge and a is used.
constexpr const char* kFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColour;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    // Neighbours unfiltered: texelFetch is far cheaper than a filtered read on software GL.
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 top = textureSize(uFrame, 0) - 1;
    vec4 centre = texelFetch(uFrame, at, 0);
    float m = Luma(centre.rgb);
    // Two neighbours find the flat pixels, most of a frame, before any more reads.
    float e = Luma(texelFetch(uFrame, min(at + ivec2(1, 0), top), 0).rgb);
    float n = Luma(texelFetch(uFrame, min(at + ivec2(0, 1), top), 0).rgb);
    float bright = max(m, max(e, n));
    if (bright - min(m, min(e, n)) < max(0.05, bright * 0.15)) {
        fragColour = centre;
        return;
    }
    float nw = Luma(texelFetch(uFrame, clamp(at + ivec2(-1, -1), ivec2(0), top), 0).rgb);
    float ne = Luma(texelFetch(uFrame, clamp(at + ivec2(1, -1), ivec2(0), top), 0).rgb);
    float sw = Luma(texelFetch(uFrame, clamp(at + ivec2(-1, 1), ivec2(0), top), 0).rgb);
    float se = Luma(texelFetch(uFrame, clamp(at + ivec2(1, 1), ivec2(0), top), 0).rgb);
    float lo = min(min(m, min(e, n)), min(min(nw, ne), min(sw, se)));
    float hi = max(bright, max(max(nw, ne), max(sw, se)));
    // Blur along the edge: across the luma gradient's normal.
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uFrame, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uFrame, vUv - dir * 0.5).rgb +
                               texture(uFrame, vUv + dir * 0.5).rgb);
    float lb = Luma(b);
    fragColour = vec4(lb < lo || lb > hi ? a : b, centre.a);
}
)";

}  // namespace

// Returns whether the texture and framebuffer are ready for this size. When it builds them it
// leaves fbo_ bound, so the caller has to bind its own target again.
bool EdgeSmoothing::Make(int width, int height) {
    if (!program_) {
        program_ = BuildProgram("edge smoothing", kVertex, kFragment);
        if (!program_) return false;
        glUseProgram(program_);
        // Unit 0 is the one Apply binds the frame copy to; the setting stays with the program.
        glUniform1i(Uniform(program_, "uFrame"), 0);
        texel_ = Uniform(program_, "uTexel");
        // The triangle has no vertex attributes, but a desktop core context still refuses to draw
        // without a vertex array bound.
        glGenVertexArrays(1, &vao_);
    }
    if (texture_ && width == width_ && height == height_) return true;
    // Only the texture depends on the size; the framebuffer is kept and gets the new texture
    // attached below.
    if (texture_) glDeleteTextures(1, &texture_);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them this texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    width_ = width;
    height_ = height;
    return ok;
}

bool EdgeSmoothing::Apply(const FrameTarget& target) {
    // A target with more than one sample is left as it is.
    if (failed_ || !target.IsValid() || target.Samples() > 1) return false;
    const glm::ivec2 size = target.Size();
    if (size.x <= 0 || size.y <= 0) return false;
    if (!Make(size.x, size.y)) {
        failed_ = true;
        Log::Warning("render: edge smoothing is off (its buffers could not be made)");
        // Make may have left its own framebuffer bound, so the caller's target is put back before
        // giving up.
        target.Bind();
        return false;
    }
    // The frame is copied first because the pass reads it while drawing over the same target.
    target.CopyTo(fbo_);
    target.Bind();
    glViewport(0, 0, size.x, size.y);
    // With the test off, depth already in the target cannot reject the triangle, and no depth is
    // written.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glUniform2f(texel_, 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Only the depth test is switched on again; blending and face culling stay off for whatever
    // draws next.
    glEnable(GL_DEPTH_TEST);
    return true;
}

// The GL context that made these objects must be current. The reset at the end drops the deleted
// names, so they are not used or deleted again.
void EdgeSmoothing::Destroy() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    *this = EdgeSmoothing{};
}

}  // namespace engine
