#pragma once
// The renderer's GLSL programs, built once from ShaderSources when it starts, in every variant a
// frame may ask for: plain and graded (ShaderSources::kGraded: the grading worked into the world's
// shaders) and, for the programs that read the sun's shadow map, each shadow filter the quality
// table has (QualitySettings::ShadowTapsFor). Building them all at the start keeps a change of
// quality level from stalling a frame on a compile and reports any fault where Create fails.

#include <string>

#include "engine/render/GlProgram.h"

namespace engine {

class WorldPrograms {
public:
    // The programs of one shadow filter, each [0] plain, [1] graded.
    struct Lit {
        GlProgram lit[2];        // light per pixel: textured batches
        GlProgram vertexLit[2];  // light per vertex: every other mesh
        GlProgram terrain[2];    // light per vertex and the ground's detail per pixel
        GlProgram water[2];      // the water's moving surface and shore
    };

    // The lit programs for `taps` shadow lookups a pixel (1 or 4; more take 4).
    const Lit& ForTaps(int taps) const { return lit_[taps >= 4 ? 1 : 0]; }
    const GlProgram& sky(bool graded) const { return sky_[graded ? 1 : 0]; }
    const GlProgram& unlit(bool graded) const { return unlit_[graded ? 1 : 0]; }
    const GlProgram& shadow() const { return shadow_; }

    // Needs a current GL 3.3 core context. False with the compiler's message in `error`.
    bool Create(std::string& error);
    void Release();

private:
    static constexpr int kFilters = 2;  // 1 and 4 taps
    Lit lit_[kFilters];
    GlProgram sky_[2];
    GlProgram unlit_[2];
    GlProgram shadow_;
};

}  // namespace engine
