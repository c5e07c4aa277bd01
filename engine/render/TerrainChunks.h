#pragma once
// The GL meshes of the terrains the renderer draws, per TerrainCollider: its grid in chunks of
// kChunkCells x kChunkCells cells (one draw call each, culled on its own), each at up to three
// levels of detail (TerrainMesh::BuildChunks). A terrain's chunks are built anew when its data's
// revision, height count or level of detail changes, and dropped in the first frame that does not
// draw it. The colliders are held by Ref, so a destroyed one is never read.
//
// Beside the chunks, each terrain keeps its height grid as a one-channel float texture (metres,
// resolution x resolution texels, linear filter, clamped): the water's shader reads from it how
// deep the ground lies under each pixel of the surface.
//
// Each frame: BeginFrame, Find for each terrain drawn, DropUnseen.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/GpuMesh.h"

namespace engine {

class TerrainCollider;
class TerrainData;

class TerrainChunks {
public:
    static constexpr int kChunkCells = 32;

    struct Chunk {
        static constexpr int kLevels = 3;
        GpuMesh levels[kLevels];     // [0] the full grid, then each twice as coarse
        float error[kLevels] = {};   // metres each level's surface strays from the full grid at most
        int levelCount = 0;
    };
    struct Entry {
        Ref<TerrainCollider> owner;
        std::uint64_t revision = 0;
        std::size_t heightCount = 0;
        int lod = 0;
        Vector3 size{0.0f};  // the terrain's size() at `revision`, which tree places scale by
        std::vector<Chunk> chunks;
        GLuint heights = 0;  // the height texture (see above)
        void Release();
    };

    void BeginFrame() { seen_.assign(entries_.size(), false); }
    // The chunks of `terrain` (valid data), built when they are missing or out of date; marks it
    // drawn this frame.
    const Entry& Find(TerrainCollider& terrain);
    // Releases the terrains no Find asked for since BeginFrame.
    void DropUnseen();
    void Release();

private:
    static void Build(Entry& entry, const TerrainData& data);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<bool> seen_;
};

}  // namespace engine
