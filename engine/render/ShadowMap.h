#pragma once
// A square depth texture and its framebuffer, sampled with comparison (sampler2DShadow): one of
// the sun's depth maps (SunShadows).

#include <epoxy/gl.h>

namespace engine {

class ShadowMap {
public:
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }
    int size() const { return size_; }  // texels per side, 0 before Create

    // False when the driver refuses the depth framebuffer (shadows then stay off).
    bool Create(int size);
    void Release();

private:
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    int size_ = 0;
};

}  // namespace engine
