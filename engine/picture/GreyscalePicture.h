#pragma once
// A greyscale picture read from a file (PNG, JPEG, BMP, TGA... through stb_image), e.g. a spawn map
// laid over a terrain. Colour files are turned to grey as they are read. Pixels are 0..1, addressed
// with row 0 at the bottom of the picture, as a map over the ground is read (row 0 at z = 0).
//
// Reading checks the picture's size from its header before decoding, so an oversized file costs no
// memory; a file that cannot be read or is too large gives an empty picture and one error line.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Debug;

class GreyscalePicture {
public:
    static constexpr int kDefaultMaxSide = 4096;                    // pixels, either side
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;      // 64 MiB

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // Grey value 0..1 at column x, row y (from the bottom); both clamped to the picture. 0 when empty.
    float GetPixel(int x, int y) const;

    // Reads `path`; on failure (missing, unreadable, not a picture, a side above `maxSide`) an empty
    // picture and one error line "Picture "<path>": <reason>".
    static GreyscalePicture Load(const std::string& path, Debug& debug, int maxSide = kDefaultMaxSide);
    // A picture from rows of grey bytes, top row first (as files store them).
    static GreyscalePicture FromRows(int width, int height, std::vector<std::uint8_t> topFirst);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;  // top row first
};

}  // namespace engine
