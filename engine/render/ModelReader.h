#pragma once
// Reads a glTF 2.0 model (.gltf with embedded or side buffers, or .glb) into meshes, through
// tinygltf. Each glTF mesh becomes one MeshData in the mesh's own coordinates, its primitives'
// material base colours baked into the vertex colours; `whole` is every mesh of the default scene
// placed by its node, which is what a MeshRenderer naming just the file draws.

#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine {

class ModelReader {
public:
    struct NamedMesh {
        std::string name;
        MeshData data;
    };
    struct Model {
        std::vector<NamedMesh> meshes;
        MeshData whole;
    };

    // False with `error` saying what is wrong (missing, truncated, malformed, unsupported data).
    // Side files the model names (buffers) are read from inside `root` only (the content folder;
    // empty: the model's own folder); a uri that leads outside it ("../../x", "/x") fails the read.
    static bool Read(const std::string& path, Model& out, std::string& error, const std::string& root = {});
    // The same from bytes in memory; side files are looked for in `baseFolder`, and only there.
    static bool ReadMemory(const unsigned char* bytes, std::size_t size, const std::string& baseFolder,
                           Model& out, std::string& error);
};

}  // namespace engine
