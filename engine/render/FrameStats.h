#pragma once
// Figures of one drawn frame, shown by the inspector and measured by the renderer benchmark.

namespace engine {

struct FrameStats {
    float frameMs;      // wall time of the whole drawn frame, milliseconds
    float gameMs;       // game frames run for it (Engine::Frame), milliseconds
    float renderCpuMs;  // the renderer's own work: scene walk, culling, batching (no GL driver time)
    int drawCalls;
    int instances;      // objects drawn through instanced calls
    int triangles;
};

}  // namespace engine
