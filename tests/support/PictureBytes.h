#pragma once
// Small PNG and JPEG files made in memory, for tests of picture decoding and of downloads of them.

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace picture_bytes {

inline void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A width x height picture of one colour (RGBA), as PNG or JPEG bytes.
inline std::string Png(int width, int height, std::uint8_t r = 200, std::uint8_t g = 60, std::uint8_t b = 30)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {r, g, b, 255});
    std::string out;
    stbi_write_png_to_func(&Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

inline std::string Jpeg(int width, int height)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3), 128);
    std::string out;
    stbi_write_jpg_to_func(&Append, &out, width, height, 3, rgb.data(), 90);
    return out;
}

// A PNG whose header claims width x height pixels; the data after the header is missing.
inline std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::string png = Png(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xff);
        png[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xff);
    }
    return png.substr(0, 33);
}

}  // namespace picture_bytes
