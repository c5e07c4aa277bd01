/*
 * Keeps GPU chunk meshes and a height texture for the terrains in use, so that an unchanged
 * terrain costs a search and a few comparisons per frame. Find looks a collider up by address,
 * marks it in seen_, which runs parallel to entries_, and has Build remake the entry when it is
 * stale. DropUnseen then frees the entries left unmarked. Building and releasing make GL calls, so
 * the context must be current.
 */
#include "engine/render/TerrainChunks.h"

#include <algorithm>

#include "engine/physics/TerrainCollider.h"
#include "engine/render/TerrainMesh.h"

namespace engine {

// Owner and the recorded revision stay as they are; the empty chunk list alone is enough to make
// Find build again.
void TerrainChunks::Entry::Release()
{
    for (Chunk& chunk : chunks) {
        for (GpuMesh& level : chunk.levels)
            level.Release();
    }
    chunks.clear();
    if (heights)
        glDeleteTextures(1, &heights);
    heights = 0;
}

const TerrainChunks::Entry& TerrainChunks::Find(TerrainCollider& terrain)
{
    const TerrainData& data = terrain.terrainData;
    Entry* entry = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->owner.get() == &terrain) {
            entry = entries_[i].get();
            seen_[i] = true;
        }
    }
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        seen_.push_back(true);
        entry = entries_.back().get();
        entry->owner = Ref<TerrainCollider>(terrain);
    }
    // The clamped step is compared, not the raw setting: on a grid of 5 samples, levels 1 and 2
    // both give step 2, so switching between them rebuilds nothing.
    const int lod = TerrainMesh::StepOf(data.resolution, data.detail.heightmapMaximumLOD);
    if (entry->chunks.empty() || entry->revision != data.revision || entry->heightCount != data.heights.size() ||
        entry->lod != lod) {
        Build(*entry, data);
        entry->lod = lod;
        entry->revision = data.revision;
        entry->heightCount = data.heights.size();
        entry->size = data.size();
    }
    return *entry;
}

void TerrainChunks::DropUnseen()
{
    // Runs backwards so that an erase shifts only entries already examined, and i still matches
    // seen_, which is not shortened here.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (!seen_[i]) {
            entries_[i]->Release();
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void TerrainChunks::Release()
{
    for (auto& entry : entries_)
        entry->Release();
    entries_.clear();
    seen_.clear();
}

void TerrainChunks::Build(Entry& entry, const TerrainData& data)
{
    entry.Release();
    const int lod = data.detail.heightmapMaximumLOD;
    const int coarser = TerrainMesh::CoarserLevels(data.resolution, lod, kChunkCells);
    // The errors of all levels come first, because one skirt depth, taken from the worst of them,
    // goes into every mesh: 1.5 metres gives 1.75.
    std::vector<float> errors[Chunk::kLevels];
    float deepest = 0.0f;
    for (int k = 0; k <= coarser; ++k) {
        errors[k] = TerrainMesh::ChunkErrors(data, lod, kChunkCells, k);
        for (float error : errors[k])
            deepest = std::max(deepest, error);
    }
    // Skirts reach below the farthest a neighbour drawn coarser can stray, so no gap shows.
    const float skirt = coarser > 0 ? deepest + 0.25f : 0.0f;
    glGenTextures(1, &entry.heights);
    glBindTexture(GL_TEXTURE_2D, entry.heights);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, data.resolution, data.resolution, 0, GL_RED, GL_FLOAT, data.heights.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (int k = 0; k <= coarser; ++k) {
        const std::vector<MeshData> meshes = TerrainMesh::BuildChunks(data, lod, kChunkCells, k, skirt);
        entry.chunks.resize(meshes.size());
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            Chunk& chunk = entry.chunks[i];
            chunk.levels[k].Upload(meshes[i]);
            chunk.error[k] = i < errors[k].size() ? errors[k][i] : 0.0f;
            chunk.levelCount = k + 1;
        }
    }
}

}  // namespace engine
