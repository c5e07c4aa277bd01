/*
 * Reads small picture files from disk and checks the grey values, or the single error line, that
 * come out. The tests write bytes into the test world's folder, load them through the fixture and
 * then look at the picture and at the world's log, where the reader reports. A good greyscale file
 * must leave that log empty. A bad one must give an empty picture and one error naming the file
 * and the reason.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/picture/GreyscalePicture.h"
#include "tests/support/TestWorld.h"

namespace {

// Pictures are written as PGM/PPM files (a text header, then the bytes), which the reader takes
// like any other format.
struct PictureFiles : ::testing::Test {
    TestWorld world;
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (world.folder / name).string();
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the path is returned. Binary mode stops platforms that translate line ends from changing
        // them.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    engine::GreyscalePicture Read(const std::string& path, int maxSide = engine::GreyscalePicture::kDefaultMaxSide)
    {
        return engine::GreyscalePicture::Load(path, world.engine.debug, maxSide);
    }
};

TEST_F(PictureFiles, GreyPixelsAreReadWithRowZeroAtTheBottom)
{
    // Top row: black, white; bottom row: 128, 64.
    const std::string path = Write("map.pgm", std::string("P5\n2 2\n255\n") + '\x00' + '\xff' + '\x80' + '\x40');
    const engine::GreyscalePicture map = Read(path);
    ASSERT_EQ(map.width(), 2);
    ASSERT_EQ(map.height(), 2);
    // The file lists the top row first, so (0, 0) is the third byte, 128, and not the first.
    EXPECT_FLOAT_EQ(map.GetPixel(0, 0), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(map.GetPixel(1, 0), 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(map.GetPixel(1, 1), 1.0f);
    // Column 2 and row 5 are both outside the 2 x 2 picture and clamp to (1, 1), the white pixel.
    EXPECT_FLOAT_EQ(map.GetPixel(2, 5), 1.0f) << "clamped to the picture";
    EXPECT_TRUE(world.log->lines.empty());
}

TEST_F(PictureFiles, ColourFilesTurnGrey)
{
    // With all three channels full, the grey is 1 for any weights that add up to one.
    const std::string path = Write("map.ppm", std::string("P6\n1 1\n255\n") + '\xff' + '\xff' + '\xff');
    EXPECT_FLOAT_EQ(Read(path).GetPixel(0, 0), 1.0f);
}

struct BadPicture {
    const char* name;
    std::string bytes;  // empty: no file at all
    int maxSide;
    const char* reason;
};

// A PNG signature and a 4 x 4 grey header, and no picture data after it.
const std::string kHeaderOnlyPng("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04\x08\0\0\0\0\0\0\0\0", 33);

class BadPictures : public PictureFiles, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictures, GiveAnEmptyPictureAndOneErrorLine)
{
    const BadPicture& c = GetParam();
    // A row without bytes skips the write, so the path points at a file that does not exist.
    const std::string path = c.bytes.empty() ? (world.folder / c.name).string() : Write(c.name, c.bytes);
    const engine::GreyscalePicture picture = Read(path, c.maxSide);
    EXPECT_TRUE(picture.empty());
    // Reading a pixel of an empty picture is allowed and gives 0, although there is nothing to
    // clamp to.
    EXPECT_FLOAT_EQ(picture.GetPixel(0, 0), 0.0f);
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].level, engine::LogLevel::Error);
    const std::string& line = world.log->lines[0].text;
    // Searching backwards from position 0 can match only there, so this tests how the line begins.
    EXPECT_EQ(line.rfind("Picture \"" + path + "\": ", 0), 0u) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
}

// One side over the limit is enough for a refusal: 3 x 1 fails a limit of 2 although its height
// fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPictures,
    ::testing::Values(BadPicture{"missing.png", "", 4096, "cannot be read"},
                      BadPicture{"notes.png", "this is not a picture", 4096, "is not a picture this game reads"},
                      // The header alone claims the size: nothing is decoded.
                      BadPicture{"huge.pgm", "P5\n5000 10\n255\n", 4096, "5000 x 10 pixels is larger than the limit of 4096 x 4096"},
                      BadPicture{"wide.pgm", "P5\n3 1\n255\nabc", 2, "3 x 1 pixels is larger than the limit of 2 x 2"},
                      BadPicture{"cut.png", kHeaderOnlyPng, 4096, "cannot be decoded"}),
    [](const auto& info) {
        // The file's ending is cut off because a test name may not hold a dot: "cut.png" becomes
        // cut. The stems must therefore differ from row to row.
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

}  // namespace
