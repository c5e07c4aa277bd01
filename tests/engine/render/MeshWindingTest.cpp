// The renderer culls faces seen from behind, so every mesh it draws must wind its triangles
// outward: cross(b - a, c - a) along the face's own normal. A face wound the other way would vanish
// from the front and show from inside.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

// The engine's headers first: they set glm's configuration before glm is first included.
#include "engine/physics/TerrainData.h"
#include "engine/render/MeshData.h"
#include "engine/render/ModelReader.h"
#include "engine/render/Primitives.h"
#include "engine/render/TerrainMesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::MeshData;
using engine::Vector3;

// Triangles whose winding disagrees with their vertices' normals (a pole's zero-area slivers aside).
int InwardFaces(const MeshData& mesh)
{
    int inward = 0;
    // Adding to i avoids subtracting from an unsigned size, which would wrap round for an empty
    // mesh.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const engine::MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const engine::MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const engine::MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product's squared length shrinks with the triangle's area. Below this bound
        // its direction is mostly rounding error, so the sign test would mean nothing.
        if (glm::dot(face, face) < 1e-12f)
            continue;
        // The summed normals stand in for the face's outward side. Only the sign matters, so the
        // sum needs no normalising; a face at a right angle to it counts as wrong too.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f)
            ++inward;
    }
    return inward;
}

class PrimitiveWinding : public ::testing::TestWithParam<const char*> {};

TEST_P(PrimitiveWinding, EveryFaceIsWoundOutward)
{
    MeshData mesh;
    ASSERT_TRUE(engine::Primitives::Make(GetParam(), mesh));
    // An empty mesh has no inward faces and would pass the check below without testing anything.
    ASSERT_FALSE(mesh.empty());
    EXPECT_EQ(InwardFaces(mesh), 0);
}

INSTANTIATE_TEST_SUITE_P(Builtins, PrimitiveWinding,
                         ::testing::Values("box", "sphere", "capsule", "cylinder", "cone", "plane"));

TEST(TerrainWinding, EveryFaceOfARuggedGridIsWoundUpward)
{
    // The waves give slopes both ways along x and z, and the last term tilts the whole grid, so
    // the winding is tested on more than level ground.
    const auto data = engine::TerrainData::FromFunction(17, 64.0f, 40.0f, [](float x, float z) {
        return 6.0f * std::sin(0.4f * x) * std::cos(0.3f * z) + 0.5f * x;
    });
    for (int lod : {0, 2}) {
        const MeshData mesh = engine::TerrainMesh::Build(data, lod);
        ASSERT_FALSE(mesh.empty());
        EXPECT_EQ(InwardFaces(mesh), 0) << "level of detail " << lod;
    }
}

TEST(ModelWinding, EveryShippedModelIsWoundOutward)
{
    // Counted so that a folder without any .gltf file fails at the end instead of passing with
    // nothing checked.
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QM_CONTENT) + "/models")) {
        if (entry.path().extension() != ".gltf")
            continue;
        engine::ModelReader::Model model;
        std::string error;
        ASSERT_TRUE(engine::ModelReader::Read(entry.path().string(), model, error)) << entry.path() << ": " << error;
        EXPECT_EQ(InwardFaces(model.whole), 0) << entry.path();
        ++models;
    }
    EXPECT_GT(models, 0);
}

TEST(MeshAppend, AMirroringPlacementTurnsTheOrderSoFacesStillPointOut)
{
    MeshData box;
    ASSERT_TRUE(engine::Primitives::Make("box", box));
    // A negative product of the three scales mirrors the mesh and reverses its winding. The first
    // gives -1 and the second -2, so both need the order turned; the third gives 6 and must keep
    // it.
    for (const Vector3& scale : {Vector3(-1.0f, 1.0f, 1.0f), Vector3(-2.0f, -1.0f, -1.0f), Vector3(2.0f, 1.0f, 3.0f)}) {
        MeshData placed;
        // The box is scaled about its own centre first and moved afterwards, so the mirroring does
        // not touch the offset.
        placed.Append(box, glm::scale(glm::translate(engine::Matrix4(1.0f), Vector3(3.0f, 0.0f, 1.0f)), scale));
        // Turning the order may only rearrange indices, not add or drop any.
        ASSERT_EQ(placed.indices.size(), box.indices.size());
        EXPECT_EQ(InwardFaces(placed), 0) << scale.x << " " << scale.y << " " << scale.z;
    }
}

// One triangle, its material double-sided or not.
std::string Triangle(bool doubleSided)
{
    // Positions (0,0,0) (1,0,0) (0,0,1) and their normals, all (0,-1,0): 72 bytes, base64.
    const std::string buffer =
        "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIA/AAAAAAAAgL8AAAAAAAAAAAAAgL8AAAAAAAAAAAAAgL8AAAAA";
    // The JSON is cut in two places, to insert the buffer and the doubleSided flag. Each of the
    // two views takes 36 bytes: three vertices of three 4-byte floats. The corners are wound to
    // match their normals: (1,0,0) x (0,0,1) = (0,-1,0).
    return std::string(R"({"asset": {"version": "2.0"},
      "buffers": [{"byteLength": 72, "uri": "data:application/octet-stream;base64,)") + buffer + R"("}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 0, 1]},
        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"}],
      "materials": [{"doubleSided": )" + (doubleSided ? "true" : "false") + R"(}],
      "meshes": [{"name": "Leaf", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "material": 0}]}],
      "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0})";
}

TEST(ModelReaderFaces, ADoubleSidedMaterialGetsABackFaceTurnedTheOtherWay)
{
    for (bool doubleSided : {false, true}) {
        const std::string text = Triangle(doubleSided);
        engine::ModelReader::Model model;
        std::string error;
        // The buffer is embedded in the text as a data URI, so nothing is looked up in the folder
        // given as ".".
        ASSERT_TRUE(engine::ModelReader::ReadMemory(reinterpret_cast<const unsigned char*>(text.data()), text.size(), ".",
                                                    model, error))
            << error;
        const MeshData& mesh = model.whole;
        // The back face adds three indices of its own to the front's three.
        ASSERT_EQ(mesh.indices.size(), doubleSided ? 6u : 3u);
        // Holds for the back face too only if its normals are turned along with its order.
        EXPECT_EQ(InwardFaces(mesh), 0);
        if (doubleSided) {
            // Index 3 starts the second triangle. The front's normals have y = -1, so the back's
            // must have +1.
            EXPECT_FLOAT_EQ(mesh.vertices[mesh.indices[3]].normal.y, 1.0f);
        }
    }
}

}  // namespace
