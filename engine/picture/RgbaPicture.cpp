/*
 * Decodes PNG and JPEG data into RGBA pixels, refusing oversized input in stages from cheapest to
 * dearest. Load checks the file's size, reads it and hands the bytes to Decode, which checks the
 * header's dimensions before decoding and ends in FromPixels. Failures return an empty picture
 * with a reason worded to follow a subject, such as "is empty".
 */
#include "engine/picture/RgbaPicture.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/storage/AtomicFile.h"

// stb_image's implementation, private to this file. A unity build that already compiled
// GreyscalePicture.cpp into this unit has it (file-local) and must not get it twice.
#ifdef STBI_INCLUDE_STB_IMAGE_H
#undef STB_IMAGE_IMPLEMENTATION
#else
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#endif
#include <stb/stb_image.h>

namespace engine {

namespace {

// The size a PNG header states; stb_image's own check refuses very large ones without saying why.
bool RgbaPicturePngSize(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG has 8 signature bytes, then the first chunk's length and type, so width starts at 16,
    // height at 20 and both end at 24.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
        return false;
    // Big-endian: 00 00 08 00 reads as 2048. Each byte is widened first so that shifting by 24
    // stays unsigned.
    auto read = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    };
    width = read(16);
    height = read(20);
    return true;
}

std::string RgbaPictureTooLarge(std::uint64_t width, std::uint64_t height, int maxSide)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than the limit of " +
           std::to_string(maxSide) + " x " + std::to_string(maxSide);
}

}  // namespace

RgbaPicture RgbaPicture::Decode(std::span<const std::uint8_t> bytes, std::string& error, int maxSide)
{
    error.clear();
    if (bytes.empty()) {
        error = "is empty";
        return {};
    }
    // The int limit keeps the cast to stb_image's int length below from overflowing, whatever
    // kMaxFileBytes is set to.
    if (bytes.size() > kMaxFileBytes || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return {};
    }
    std::uint32_t pngWidth = 0;
    std::uint32_t pngHeight = 0;
    // Compared as unsigned, since a header can state a side too large for int.
    if (RgbaPicturePngSize(bytes, pngWidth, pngHeight) &&
        (pngWidth > static_cast<std::uint32_t>(maxSide) || pngHeight > static_cast<std::uint32_t>(maxSide))) {
        error = RgbaPictureTooLarge(pngWidth, pngHeight, maxSide);
        return {};
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        error = std::string("is not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
        return {};
    }
    // Covers JPEG too, which the PNG check above lets through, and still runs before any pixels
    // are allocated.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        error = RgbaPictureTooLarge(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), maxSide);
        return {};
    }
    // The final 4 forces RGBA output, while channels receives the file's own count; that is why
    // the size below uses 4. The unique_ptr frees stb_image's buffer on every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, size, &width, &height, &channels, 4),
                                                     &stbi_image_free);
    if (!pixels) {
        error = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
        return {};
    }
    // Widened before multiplying; 2048 x 2048 gives 16777216 bytes.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    return FromPixels(width, height, std::vector<std::uint8_t>(pixels.get(), pixels.get() + count));
}

RgbaPicture RgbaPicture::Load(const std::string& path, std::string& error, int maxSide)
{
    std::error_code code;
    const std::uintmax_t bytes = std::filesystem::file_size(path, code);
    if (code) {
        error = "cannot be read (" + code.message() + ")";
        return {};
    }
    // Checked before reading, so a huge file is never pulled into memory; Decode checks the bytes
    // actually read again.
    if (bytes > kMaxFileBytes) {
        error = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return {};
    }
    std::vector<std::uint8_t> content;
    if (!AtomicFile::ReadAll(path, content, error))
        return {};
    return Decode(content, error, maxSide);
}

// Applies no limit, so a size reported here may still be refused by Load.
bool RgbaPicture::ReadSize(const std::string& path, int& width, int& height)
{
    int channels = 0;
    return stbi_info(path.c_str(), &width, &height, &channels) != 0;
}

RgbaPicture RgbaPicture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    RgbaPicture picture;
    // A 2 x 2 picture needs exactly 16 bytes. The fields are set only after this test, so an empty
    // picture also has zero width and height.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
        return picture;
    picture.width_ = width;
    picture.height_ = height;
    picture.pixels_ = std::move(rgba);
    return picture;
}

}  // namespace engine
