#pragma once
// A navigation mesh: Detour's tiled polygon mesh plus the fingerprint of the geometry and settings
// it was built from. Made by NavMeshBuilder (from a scene) or read back from a baked file.
//
// Baked file, little-endian: "QMNAV1\0\0", u64 source hash, the tile grid (origin x y z, tile
// width, tile height as f32; max tiles, max polygons per tile as u32), u32 tile count, then per
// tile a u32 byte size and Detour's tile data. Read treats the file as outside input: every count,
// offset and index in a tile is checked against the bytes before Detour sees it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class dtNavMesh;

namespace engine {

class NavMesh {
public:
    // Fingerprint of the source geometry and build settings (NavMeshSource::Hash mixed with them).
    std::uint64_t sourceHash = 0;

    dtNavMesh& detour() const { return *mesh_; }
    int tileCount() const;
    int polygonCount() const;

    // The baked file's bytes.
    std::vector<std::uint8_t> Write() const;
    // A mesh from a baked file's bytes; null with `error` naming what is wrong.
    static std::unique_ptr<NavMesh> Read(std::span<const std::uint8_t> bytes, std::string& error);

    // An empty tiled mesh; AddTile takes Detour tile data (made by dtCreateNavMeshData, freed with
    // dtFree) and owns it from then on, even when it refuses it.
    static std::unique_ptr<NavMesh> Create(const float origin[3], float tileWidth, float tileHeight, int maxTiles,
                                           int maxPolysPerTile, std::string& error);
    bool AddTile(unsigned char* data, int size, std::string& error);

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

private:
    // Whether `data` is a tile Detour can take without reading outside its `size` bytes.
    static bool CheckTile(const unsigned char* data, std::size_t size, std::string& error);

    dtNavMesh* mesh_ = nullptr;  // owned; freed with dtFreeNavMesh
};

}  // namespace engine
