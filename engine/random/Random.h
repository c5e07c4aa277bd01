#pragma once
// The engine's one random source, seeded once (the --seed option, or the clock).

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // An integer from [min, max); returns min when max <= min.
    int Range(int min, int max);
    // A float from [min, max], both ends included.
    float Range(float min, float max);
    // A float from [0, 1].
    float value() { return Range(0.0f, 1.0f); }
    void Seed(std::uint64_t seed) { generator_.seed(seed); }

    explicit Random(std::uint64_t seed = 0) : generator_(seed) {}

private:
    std::mt19937_64 generator_;
};

}  // namespace engine
