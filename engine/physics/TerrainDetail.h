#pragma once
// How much of a terrain is drawn in detail (state only; the renderer reads it). Distances are
// metres from the camera, the pixel error is in screen pixels, the counts are whole numbers.
// The defaults are the terrain as authored: everything in full detail.

namespace engine {

struct TerrainDetail {
    float treeDistance = 5000.0f;         // trees farther away are not drawn
    float treeBillboardDistance = 50.0f;  // trees farther away may be drawn as flat stand-ins
    float treeCrossFadeLength = 5.0f;     // metres over which a tree turns into its stand-in
    int treeMaximumFullLODCount = 50;     // trees drawn as full models at most
    float detailObjectDistance = 80.0f;   // small ground details (grass) farther away are not drawn
    float heightmapPixelError = 5.0f;     // how coarse the surface may get before it is refined
    int heightmapMaximumLOD = 0;          // 0: full grid; n: every 2^n-th sample at most
    float basemapDistance = 1000.0f;      // farther ground is drawn with its plain colour
    bool operator==(const TerrainDetail&) const = default;
};

}  // namespace engine
