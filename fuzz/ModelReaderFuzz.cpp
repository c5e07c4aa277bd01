// Feeds arbitrary bytes to the model reader (glTF JSON or GLB through tinygltf, then our accessor
// checks): it must refuse or give meshes whose indices stay inside their vertices.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/ModelReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::ModelReader::Model model;
    std::string error;
    if (engine::ModelReader::ReadMemory(data, size, "/nonexistent", model, error)) {
        for (const engine::ModelReader::NamedMesh& mesh : model.meshes) {
            for (std::uint32_t index : mesh.data.indices) {
                if (index >= mesh.data.vertices.size())
                    __builtin_trap();
            }
        }
    }
    return 0;
}
