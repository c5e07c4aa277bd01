// The noise picture the world's shaders read: it is laid over the ground, the water and the sky
// with repeat, so a seam at its edge would draw lines across every field and cloud.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/NoiseTexture.h"

namespace {

using engine::NoiseTexture;

constexpr int kSize = NoiseTexture::kSize;

int At(const std::vector<std::uint8_t>& texels, int x, int z, int channel)
{
    return texels[static_cast<std::size_t>((z * kSize + x) * 2 + channel)];
}

TEST(NoiseTexture, WrapsWithoutASeamAndUsesTheWholeRangeInBothChannels)
{
    const std::vector<std::uint8_t> texels = NoiseTexture::Texels(kSize);
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(kSize * kSize * 2));
    for (int channel = 0; channel < 2; ++channel) {
        // Across the wrap a step is no larger than the largest step inside the picture.
        int inside = 0;
        int across = 0;
        for (int i = 0; i < kSize; ++i) {
            for (int j = 0; j + 1 < kSize; ++j) {
                inside = std::max(inside, std::abs(At(texels, j + 1, i, channel) - At(texels, j, i, channel)));
                inside = std::max(inside, std::abs(At(texels, i, j + 1, channel) - At(texels, i, j, channel)));
            }
            across = std::max(across, std::abs(At(texels, 0, i, channel) - At(texels, kSize - 1, i, channel)));
            across = std::max(across, std::abs(At(texels, i, 0, channel) - At(texels, i, kSize - 1, channel)));
        }
        EXPECT_LE(across, inside) << "channel " << channel;
        EXPECT_LT(inside, 24) << "channel " << channel << " is smooth";
        int low = 255;
        int high = 0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < texels.size(); i += 2) {
            low = std::min<int>(low, texels[i]);
            high = std::max<int>(high, texels[i]);
        }
        EXPECT_EQ(low, 0) << "channel " << channel;
        EXPECT_EQ(high, 255) << "channel " << channel;
    }
    // The channels are independent pictures, not one copied.
    int same = 0;
    for (std::size_t i = 0; i < texels.size(); i += 2)
        same += std::abs(texels[i] - texels[i + 1]) < 8 ? 1 : 0;
    EXPECT_LT(same, kSize * kSize / 4);
}

}  // namespace
