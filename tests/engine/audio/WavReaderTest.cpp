/*
 * Feeds WAV images to the reader and checks the decoded clip or the exact refusal text. Good and
 * bad files come from WavBytes; bad ones have header fields changed, are cut short or are
 * rearranged, and run through one parameterized test. The last test turns to the game's content:
 * it decodes the shipped sounds, walks the scene JSON for sound names and compares the two sets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/WavReader.h"
#include "tests/engine/audio/WavBytes.h"

namespace {

using engine::AudioClip;
using engine::WavReader;

TEST(WavReaderTest, DecodesMonoAndStereoSamplesToFloats)
{
    WavBytes mono;
    // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1, while 32767 stays
    // just under 1.
    mono.samples = {0, 16384, -32768, 32767};
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(WavReader::Read(mono.Build(), clip, error)) << error;
    EXPECT_EQ(1, clip.channels);
    EXPECT_EQ(48000, clip.sampleRate);
    ASSERT_EQ(4, clip.frames());
    EXPECT_FLOAT_EQ(0.5f, clip.samples[1]);
    EXPECT_FLOAT_EQ(-1.0f, clip.samples[2]);

    WavBytes stereo;
    stereo.channels = 2;
    stereo.sampleRate = 22050;
    stereo.samples = {100, -100, 200, -200};
    stereo.extraChunkBeforeData = "LISTodd";  // an odd-sized chunk is padded and skipped
    // The clip still holds the mono samples, so this also shows that Read replaces them: four new
    // samples in two channels make 2 frames.
    ASSERT_TRUE(WavReader::Read(stereo.Build(), clip, error)) << error;
    EXPECT_EQ(2, clip.channels);
    EXPECT_EQ(22050, clip.sampleRate);
    EXPECT_EQ(2, clip.frames());
    EXPECT_FLOAT_EQ(-200.0f / 32768.0f, clip.samples[3]);
}

struct BadWav {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* error;
};

// Taking the smaller size keeps resize from growing the vector with zero bytes.
std::vector<unsigned char> Cut(std::vector<unsigned char> bytes, std::size_t keep)
{
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

std::vector<BadWav> BadFiles()
{
    WavBytes good;
    good.samples.assign(100, 1000);
    const auto whole = good.Build();
    // Changes a copy of the good file, so a case differs from it only in what its lambda sets.
    auto with = [&](auto change) {
        WavBytes w = good;
        change(w);
        return w.Build();
    };
    // 36 bytes are the 12 of the RIFF header plus the fmt chunk's 8-byte header and 16-byte body,
    // so the cut falls right before the data chunk.
    std::vector<unsigned char> noData(whole.begin(), whole.begin() + 36);
    std::vector<unsigned char> dataFirst = whole;
    std::copy(whole.begin() + 36, whole.end(), dataFirst.begin() + 12);  // data chunk where fmt was
    dataFirst.resize(12 + (whole.size() - 36));
    // TruncatedFormat keeps 30 bytes, which leaves 10 of the 16 in the fmt body. EightBit and
    // FloatSamples alter only the header; the samples are still written as 16-bit.
    return {
        {"Empty", {}, "not a RIFF WAVE file"},
        {"NotRiff", Cut(with([](WavBytes& w) { w.format = 1; }), 3), "not a RIFF WAVE file"},
        {"TruncatedData", Cut(whole, whole.size() - 10), "truncated data chunk"},
        {"TruncatedFormat", Cut(whole, 30), "truncated fmt chunk"},
        {"NoDataChunk", noData, "no data chunk"},
        {"DataBeforeFormat", dataFirst, "data chunk before the fmt chunk"},
        {"EightBit", with([](WavBytes& w) { w.bits = 8; }), "unsupported encoding (format 1, 8 bits; 16-bit PCM only)"},
        {"FloatSamples", with([](WavBytes& w) { w.format = 3; w.bits = 32; }),
         "unsupported encoding (format 3, 32 bits; 16-bit PCM only)"},
        {"ThreeChannels", with([](WavBytes& w) { w.channels = 3; }), "unsupported channel count 3"},
        {"NoChannels", with([](WavBytes& w) { w.channels = 0; }), "unsupported channel count 0"},
        {"RateZero", with([](WavBytes& w) { w.sampleRate = 0; }), "unsupported sample rate 0"},
        {"BlockAlignZero", with([](WavBytes& w) { w.blockAlign = 0; }), "block size 0 does not match the channels"},
    };
}

class WavReaderBadTest : public ::testing::TestWithParam<BadWav> {};

TEST_P(WavReaderBadTest, RefusesWithOneReasonAndLeavesTheClipEmpty)
{
    AudioClip clip;
    // Old samples go in first, so a refusal has to clear them for frames() to be 0.
    clip.samples.assign(5, 1.0f);
    std::string error;
    EXPECT_FALSE(WavReader::Read(GetParam().bytes, clip, error));
    EXPECT_EQ(GetParam().error, error);
    EXPECT_EQ(0, clip.frames());
}

INSTANTIATE_TEST_SUITE_P(Files, WavReaderBadTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavReaderTest, AHugeDeclaredLengthIsRefusedBeforeAnythingIsAllocated)
{
    WavBytes w;
    w.sampleRate = 8000;
    // 601 s at 8000 Hz is 4,808,000 samples; the low rate keeps this just-too-long file small.
    w.samples.assign(8000 * (WavReader::kMaxSeconds + 1), 0);
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(WavReader::Read(w.Build(), clip, error));
    EXPECT_EQ("longer than 600 s", error);
}

TEST(WavReaderTest, AMissingFileCannotBeRead)
{
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(WavReader::ReadFile("/nonexistent/none.wav", clip, error));
    EXPECT_EQ("cannot be read", error);
}

// Every sound the game ships decodes, and every sound the scenes name is shipped.
TEST(WavReaderTest, TheShippedSoundsDecodeAndCoverEveryNameTheScenesUse)
{
    const std::filesystem::path sounds = std::filesystem::path(QM_CONTENT) / "sounds";
    std::set<std::string> shipped;
    // Whatever lies in the folder goes through the reader, so it can hold only decodable WAV
    // files.
    for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
        AudioClip clip;
        std::string error;
        EXPECT_TRUE(WavReader::ReadFile(entry.path().string(), clip, error)) << entry.path() << ": " << error;
        EXPECT_GT(clip.frames(), 0) << entry.path();
        shipped.insert(entry.path().stem().string());
    }
    std::set<std::string> named;
    // A lambda cannot name itself, so it receives itself as self; the return type is spelled out
    // because the recursive call comes before it could be deduced.
    auto collect = [&](auto& self, const nlohmann::json& node) -> void {
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                // A sound field under any other key goes unchecked until its key is added here.
                const bool soundField = it.key() == "clip" || it.key() == "clips" || it.key() == "WaterClips" ||
                                        it.key() == "WingBeatClip" || it.key() == "SplashClip";
                if (soundField && it->is_string() && !it->get<std::string>().empty())
                    named.insert(it->get<std::string>());
                else if (soundField && it->is_array())
                    for (const auto& name : *it)
                        named.insert(name.get<std::string>());
                else
                    self(self, *it);
            }
        } else if (node.is_array()) {
            for (const auto& item : node)
                self(self, item);
        }
    };
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QM_CONTENT) / "scenes"))
        collect(collect, nlohmann::json::parse(std::ifstream(entry.path())));
    // Guards the loop below, which would pass with nothing to check if no names were collected.
    EXPECT_TRUE(named.count("Footstep_Grass_1")) << "the Playground's footsteps are no longer read";
    for (const std::string& name : named)
        EXPECT_TRUE(shipped.count(name)) << "content/sounds/" << name << ".wav is missing";
}

}  // namespace
