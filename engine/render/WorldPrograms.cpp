/*
 * Assembles each world shader program from lists of GLSL source pieces, one list per stage, and
 * releases them again. Variants differ only in the grading and shadow-tap pieces put into those
 * lists, so one pair of nested loops builds them.
 */
#include "engine/render/WorldPrograms.h"

#include "engine/render/ShaderSources.h"

namespace engine {

// Stops at the first build that fails; programs built before it stay built until Release.
bool WorldPrograms::Create(std::string& error)
{
    using namespace ShaderSources;
    for (int graded = 0; graded < 2; ++graded) {
        const char* grading = graded ? kGraded : "";
        for (int filter = 0; filter < kFilters; ++filter) {
            // Index must agree with ForTaps: a request for 2 taps picks lit_[0], built here with
            // 1; 4 or 8 picks lit_[1].
            const char* taps = ShadowTapsSwitch(filter == 0 ? 1 : 4);
            Lit& lit = lit_[filter];
            // The grading piece goes to the stage that has kLight: fragment for lit and water,
            // vertex for vertexLit and terrain, whose fragment stage gets only the shadow taps.
            if (!lit.lit[graded].Build({kVersion, kLitInputs, kLitVertex},
                                       {kVersion, grading, taps, kLight, kShadowLookup, kEncode, kGrade, kLitFragment},
                                       error) ||
                !lit.vertexLit[graded].Build({kVersion, grading, kLitInputs, kLight, kEncode, kGrade, kVertexLitVertex},
                                             {kVersion, taps, kShadowLookup, kVertexLitFragment}, error) ||
                !lit.terrain[graded].Build(
                    {kVersion, grading, kTerrain, kLitInputs, kLight, kEncode, kGrade, kVertexLitVertex},
                    {kVersion, taps, kShadowLookup, kVertexLitFragment}, error) ||
                !lit.water[graded].Build(
                    {kVersion, kLitInputs, kLitVertex},
                    {kVersion, grading, taps, kLight, kShadowLookup, kNoise, kEncode, kGrade, kWaterFragment}, error))
                return false;
        }
        // These take no taps piece, so they sit outside the filter loop.
        if (!sky_[graded].Build({kSkyVertex}, {kVersion, grading, kNoise, kEncode, kGrade, kSkyFragment}, error) ||
            !unlit_[graded].Build({kUnlitVertex}, {kVersion, grading, kEncode, kGrade, kUnlitFragment}, error))
            return false;
    }
    return shadow_.Build({kShadowVertex}, {kShadowFragment}, error);
}

void WorldPrograms::Release()
{
    for (int graded = 0; graded < 2; ++graded) {
        for (Lit& lit : lit_) {
            lit.lit[graded].Release();
            lit.vertexLit[graded].Release();
            lit.terrain[graded].Release();
            lit.water[graded].Release();
        }
        sky_[graded].Release();
        unlit_[graded].Release();
    }
    shadow_.Release();
}

}  // namespace engine
