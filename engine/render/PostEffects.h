#pragma once
// The full-screen passes over a finished camera image: colour grading through a look-up-table
// strip and a radial blur with a vignette, as ScreenMaterials ask for them. When a frame has a pass that changes
// the picture, the world is drawn into an off-screen image first (Begin) and each pass copies it
// on, the last one into the window (Finish); with none, the world goes straight to the window and
// nothing extra is drawn.
//
// A look-up table is a strip of N tiles of N x N texels (N² x N pixels): red across a tile, green
// down it, blue from tile to tile. Its values are read as stored (not sRGB-decoded), as the image
// they grade holds display colours.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlProgram.h"

namespace engine {

class Debug;
class ScreenMaterial;
struct FrameStats;

class PostEffects {
public:
    // Needs a current GL 3.3 core context. False with `error` when a program does not build.
    bool Create(std::string& error);
    void Release();

    // Keeps of `passes` those that change the picture (a grading with a table and some
    // contribution, a blur with some amount); when any is left, readies the off-screen image of
    // width x height (worldFramebuffer) for the world. False when nothing is left.
    bool Begin(const std::vector<const ScreenMaterial*>& passes, int width, int height,
               const std::string& contentRoot, Debug& debug);
    GLuint worldFramebuffer() const { return targets_[0].framebuffer; }
    // Draws the kept passes, the last into framebuffer 0. Nothing when Begin returned false.
    void Finish(FrameStats& stats);

private:
    struct Target {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;  // the world's image only
    };
    struct Lut {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };
    struct Pass {
        const ScreenMaterial* material;
        bool grading;
        const Lut* lut;
    };

    bool Changes(const ScreenMaterial& material, const std::string& contentRoot, Debug& debug, Pass& out);
    const Lut& FindLut(const std::string& name, const std::string& contentRoot, Debug& debug);
    void Resize(int width, int height);
    void MakeTarget(Target& target, bool withDepth);
    static void ReleaseTarget(Target& target);

    GlProgram grading_;
    GlProgram blur_;
    GLuint vao_ = 0;
    Target targets_[2];
    int width_ = 0;
    int height_ = 0;
    std::vector<Pass> passes_;
    std::unordered_map<std::string, Lut> luts_;  // by picture name; a bad file keeps width 0
};

}  // namespace engine
