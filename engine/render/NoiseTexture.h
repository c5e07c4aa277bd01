#pragma once
// A tiling value-noise picture the world's shaders read for detail: the ground's patches and
// grain, the water's ripples, the clouds. Two independent channels (red, green), each a sum of
// four octaves of lattice values blended smoothly, stretched to the full 0..255 range. Every
// octave's lattice wraps at the picture's edge, so it repeats without a seam. Made once when the
// renderer starts; sampled with repeat, linear filtering and mipmaps (far ground and the sky near
// the horizon read the blurred levels instead of shimmering).

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine {

class NoiseTexture {
public:
    static constexpr int kSize = 256;  // texels a side

    // The texels of a `size` x `size` picture (size a multiple of 32), row by row, two bytes
    // (red, green) each.
    static std::vector<std::uint8_t> Texels(int size);

    GLuint texture() const { return texture_; }

    // Needs a current GL context.
    void Create();
    void Release();

private:
    GLuint texture_ = 0;
};

}  // namespace engine
