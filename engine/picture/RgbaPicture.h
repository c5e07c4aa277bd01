#pragma once
// A colour picture decoded from PNG or JPEG bytes (through stb_image) into 8-bit RGBA pixels, top
// row first, as the window uploads them. Pictures from outside (downloaded, cached) are checked
// against a pixel limit from their header before anything is decoded, so an oversized or hostile
// file costs no memory; bytes that are not such a picture give an empty picture and a reason.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class RgbaPicture {
public:
    static constexpr int kDefaultMaxSide = 2048;                        // pixels, either side
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;          // 16 MiB

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // width x height x 4 bytes, RGBA, top row first.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Decodes PNG or JPEG `bytes`; on failure an empty picture and `error` says why (not a picture
    // this game reads, truncated, a side above `maxSide`).
    static RgbaPicture Decode(std::span<const std::uint8_t> bytes, std::string& error,
                              int maxSide = kDefaultMaxSide);
    // Reads and decodes the file at `path`; a missing, unreadable or oversized file is an error too.
    static RgbaPicture Load(const std::string& path, std::string& error, int maxSide = kDefaultMaxSide);
    // The size the header of the picture file at `path` states, without decoding it; false when the
    // file cannot be read or is no PNG or JPEG picture.
    static bool ReadSize(const std::string& path, int& width, int& height);
    // A picture from RGBA rows, top row first; empty when the sizes do not match.
    static RgbaPicture FromPixels(int width, int height, std::vector<std::uint8_t> rgba);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
