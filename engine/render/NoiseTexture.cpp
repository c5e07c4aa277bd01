#include "engine/render/NoiseTexture.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kOctaves = 4;
constexpr int kCoarsest = 4;  // lattice cells across the picture in the first octave

// A repeatable lattice value 0..1 for cell (x, z) of an octave and channel.
float Lattice(int x, int z, int octave, int channel)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u ^
                      static_cast<std::uint32_t>(octave * 2 + channel) * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// One octave at texel (x, z) of a picture `size` wide, its lattice `cells` across (wrapping).
float Octave(int x, int z, int size, int cells, int octave, int channel)
{
    const float fx = static_cast<float>(x) * static_cast<float>(cells) / static_cast<float>(size);
    const float fz = static_cast<float>(z) * static_cast<float>(cells) / static_cast<float>(size);
    const int x0 = static_cast<int>(fx);
    const int z0 = static_cast<int>(fz);
    const int x1 = (x0 + 1) % cells;
    const int z1 = (z0 + 1) % cells;
    const float u = Smooth(fx - static_cast<float>(x0));
    const float v = Smooth(fz - static_cast<float>(z0));
    const float top = Lattice(x0, z0, octave, channel) + u * (Lattice(x1, z0, octave, channel) - Lattice(x0, z0, octave, channel));
    const float bottom = Lattice(x0, z1, octave, channel) + u * (Lattice(x1, z1, octave, channel) - Lattice(x0, z1, octave, channel));
    return top + v * (bottom - top);
}

}  // namespace

std::vector<std::uint8_t> NoiseTexture::Texels(int size)
{
    std::vector<float> sums(static_cast<std::size_t>(size * size * 2));
    for (int z = 0; z < size; ++z) {
        for (int x = 0; x < size; ++x) {
            for (int channel = 0; channel < 2; ++channel) {
                float sum = 0.0f;
                float weight = 0.5f;
                for (int octave = 0; octave < kOctaves; ++octave, weight *= 0.5f)
                    sum += weight * Octave(x, z, size, kCoarsest << octave, octave, channel);
                sums[static_cast<std::size_t>((z * size + x) * 2 + channel)] = sum;
            }
        }
    }
    // Stretched per channel to the full range: the octaves' sum keeps to the middle.
    std::vector<std::uint8_t> texels(sums.size());
    for (int channel = 0; channel < 2; ++channel) {
        float low = 1.0f;
        float high = 0.0f;
        for (std::size_t i = static_cast<std::size_t>(channel); i < sums.size(); i += 2) {
            low = std::min(low, sums[i]);
            high = std::max(high, sums[i]);
        }
        const float range = std::max(high - low, 1e-6f);
        for (std::size_t i = static_cast<std::size_t>(channel); i < sums.size(); i += 2)
            texels[i] = static_cast<std::uint8_t>(std::clamp((sums[i] - low) / range, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return texels;
}

void NoiseTexture::Create()
{
    Release();
    const std::vector<std::uint8_t> texels = Texels(kSize);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, kSize, kSize, 0, GL_RG, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // The nearest mip level, filtered linearly within it: half the cost of blending two levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void NoiseTexture::Release()
{
    if (texture_)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
}

}  // namespace engine
