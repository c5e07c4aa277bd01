#pragma once
// The full-screen passes over a finished camera image: colour grading through a look-up-table
// strip and a radial blur with a vignette, as ScreenMaterials ask for them, and the stretch of a
// world drawn at a render scale below 1 to the window. When a frame has a pass that changes the
// picture, or a scale below 1, the world is drawn into an off-screen image first (Begin) and each
// pass copies it on, the last one into the window (Finish); with none, the world goes straight to
// the window and nothing extra is drawn. A grading the pipeline asks for, when it is the frame's only pass, is
// not a pass at all: Begin hands its table to the world's own shaders (Plan::grade), which grade
// as they draw. A grading an ImageEffect copies the image for stays a pass of its own.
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
class ImageCopies;
class ScreenMaterial;
struct FrameStats;

class PostEffects {
public:
    // What the world's drawing gets from Begin.
    struct Plan {
        GLuint framebuffer = 0;  // where the world is drawn: 0 (the window) or the off-screen image
        int width = 0;           // the world's pixels: the window's times the render scale
        int height = 0;
        GLuint lut = 0;          // a grading folded into the world's shaders: its table, 0 for none
        float lutWidth = 0.0f;   // the table's texels across (N * N) and its tile size N
        float lutTile = 0.0f;
        float contribution = 0.0f;
    };

    // Needs a current GL 3.3 core context. False with `error` when a program does not build.
    bool Create(std::string& error);
    void Release();

    // Keeps of `copies` the passes that change the picture (a grading with a table and some
    // contribution, a blur with some amount), folds a lone pipeline grading into `plan`, and
    // readies the off-screen image when passes are left or `scale` (0..1] is below 1. The window
    // is width x height pixels.
    void Begin(const ImageCopies& copies, int width, int height, float scale, const std::string& contentRoot,
               Debug& debug, Plan& plan);
    // After Begin: passes that change the picture are left to draw over the world's image.
    bool passes() const { return !passes_.empty(); }
    // Draws the kept passes (or the plain stretch), the last into the window. Nothing when the
    // world went to the window.
    void Finish(FrameStats& stats);
    // Draws each pass's program once over one pixel of the off-screen image and of the window, so
    // that the driver has compiled them before a frame needs them (a new scene's first frame).
    void Warm(int width, int height, FrameStats& stats);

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
        bool pipeline;
        const Lut* lut;
    };

    bool Changes(const ScreenMaterial& material, const std::string& contentRoot, Debug& debug, Pass& out);
    const Lut& FindLut(const std::string& name, const std::string& contentRoot, Debug& debug);
    void Resize(int width, int height);
    void MakeTarget(Target& target, bool withDepth);
    static void ReleaseTarget(Target& target);

    GlProgram grading_;
    GlProgram blur_;
    GlProgram copy_;   // the plain stretch of a scaled world, when no pass is left
    GLuint vao_ = 0;
    Target targets_[2];
    int width_ = 0;    // the off-screen images' pixels (the world's)
    int height_ = 0;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool offscreen_ = false;
    std::vector<Pass> passes_;
    std::unordered_map<std::string, Lut> luts_;  // by picture name; a bad file keeps width 0
};

}  // namespace engine
