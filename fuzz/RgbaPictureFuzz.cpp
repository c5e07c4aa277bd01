// Feeds arbitrary bytes to the colour picture decoder: it must refuse or decode within its pixel
// limit, never read out of bounds or take more memory than the limit allows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/picture/RgbaPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto picture = engine::RgbaPicture::Decode(std::span<const std::uint8_t>(data, size), error, 512);
    if (!picture.empty()) {
        if (picture.width() > 512 || picture.height() > 512 ||
            picture.pixels().size() != static_cast<std::size_t>(picture.width()) * picture.height() * 4u)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
