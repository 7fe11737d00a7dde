/*
 * Creates and owns the framebuffers a frame is drawn into, copies colour between them and reads it
 * back. With one sample a single framebuffer is both drawn to and read. With more, draws go to a
 * multisampled one, and Resolve must copy them into the plain one before a blit or Read, or those
 * see an older picture. SetSamples only records a count, which Resize compares with the one the
 * buffers were made for. A zero name means no object, and the guards, Resize and Destroy rely on
 * that.
 */
#include "engine/render/gl_frame_target.h"

#include "engine/core/log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

namespace engine {

namespace {

// One framebuffer with a colour and (when `depth`) a depth renderbuffer of `samples`.
bool MakeBuffers(int width, int height, int samples, bool depth, GLuint& fbo, GLuint& colour,
                 GLuint& depthBuffer) {
    // Names reach the caller as soon as they exist, so after an incomplete framebuffer the caller
    // still holds them and must delete them.
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (depth) {
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        if (samples > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24,
                                             width, height);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Case-blind: drivers spell their names as they like.
bool Contains(std::string_view text, std::string_view word) {
    // tolower is undefined for a negative value, which a plain char above 127 can be, hence the
    // casts.
    const auto lower = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), lower) != text.end();
}

}  // namespace

// A name is matched by substring, so "llvmpipe (LLVM 256 bits)" gives 1 whatever the limit. For
// other names a limit of 8 gives 4, and a limit of 2 gives 1.
int SampleCountFor(std::string_view renderer, int maxSamples) {
    static constexpr std::array<std::string_view, 5> kSoftware = {
        "llvmpipe", "softpipe", "swiftshader", "swrast", "software"};
    for (std::string_view word : kSoftware)
        if (Contains(renderer, word)) return 1;
    return maxSamples >= 4 ? 4 : 1;
}

void FrameTarget::SetSamples(int samples) { samples_ = samples > 1 ? samples : 1; }

bool FrameTarget::Resize(int width, int height) {
    // Returning here keeps the picture and the names; past this point the old contents are gone.
    // madeSamples_ catches a changed sample count at an unchanged size.
    if (fbo_ && width == width_ && height == height_ && madeSamples_ == samples_) return true;
    Destroy();
    const bool multi = samples_ > 1;
    // With multisampling the depth buffer belongs to the multisampled framebuffer alone, since the
    // plain one then only receives colour.
    bool ok = MakeBuffers(width, height, 1, !multi, fbo_, colour_, depth_);
    if (ok && multi) ok = MakeBuffers(width, height, samples_, true, msFbo_, msColour_, msDepth_);
    if (!ok) {
        Log::Error("render: off-screen target " + std::to_string(width) + "x" +
                   std::to_string(height) + " with " + std::to_string(samples_) +
                   " samples incomplete");
        // Frees whichever half was made and zeroes the names, so IsValid turns false and the next
        // Resize tries again.
        Destroy();
        return false;
    }
    width_ = width;
    height_ = height;
    madeSamples_ = samples_;
    return true;
}

void FrameTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_); }

void FrameTarget::Resolve() const {
    if (!msFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // GL does not scale while resolving samples, so both rectangles must have the same size.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and the draw binding together, so this undoes both binds above.
    Bind();
}

void FrameTarget::BlitToWindow(int width, int height) const {
    if (!fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool same = width == width_ && height == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    Bind();
}

// Leaves `fbo` bound for drawing and this target for reading, so the caller must bind what it
// draws to next.
void FrameTarget::CopyTo(GLuint fbo) const {
    if (!fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void FrameTarget::BlitInto(const FrameTarget& other) const {
    if (!fbo_ || !other.fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, other.width_, other.height_,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

std::vector<std::uint8_t> FrameTarget::Read() const {
    if (!fbo_) return {};
    auto rowBytes = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; images run top-down.
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps row y with row height - 1 - y. With 5 rows, 0 swaps with 4 and 1 with 3, and the
    // middle row stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return pixels;
}

void FrameTarget::Destroy() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColour_) glDeleteRenderbuffers(1, &msColour_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    // madeSamples_ may stay stale, because Resize tests fbo_ first.
    fbo_ = colour_ = depth_ = msFbo_ = msColour_ = msDepth_ = 0;
    width_ = height_ = 0;
}

}  // namespace engine
