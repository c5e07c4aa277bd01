// The model reader against hostile glTF: sizes chosen so that the bounds arithmetic wraps, and side
// files named from outside the content folder. Each must be refused with an error, and a side file
// inside the folder still reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/render/ModelReader.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Positions (0,0,0) (1,0,0) (0,0,1), then three unsigned-short indices 0 1 2 and two bytes of
// padding: 44 bytes.
std::string TriangleBytes()
{
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const unsigned short indices[4] = {0, 1, 2, 0};
    std::string bytes(reinterpret_cast<const char*>(positions), sizeof positions);
    bytes.append(reinterpret_cast<const char*>(indices), sizeof indices);
    return bytes;
}

std::string Base64(const std::string& bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(value >> 18) & 63];
        out += kDigits[(value >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(value >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[value & 63] : '=';
    }
    return out;
}

// A one-triangle model whose buffer is `uri`, with the positions' and the indices' accessors and
// views given as JSON text.
std::string Model(const std::string& uri, const std::string& positions = R"("count": 3)",
                  const std::string& indices = R"("count": 3)", const std::string& positionView = R"("byteOffset": 0, "byteLength": 36)")
{
    return R"({"asset": {"version": "2.0"},
      "buffers": [{"byteLength": 44, "uri": ")" + uri + R"("}],
      "bufferViews": [{"buffer": 0, )" + positionView + R"(}, {"buffer": 0, "byteOffset": 36, "byteLength": 8}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "type": "VEC3", )" + positions + R"(},
                    {"bufferView": 1, "componentType": 5123, "type": "SCALAR", )" + indices + R"(}],
      "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
      "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0})";
}

std::string Embedded() { return "data:application/octet-stream;base64," + Base64(TriangleBytes()); }

bool ReadText(const std::string& text, std::string& error)
{
    engine::ModelReader::Model model;
    return engine::ModelReader::ReadMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), ".",
                                           model, error);
}

TEST(ModelReaderSizes, TheTriangleItselfReads)
{
    std::string error;
    EXPECT_TRUE(ReadText(Model(Embedded()), error)) << error;
}

struct WrappingCase {
    const char* name;
    std::string text;
};

class ModelReaderWrapping : public ::testing::TestWithParam<WrappingCase> {};

TEST_P(ModelReaderWrapping, IsRefusedInsteadOfReadingPastTheBuffer)
{
    std::string error;
    EXPECT_FALSE(ReadText(GetParam().text, error));
    EXPECT_NE(error.find("past the end of its buffer"), std::string::npos) << error;
}

// Counts and offsets whose products and sums pass 2^64 and come round to a few bytes.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelReaderWrapping,
    ::testing::Values(
        // 12 bytes x 2^62 vertices is 3 x 2^64.
        WrappingCase{"VertexCountNear2To62", Model(Embedded(), R"("count": 4611686018427387904)")},
        // 2 bytes x 2^63 indices is 2^64.
        WrappingCase{"IndexCountNear2To63", Model(Embedded(), R"("count": 3)", R"("count": 9223372036854775808)")},
        // An accessor offset just short of 2^64 brings its start round to before the buffer.
        WrappingCase{"OffsetWrapsTheStart", Model(Embedded(), R"("count": 3, "byteOffset": 18446744073709551604)")},
        // A view whose length and offset pass 2^64 together.
        WrappingCase{"ViewEndWraps", Model(Embedded(), R"("count": 3)", R"("count": 3)",
                                           R"("byteOffset": 16, "byteLength": 18446744073709551600)")}),
    [](const auto& info) { return std::string(info.param.name); });

// A content folder with a models folder, and a file beside the content folder that a model must
// not reach: the same triangle, so that a reader that opens it succeeds.
struct ModelFolders : ::testing::Test {
    TestWorld world;
    fs::path content = world.folder / "content";
    fs::path models = content / "models";

    void SetUp() override
    {
        fs::create_directories(models);
        std::ofstream(world.folder / "outside.bin", std::ios::binary) << TriangleBytes();
        std::ofstream(models / "Tri.bin", std::ios::binary) << TriangleBytes();
    }
    bool Read(const std::string& uri, std::string& error)
    {
        std::ofstream(models / "Model.gltf") << Model(uri);
        engine::ModelReader::Model model;
        return engine::ModelReader::Read((models / "Model.gltf").string(), model, error, content.string());
    }
};

TEST_F(ModelFolders, ASideFileInsideTheContentFolderReads)
{
    std::string error;
    EXPECT_TRUE(Read("Tri.bin", error)) << error;
    fs::create_directories(content / "buffers");
    fs::copy_file(models / "Tri.bin", content / "buffers" / "Shared.bin");
    EXPECT_TRUE(Read("../buffers/Shared.bin", error)) << error;
    // A folder of the content that is a link to elsewhere is the content's own layout.
    fs::create_directories(world.folder / "elsewhere");
    fs::copy_file(models / "Tri.bin", world.folder / "elsewhere" / "Linked.bin");
    fs::create_directory_symlink(world.folder / "elsewhere", content / "linked");
    EXPECT_TRUE(Read("../linked/Linked.bin", error)) << error;
}

TEST_F(ModelFolders, ASideFileOutsideTheContentFolderIsRefused)
{
    fs::create_directories(world.folder / "content2");
    std::ofstream(world.folder / "content2" / "Near.bin", std::ios::binary) << TriangleBytes();
    const std::string passwd = "../../../../../../../../../../etc/passwd";
    for (const std::string& uri : {std::string("../../outside.bin"), std::string("..%2F..%2Foutside.bin"),
                                  std::string("../../content2/Near.bin"), passwd}) {
        std::string error;
        EXPECT_FALSE(Read(uri, error)) << uri;
        EXPECT_NE(error.find("outside the content folder"), std::string::npos) << uri << ": " << error;
    }
}

}  // namespace
