/*
 * Loads a picture file as one grey byte per pixel and serves its values as floats. Load checks
 * file size, then the header's dimensions, then decodes, and hands the bytes to FromRows, which
 * accepts them only if their count fits the dimensions. Storage stays top row first; GetPixel does
 * the flip to bottom-first rows.
 */
#include "engine/picture/GreyscalePicture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/log/Debug.h"

// stb_image's implementation lives in this file only, private to it.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace engine {

float GreyscalePicture::GetPixel(int x, int y) const
{
    // Must come before the clamps: with no pixels the upper bound would be -1, below the lower
    // one.
    if (pixels_.empty())
        return 0.0f;
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // With height 4, y 0 reads stored row 3 and y 3 reads stored row 0.
    const int row = height_ - 1 - y;
    return static_cast<float>(pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                                      static_cast<std::size_t>(x)]) /
           255.0f;
}

GreyscalePicture GreyscalePicture::Load(const std::string& path, Debug& debug, int maxSide)
{
    auto fail = [&](const std::string& reason) {
        debug.LogError("Picture \"" + path + "\": " + reason);
        return GreyscalePicture{};
    };
    // The error_code overload reports a missing file here instead of throwing.
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error)
        return fail("cannot be read (" + error.message() + ")");
    if (bytes > kMaxFileBytes)
        return fail("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    // The deleter closes the file on every return below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return fail("cannot be opened");
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image puts the file position back after reading the header, so the decode below starts
    // from the same place.
    if (!stbi_info_from_file(file.get(), &width, &height, &channels))
        return fail(std::string("is not a picture this game reads (") + stbi_failure_reason() + ")");
    if (width > maxSide || height > maxSide)
        return fail(std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than the limit of " +
                    std::to_string(maxSide) + " x " + std::to_string(maxSide));
    // The last argument asks for one channel, so the result has one byte per pixel whatever the
    // file holds; channels receives the file's own count.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load_from_file(file.get(), &width, &height, &channels, 1),
                                                   &stbi_image_free);
    if (!data)
        return fail(std::string("cannot be decoded (") + stbi_failure_reason() + ")");
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return FromRows(width, height, std::vector<std::uint8_t>(data.get(), data.get() + count));
}

GreyscalePicture GreyscalePicture::FromRows(int width, int height, std::vector<std::uint8_t> topFirst)
{
    GreyscalePicture picture;
    if (width <= 0 || height <= 0 ||
        topFirst.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return picture;
    picture.width_ = width;
    picture.height_ = height;
    picture.pixels_ = std::move(topFirst);
    return picture;
}

}  // namespace engine
