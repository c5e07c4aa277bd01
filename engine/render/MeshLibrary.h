#pragma once
// The meshes MeshRenderers name, uploaded once and kept for the life of the GL context: built-in
// primitives, and models under <contentRoot>/models ("Rock.gltf" every mesh of the file as placed
// in it, "Bird.gltf#WingL" that mesh in its own coordinates). Each file is read once. A name that
// cannot be had (missing or bad file, unknown mesh) logs one error line naming the file and what
// is wrong (once per file), and gets the stand-in: a box drawn magenta. Looking a known name up allocates nothing.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GpuMesh.h"
#include "engine/render/ModelReader.h"

namespace engine {

class Debug;

class MeshLibrary {
public:
    struct Entry {
        GpuMesh mesh;
        bool standIn = false;  // drawn magenta in place of what could not be loaded
    };

    const Entry& Find(const std::string& name, const std::string& contentRoot, Debug& debug);
    void Release();

private:
    struct FileResult {
        bool ok = false;
        bool reported = false;  // its error line was written
        std::string error;
        ModelReader::Model model;
    };
    const Entry& Load(const std::string& name, const std::string& contentRoot, Debug& debug);
    // False with `error` when `name`'s file or mesh cannot be had.
    // `report` is false when the error was already written for this file.
    bool MeshFor(const std::string& name, const std::string& contentRoot, MeshData& out, std::string& file,
                 std::string& error, bool& report);
    // The model file at `path`, read once; its side files come from inside `contentRoot` only.
    FileResult& Model(const std::string& path, const std::string& contentRoot);

    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::string, FileResult> files_;
};

}  // namespace engine
