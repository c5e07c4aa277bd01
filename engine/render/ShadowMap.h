#pragma once
// The sun's depth map: a square depth texture and its framebuffer, sampled with comparison
// (sampler2DShadow). Covers a box around what the camera looks at.

#include <epoxy/gl.h>

namespace engine {

class ShadowMap {
public:
    static constexpr int kSize = 1024;  // texels per side

    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }

    // False when the driver refuses the depth framebuffer (shadows then stay off).
    bool Create();
    void Release();

private:
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace engine
