#pragma once
// The sun's shadow map: a square depth texture the casters are drawn into from the sun, read
// back by the lit shaders through a comparing sampler (each tap filtered over four texels).

#include "engine/render/gl_api.h"

namespace engine {

class ShadowMap {
public:
    /// Makes the depth texture and its framebuffer, `size` texels square. False (logged once
    /// by the caller) when the driver refuses either; nothing is left allocated then.
    bool Create(int size);
    /// Frees both; a second call does nothing.
    void Destroy();
    /// Binds the framebuffer and clears its depth, for the casters' pass.
    void BeginCasters() const;
    /// The depth texture, 0 before Create.
    GLuint texture() const { return texture_; }
    int size() const { return size_; }
    bool IsValid() const { return fbo_ != 0; }

private:
    GLuint fbo_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
};

}  // namespace engine
