// Colour pictures from outside: PNG and JPEG decode to RGBA top row first; bytes that are not such
// a picture, truncated, or claim more pixels than the limit are refused with a reason, before any
// pixel memory is taken.
#include <gtest/gtest.h>

#include <string>

#include "engine/picture/RgbaPicture.h"
#include "tests/support/PictureBytes.h"

namespace {

// A view of the string's own bytes, without a copy, so the string must outlive the span. The
// length comes from size(), so zero bytes inside a picture do not end it.
std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(RgbaPicture, DecodesPngAndJpegToRgba)
{
    std::string error;
    // Three different channel values, so that swapped channels would show.
    const std::string png = picture_bytes::Png(3, 2, 10, 20, 30);
    const auto picture = engine::RgbaPicture::Decode(Bytes(png), error);
    ASSERT_FALSE(picture.empty()) << error;
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 2);
    // Four bytes a pixel: 3 * 2 * 4 = 24.
    ASSERT_EQ(picture.pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(picture.pixels()[0], 10);
    EXPECT_EQ(picture.pixels()[2], 30);
    // The picture was made from three colour values, and its fourth byte must come out as fully
    // opaque.
    EXPECT_EQ(picture.pixels()[3], 255);

    const std::string jpeg = picture_bytes::Jpeg(8, 5);
    const auto photo = engine::RgbaPicture::Decode(Bytes(jpeg), error);
    // JPEG loses detail, so its size is compared below but not its pixel values.
    ASSERT_FALSE(photo.empty()) << error;
    EXPECT_EQ(photo.width(), 8);
    EXPECT_EQ(photo.height(), 5);
}

// The bytes to decode, and a part of the reason that must be given for refusing them.
struct RefusedCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

class RgbaPictureRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RgbaPictureRefusedTest, GivesAnEmptyPictureAndAReason)
{
    std::string error;
    // A limit of 1024 makes the 1025 x 1 header exactly one pixel too wide.
    const auto picture = engine::RgbaPicture::Decode(Bytes(GetParam().bytes), error, 1024);
    EXPECT_TRUE(picture.empty());
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The "huge" and "one_side_over" rows hold only a header, so the size must be judged from what it
// claims. The "truncated" row keeps the first 70 bytes of a real PNG: it is recognised as one and
// fails only when decoded.
INSTANTIATE_TEST_SUITE_P(
    Faults, RgbaPictureRefusedTest,
    ::testing::Values(RefusedCase{"empty", "", "is empty"},
                      RefusedCase{"text", "<html>404 Not Found</html>", "is not a PNG or JPEG picture"},
                      RefusedCase{"bmp", "BM" + std::string(60, '\0'), "is not a PNG or JPEG picture"},
                      RefusedCase{"truncated", picture_bytes::Png(64, 64).substr(0, 70), "cannot be decoded"},
                      RefusedCase{"huge", picture_bytes::PngHeaderOnly(100000, 100000), "larger than the limit"},
                      RefusedCase{"one_side_over", picture_bytes::PngHeaderOnly(1025, 1), "larger than the limit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RgbaPicture, AMissingFileIsAnErrorToo)
{
    std::string error;
    // A file that cannot be opened is reported like bad bytes: an empty picture and a reason in
    // the string.
    EXPECT_TRUE(engine::RgbaPicture::Load("/nonexistent/picture.png", error).empty());
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
