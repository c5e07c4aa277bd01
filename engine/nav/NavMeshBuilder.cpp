/*
 * Cuts a walkable mesh out of a triangle soup, tile by tile, with Recast and Detour. Build checks
 * the settings and the extent, chooses a tile grid, sorts the triangles into tiles and lets
 * several threads run NavBuildTile. The threads share read-only input and one atomic counter, and
 * each result goes into its own slot, so no lock is needed. After they have joined, the calling
 * thread alone adds the tiles to the NavMesh; an error in a tile waits in its slot until then.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

namespace {

constexpr unsigned short kNavWalkFlag = 1;  // the one polygon flag: walkable ground
// The 10 bits left of the 32 are the least salt dtNavMesh::init accepts.
constexpr int kNavBuildRefBits = 22;             // tile + polygon bits of Detour's 32-bit refs
// That is 16777216 columns, for example 4096 x 4096, or a square of 2048 m at 0.5 m per cell.
constexpr double kNavMaxCells = 16.0 * 1024 * 1024;  // voxel columns of one build (the Environment: 4.2 million)

// One finished tile: Detour's data (dtAlloc'd) or null when the tile has no walkable ground.
struct NavBuiltTile {
    // Owned by whoever holds the result until NavMesh::AddTile takes it. Null with an empty error
    // is a normal empty tile, not a failure.
    unsigned char* data = nullptr;
    int size = 0;
    std::string error;
};

// The triangles each tile's rectangle (with its border) overlaps, by tile.
struct NavTileBins {
    int tilesX = 0, tilesZ = 0;
    // Indexed by z * tilesX + x. A triangle number appears in each tile it reaches, so the lists
    // overlap.
    std::vector<std::vector<int>> triangles;
};

// Recast's working structures for one tile, freed on every path out.
struct NavTileWork {
    // All start null and Recast's free functions accept null, so NavBuildTile can return at any
    // stage.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~NavTileWork()
    {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Converts metres into whole cells for all tiles alike; the bounds stay zero until NavBuildTile
// sets them. Rounding leans toward the cautious side: clearance and radius go up, climb goes down.
rcConfig NavBaseConfig(const NavMeshBuildSettings& s, int tileCells)
{
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // With the default settings 1.0 / 0.25 gives 4 cells of clearance.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    // 0.4 / 0.5 = 0.8 becomes 1 cell, so the default agent is really kept 0.5 m from walls.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    // An area, so it is divided by the cell's area: 4 / (0.5 * 0.5) = 16 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = 400;  // cells: small regions merge into neighbours below this
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = tileCells;
    // Each tile is voxelised with a margin, so that erosion and regions at its edge see the ground
    // next door. By default this is 1 + 3 = 4 cells, and a 128-cell tile becomes 136 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailMaxError;
    return cfg;
}

// Lists for each tile the triangles whose bounding rectangle in x and z, grown by the border,
// touches it. The test is coarse, so a tile may get a triangle that misses it, but none it needs
// is left out.
NavTileBins NavBinTriangles(const NavMeshSource& source, const float* bmin, float tileWidth, float border,
                            int tilesX, int tilesZ)
{
    NavTileBins bins;
    bins.tilesX = tilesX;
    bins.tilesZ = tilesZ;
    bins.triangles.resize(static_cast<std::size_t>(tilesX) * tilesZ);
    const float* v = source.vertices.data();
    for (int t = 0; t < source.triangleCount(); ++t) {
        // Starting from the infinities lets the first corner set both ends.
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (int k = 0; k < 3; ++k) {
            const float* p = v + 3 * source.indices[static_cast<std::size_t>(3 * t + k)];
            lo[0] = std::min(lo[0], p[0]);
            hi[0] = std::max(hi[0], p[0]);
            lo[1] = std::min(lo[1], p[2]);
            hi[1] = std::max(hi[1], p[2]);
        }
        // Clamped because the added border can reach beyond the grid on the outer tiles.
        const auto cell = [&](float value, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((value - origin) / tileWidth)), 0, count - 1);
        };
        // With 64 m tiles and a 2 m border, a triangle covering 10 to 63 m reaches 65 m and so
        // lands in tiles 0 and 1, as tile 1 needs it for its margin.
        const int x0 = cell(lo[0] - border, bmin[0], tilesX), x1 = cell(hi[0] + border, bmin[0], tilesX);
        const int z0 = cell(lo[1] - border, bmin[2], tilesZ), z1 = cell(hi[1] + border, bmin[2], tilesZ);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x)
                bins.triangles[static_cast<std::size_t>(z * tilesX + x)].push_back(t);
        }
    }
    return bins;
}

// Recast's pipeline over one tile: rasterise, filter, erode, regions, contours, polygons, detail,
// then Detour's tile data.
NavBuiltTile NavBuildTile(const NavMeshSource& source, const std::vector<int>& triangles, const rcConfig& base,
                          const NavMeshBuildSettings& settings, const float* meshMin, const float* meshMax, int tx,
                          int tz)
{
    // Three outcomes leave this function: data set, error set, or neither when the tile has
    // nothing to walk on.
    NavBuiltTile result;
    if (triangles.empty())
        return result;
    // Logging and timers are off, and each call has its own context, so threads do not share one.
    rcContext context(false);
    rcConfig cfg = base;
    const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The tile's square plus the border on both sides. With the mesh starting at 0, 64 m tiles and
    // a 2 m border, tile 1 covers 62 to 130 m, which is 136 cells of 0.5 m.
    cfg.bmin[0] = meshMin[0] + static_cast<float>(tx) * tileWidth - border;
    // The height range is the whole mesh's, so every tile counts its cell heights from the same
    // floor and corners on a shared edge round alike.
    cfg.bmin[1] = meshMin[1];
    cfg.bmin[2] = meshMin[2] + static_cast<float>(tz) * tileWidth - border;
    cfg.bmax[0] = meshMin[0] + static_cast<float>(tx + 1) * tileWidth + border;
    cfg.bmax[1] = meshMax[1];
    cfg.bmax[2] = meshMin[2] + static_cast<float>(tz + 1) * tileWidth + border;

    // Only the indices are gathered per tile; they still point into the full vertex array, which
    // is passed along whole.
    std::vector<int> tris;
    tris.reserve(triangles.size() * 3);
    for (const int t : triangles)
        tris.insert(tris.end(), source.indices.begin() + 3 * t, source.indices.begin() + 3 * t + 3);
    // Zero means not walkable. rcMarkWalkableTriangles writes only the triangles that are flat
    // enough, so the rest depend on this start value.
    std::vector<unsigned char> areas(triangles.size(), 0);
    const int ntris = static_cast<int>(triangles.size());

    NavTileWork work;
    work.solid = rcAllocHeightfield();
    if (!work.solid || !rcCreateHeightfield(&context, *work.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        result.error = "out of memory for the voxel grid";
        return result;
    }
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, source.vertices.data(), source.vertexCount(), tris.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&context, source.vertices.data(), source.vertexCount(), tris.data(), areas.data(), ntris,
                              *work.solid, cfg.walkableClimb)) {
        result.error = "could not rasterise the geometry";
        return result;
    }
    // The filters need all geometry rasterised. The first can make spans walkable and the other
    // two only take that away, so it has to come first.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *work.solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *work.solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *work.solid);
    // The || chain fixes the order: erosion shrinks the walkable area before distances are
    // measured, and rcBuildRegions needs the distance field.
    work.compact = rcAllocCompactHeightfield();
    if (!work.compact ||
        !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *work.solid, *work.compact) ||
        !rcErodeWalkableArea(&context, cfg.walkableRadius, *work.compact) ||
        !rcBuildDistanceField(&context, *work.compact) ||
        !rcBuildRegions(&context, *work.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        result.error = "could not build walkable regions";
        return result;
    }
    work.contours = rcAllocContourSet();
    if (!work.contours ||
        !rcBuildContours(&context, *work.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *work.contours)) {
        result.error = "could not trace region outlines";
        return result;
    }
    // Not an error: the slot stays empty and Build passes over it.
    if (work.contours->nconts == 0)
        return result;  // nothing walkable here
    work.polys = rcAllocPolyMesh();
    work.detail = rcAllocPolyMeshDetail();
    if (!work.polys || !work.detail || !rcBuildPolyMesh(&context, *work.contours, cfg.maxVertsPerPoly, *work.polys) ||
        !rcBuildPolyMeshDetail(&context, *work.polys, *work.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *work.detail)) {
        result.error = "could not build polygons";
        return result;
    }
    // Detour refuses a tile with this many corners, and below a refusal counts as an empty tile.
    // Testing here turns it into an error instead of a silent hole in the mesh.
    if (work.polys->nverts >= 0xffff) {
        result.error = "too many polygon corners in one tile; use a smaller tile size";
        return result;
    }
    // The flag is set from the area before the area is overwritten with 0. A polygon of any other
    // area gets no flag, and Detour's default query filter passes over polygons without one.
    for (int i = 0; i < work.polys->npolys; ++i) {
        work.polys->flags[i] = work.polys->areas[i] == RC_WALKABLE_AREA ? kNavWalkFlag : 0;
        if (work.polys->areas[i] == RC_WALKABLE_AREA)
            work.polys->areas[i] = 0;
    }
    // Zeroed, so the off-mesh link count stays 0, as NavMesh::CheckTile demands when the tile is
    // read back from a file.
    dtNavMeshCreateParams params{};
    params.verts = work.polys->verts;
    params.vertCount = work.polys->nverts;
    params.polys = work.polys->polys;
    params.polyAreas = work.polys->areas;
    params.polyFlags = work.polys->flags;
    params.polyCount = work.polys->npolys;
    params.nvp = work.polys->nvp;
    params.detailMeshes = work.detail->meshes;
    params.detailVerts = work.detail->verts;
    params.detailVertsCount = work.detail->nverts;
    params.detailTris = work.detail->tris;
    params.detailTriCount = work.detail->ntris;
    // Detour takes these in metres, so they come from the settings rather than from the cell
    // counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    params.tileX = tx;
    // Detour's second grid axis is called y but runs along the world's z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Taken from the polygon mesh and not from cfg, whose bounds still include the border.
    std::memcpy(params.bmin, work.polys->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, work.polys->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &result.data, &result.size))
        result.data = nullptr;  // no polygons left: nothing walkable
    return result;
}

// Refuses settings that would divide by zero or make unusable grids. It runs before anything else
// in Build, since NavBaseConfig divides by the cell sizes and casts the results to int.
bool NavSettingsUsable(const NavMeshBuildSettings& s, std::string& error)
{
    const float values[] = {s.agentRadius, s.agentHeight, s.cellSize, s.cellHeight, s.tileSize, s.maxEdgeLength};
    for (const float v : values) {
        if (!std::isfinite(v) || v <= 0.0f) {
            error = "agent sizes, cell sizes, tile size and edge length must be positive";
            return false;
        }
    }
    // Negating the accepted range also refuses NaN.
    if (!(s.agentMaxClimb >= 0.0f) || !(s.agentMaxSlope > 0.0f && s.agentMaxSlope < 90.0f)) {
        error = "the climb must be 0 or more and the slope between 0 and 90 degrees";
        return false;
    }
    // The defaults give 64 / 0.5 = 128 cells.
    if (s.tileSize / s.cellSize < 16.0f || s.tileSize / s.cellSize > 1024.0f) {
        error = "a tile must be 16 to 1024 cells wide";
        return false;
    }
    return true;
}

}  // namespace

// Folds each setting into the geometry's hash in turn. The result depends on the order, so adding,
// removing or moving an entry changes the fingerprint of every mesh. The thread count is not part
// of it.
std::uint64_t NavMeshBuilder::SourceHash(const NavMeshSource& source, const NavMeshBuildSettings& settings)
{
    std::uint64_t hash = source.Hash();
    const float values[] = {settings.agentRadius,   settings.agentHeight,   settings.agentMaxClimb,
                            settings.agentMaxSlope, settings.cellSize,      settings.cellHeight,
                            settings.tileSize,      settings.minRegionArea, settings.maxEdgeLength,
                            settings.maxEdgeError,  settings.detailSampleDistance, settings.detailMaxError};
    for (const float v : values) {
        std::uint32_t bits = 0;
        // Hashes the exact bit pattern, so any change in a float counts, however small.
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return hash;
}

// Returns the finished mesh, or null with error set.
std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                               std::string& error, int threads)
{
    if (!NavSettingsUsable(settings, error))
        return nullptr;
    if (source.empty()) {
        error = "no terrain or solid colliders to walk on";
        return nullptr;
    }
    float bmin[3], bmax[3];
    // Needs at least one vertex, which the empty test above is there to ensure.
    rcCalcBounds(source.vertices.data(), source.vertexCount(), bmin, bmax);
    // Rounds down to whole cells; tileWidth below is computed back from this. A 10 m tile of 0.3 m
    // cells becomes 33 cells, so 9.9 m.
    const int tileCells = static_cast<int>(settings.tileSize / settings.cellSize);
    const rcConfig base = NavBaseConfig(settings, tileCells);
    // Scene files set the geometry and the cell size: bound the voxel grid before building it.
    const double cells = (static_cast<double>(bmax[0]) - bmin[0]) / settings.cellSize *
                         ((static_cast<double>(bmax[2]) - bmin[2]) / settings.cellSize);
    // Comes before the size limit because a NaN would compare false there and pass. Heights are
    // tested separately, as they take no part in the cell count.
    if (!std::isfinite(cells) || !std::isfinite(bmin[1]) || !std::isfinite(bmax[1])) {
        error = "the geometry's coordinates are out of range";
        return nullptr;
    }
    if (cells > kNavMaxCells) {
        error = "the geometry spans " + std::to_string(static_cast<long long>(cells)) + " cells of " +
                std::to_string(settings.cellSize) + " m, more than " + std::to_string(static_cast<long long>(kNavMaxCells)) +
                "; use a larger cell size";
        return nullptr;
    }
    int gridW = 0, gridH = 0;
    rcCalcGridSize(bmin, bmax, settings.cellSize, &gridW, &gridH);
    // Rounds up so the last, partly filled tile is kept: 1000 cells in tiles of 128 need (1000 +
    // 127) / 128 = 8. Flat extents still get one tile.
    const int tilesX = std::max(1, (gridW + tileCells - 1) / tileCells);
    const int tilesZ = std::max(1, (gridH + tileCells - 1) / tileCells);
    // Bits needed to number the tiles: 5 x 3 = 15 tiles need 4, and the mesh is created with room
    // for 16.
    const int tileBits = static_cast<int>(std::ceil(std::log2(static_cast<double>(tilesX) * tilesZ)));
    // At most 12 tile bits, so at least 10 remain and every tile may hold 1024 polygons or more.
    if (tileBits > kNavBuildRefBits - 10) {
        error = std::to_string(tilesX) + " x " + std::to_string(tilesZ) + " tiles are too many; use a larger tile size";
        return nullptr;
    }
    const float tileWidth = static_cast<float>(tileCells) * settings.cellSize;
    // What the tiles do not use goes to the polygons: 4 tile bits leave 18, or 262144 polygons per
    // tile.
    auto mesh = NavMesh::Create(bmin, tileWidth, tileWidth, 1 << tileBits, 1 << (kNavBuildRefBits - tileBits), error);
    if (!mesh)
        return nullptr;
    mesh->sourceHash = SourceHash(source, settings);

    const NavTileBins bins = NavBinTriangles(source, bmin, tileWidth, static_cast<float>(base.borderSize) * base.cs,
                                             tilesX, tilesZ);
    // Sized once before the threads start and not resized, so each can write its slot while the
    // others work.
    std::vector<NavBuiltTile> built(bins.triangles.size());
    std::atomic<int> next{0};
    const auto worker = [&] {
        // The atomic increment hands out each index once. The tile's place is worked back from it:
        // with 8 tiles across, 19 is x = 3 and z = 2.
        for (int i = next++; i < static_cast<int>(built.size()); i = next++)
            built[static_cast<std::size_t>(i)] = NavBuildTile(source, bins.triangles[static_cast<std::size_t>(i)], base,
                                                              settings, bmin, bmax, i % tilesX, i / tilesX);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads means 3 extra. Zero or a
    // negative number counts as 1, and no more threads start than there are tiles.
    for (int t = 1; t < std::clamp(threads, 1, static_cast<int>(built.size())); ++t)
        pool.emplace_back(worker);
    worker();
    // All must have finished before built is read.
    for (auto& thread : pool)
        thread.join();

    bool ok = true;
    // Tiles are added in index order, whichever thread finished first. After a failure the loop
    // runs on only to free the remaining buffers, and the first error is the one kept.
    for (auto& tile : built) {
        if (ok && !tile.error.empty()) {
            error = tile.error;
            ok = false;
        }
        if (!tile.data)
            continue;
        // AddTile frees a tile it refuses, so this branch needs no dtFree.
        if (ok)
            ok = mesh->AddTile(tile.data, tile.size, error);
        else
            dtFree(tile.data);
    }
    if (!ok)
        return nullptr;
    // Reached when every tile came back empty without an error.
    if (mesh->polygonCount() == 0) {
        error = "nothing walkable: every surface is too steep, too low under cover or too small";
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
