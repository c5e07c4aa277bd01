#pragma once
// A decoded sound: samples as floats in -1..1, interleaved when stereo, at the file's own rate.
// Clips are decoded whole when loaded; the mixer only reads them.

#include <vector>

namespace engine {

struct AudioClip {
    std::vector<float> samples;  // frames() * channels values
    int channels = 1;            // 1 or 2
    int sampleRate = 48000;      // frames per second

    long frames() const { return channels > 0 ? static_cast<long>(samples.size()) / channels : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace engine
