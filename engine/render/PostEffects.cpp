/*
 * Picks out the frame's screen materials that alter the picture and runs them by passing the image
 * back and forth between two off-screen textures of one size. Begin comes before the world is
 * drawn, because it decides the framebuffer and size the world uses; Finish comes after, and both
 * work from passes_ and offscreen_, which Finish resets. Look-up tables load on first use and stay
 * in luts_, failed ones included, until Release. Create has to succeed before the rest is used.
 */
#include "engine/render/PostEffects.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/render/FrameStats.h"
#include "engine/render/ImageCopies.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// One triangle over the whole screen; vUv 0..1 across the image.
constexpr const char* kPostVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Parts: kVersion, kGraded, kEncode, kGrade (ShaderSources), then this.
constexpr const char* kGradingFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = vec4(Grade(texture(uImage, vUv).rgb), 1.0); }
)";

// The stretch itself comes from the viewport and the image's linear filter: vUv runs 0..1 whatever
// the two sizes are.
constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uImage, vUv).rgb, 1.0); }
)";

// Each tap reads the image nearer the centre; the amount is how far the farthest tap moves
// (a fraction of the distance to the centre, times 0.4). The vignette darkens toward the edges:
// at 1 the corners go black and a ring at a third of the way out is untouched.
constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage;
uniform float uAmount;
uniform int uSamples;
uniform float uVignette;
out vec4 fragColor;
void main() {
    vec2 fromCentre = vUv - 0.5;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uSamples; ++i) {
        float scale = 1.0 - uAmount * 0.4 * float(i) / float(max(uSamples - 1, 1));
        sum += texture(uImage, 0.5 + fromCentre * scale).rgb;
    }
    float edge = smoothstep(0.33, 0.72, length(fromCentre * vec2(1.0, 0.8)) * 1.41);
    fragColor = vec4(sum / float(uSamples) * (1.0 - clamp(uVignette, 0.0, 1.0) * edge), 1.0);
}
)";

// Each sample is one more texture read for every pixel of the screen, so a material's count is
// capped here.
constexpr int kMaxBlurSamples = 32;

}  // namespace

// Stops at the first program that does not build; the vertex array is then not made, and Release
// copes with that.
bool PostEffects::Create(std::string& error)
{
    using namespace ShaderSources;
    if (!grading_.Build({kPostVertex}, {kVersion, kGraded, kEncode, kGrade, kGradingFragment}, error) ||
        !blur_.Build({kPostVertex}, {kBlurFragment}, error) || !copy_.Build({kPostVertex}, {kCopyFragment}, error))
        return false;
    // The triangle's corners come from gl_VertexID, so no buffer is attached, but a core context
    // still refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &vao_);
    passes_.reserve(8);
    return true;
}

// Zeroes the names and sizes as it deletes, so a second call deletes no texture, framebuffer or
// vertex array twice and the next Resize builds the images anew.
void PostEffects::Release()
{
    for (Target& target : targets_)
        ReleaseTarget(target);
    width_ = height_ = 0;
    for (auto& [name, lut] : luts_) {
        // A table that failed to load has an entry without a texture.
        if (lut.texture)
            glDeleteTextures(1, &lut.texture);
    }
    luts_.clear();
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
    grading_.Release();
    blur_.Release();
    copy_.Release();
}

// The kept passes point at the materials in `copies` and at entries of luts_, so both must stay
// alive until Finish.
void PostEffects::Begin(const ImageCopies& copies, int width, int height, float scale,
                       const std::string& contentRoot, Debug& debug, Plan& plan)
{
    passes_.clear();
    const auto& materials = copies.passes();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        Pass pass{};
        pass.pipeline = copies.pipeline(i);
        if (Changes(*materials[i], contentRoot, debug, pass))
            passes_.push_back(pass);
    }
    plan = Plan{};
    scale = std::clamp(scale, 0.1f, 1.0f);
    // Rounded to the nearest pixel and kept at 1 or more: a 1281 x 720 window at 0.5 gives 641 x
    // 360.
    plan.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    plan.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // A lone pipeline grading leaves the list, so at scale 1 the world can go straight to the
    // window. At a lower scale it is graded while drawn off-screen, and Finish only stretches it.
    // A second kept pass prevents the fold, as the grading must then keep its place in the order.
    if (passes_.size() == 1 && passes_[0].grading && passes_[0].pipeline) {
        const Pass& grading = passes_[0];
        plan.lut = grading.lut->texture;
        plan.lutWidth = static_cast<float>(grading.lut->width);
        plan.lutTile = static_cast<float>(grading.lut->height);
        plan.contribution = std::clamp(grading.material->floats.Get("_Contribution", 0.0f), 0.0f, 1.0f);
        // Emptied last, because `grading` refers to an element of the list.
        passes_.clear();
    }
    windowWidth_ = width;
    windowHeight_ = height;
    offscreen_ = width > 0 && height > 0 && (!passes_.empty() || plan.width != width || plan.height != height);
    // The unscaled size goes back into the plan. Passes can still be listed here only when the
    // window has no area; clearing them makes passes() agree that Finish will draw nothing.
    if (!offscreen_) {
        plan.width = width;
        plan.height = height;
        passes_.clear();
        return;
    }
    Resize(plan.width, plan.height);
    plan.framebuffer = targets_[0].framebuffer;
}

void PostEffects::Finish(FrameStats& stats)
{
    if (!offscreen_)
        return;
    // Lowered at once, so that another Finish without a Begin between them draws nothing.
    offscreen_ = false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    int source = 0;
    // With no pass left the world is only stretched to the window.
    const std::size_t count = std::max<std::size_t>(passes_.size(), 1);
    for (std::size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        // The image being read is never the one drawn into. Three passes go from image 0 to image
        // 1, back to image 0, then to the window.
        glBindFramebuffer(GL_FRAMEBUFFER, last ? 0 : targets_[1 - source].framebuffer);
        if (last)
            glViewport(0, 0, windowWidth_, windowHeight_);
        else
            glViewport(0, 0, width_, height_);
        glBindTexture(GL_TEXTURE_2D, targets_[source].color);
        if (passes_.empty()) {
            glUseProgram(copy_.id());
            glUniform1i(copy_.Uniform("uImage"), 0);
        } else if (const Pass& pass = passes_[i]; pass.grading) {
            glUseProgram(grading_.id());
            glUniform1i(grading_.Uniform("uImage"), 0);
            glUniform1i(grading_.Uniform("uLut"), 1);
            glUniform3f(grading_.Uniform("uLutShape"), static_cast<float>(pass.lut->width),
                        static_cast<float>(pass.lut->height),
                        std::clamp(pass.material->floats.Get("_Contribution", 0.0f), 0.0f, 1.0f));
            // Unit 1 holds the table; unit 0 is made active again because the next turn of the
            // loop binds its source image to whichever unit is active.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, pass.lut->texture);
            glActiveTexture(GL_TEXTURE0);
        } else {
            glUseProgram(blur_.id());
            glUniform1i(blur_.Uniform("uImage"), 0);
            glUniform1f(blur_.Uniform("uAmount"), pass.material->floats.Get("_EffectAmount", 0.0f));
            // Clamped as a float, then cut to a whole number: 100 becomes 32 and 7.9 becomes 7. A
            // vignette with no sample count gets 1, which reads the pixel itself and keeps the
            // shader from dividing by zero.
            const float samples = std::clamp(pass.material->floats.Get("_Samples", 1.0f), 1.0f,
                                             static_cast<float>(kMaxBlurSamples));
            glUniform1i(blur_.Uniform("uSamples"), static_cast<int>(samples));
            glUniform1f(blur_.Uniform("uVignette"), pass.material->floats.Get("_Vignette", 0.0f));
        }
        // Vertices 0, 1 and 2 fall at (0,0), (2,0) and (0,2) in vUv, so the one triangle covers
        // the whole 0..1 square and the rest is clipped.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        source = 1 - source;
    }
    // Clearing the depth buffer obeys this mask, so leaving it off would make a later depth clear
    // do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    passes_.clear();
}

// Leaves the window's framebuffer, a 1 x 1 viewport and the last program bound, so the drawing
// that follows has to set its own.
void PostEffects::Warm(int width, int height, FrameStats& stats)
{
    if (width <= 0 || height <= 0)
        return;
    // Existing images are kept whatever their size: remaking them would delete the framebuffer
    // that a plan from Begin may already name.
    if (!targets_[0].framebuffer)
        Resize(width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets_[0].color);  // any table will do for the grading's state
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_[0].color);
    // Image 0 is the one being read, so the off-screen draw goes into image 1.
    for (const GLuint framebuffer : {targets_[1].framebuffer, GLuint{0}}) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, 1, 1);
        for (const GlProgram* program : {&grading_, &blur_, &copy_}) {
            glUseProgram(program->id());
            glUniform1i(program->Uniform("uImage"), 0);
            glUniform1i(program->Uniform("uLut"), 1);
            glUniform3f(program->Uniform("uLutShape"), 16.0f * 16.0f, 16.0f, 0.0f);
            glUniform1i(program->Uniform("uSamples"), 2);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
        }
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Fills `out` and tells whether the pass would alter the picture; a shader name other than the two
// handled here is dropped.
bool PostEffects::Changes(const ScreenMaterial& material, const std::string& contentRoot, Debug& debug, Pass& out)
{
    out.material = &material;
    if (material.shader == "ColorGrading") {
        out.grading = true;
        // Tested before the table is looked up, so a grading that is turned off does not load its
        // file.
        if (material.floats.Get("_Contribution", 0.0f) <= 0.0f)
            return false;
        const std::string& name = material.GetTexture("_LUT");
        if (name.empty())
            return false;
        // The pointer survives later loads, since an unordered_map does not move its elements when
        // it grows.
        out.lut = &FindLut(name, contentRoot, debug);
        return out.lut->width > 0;
    }
    if (material.shader == "RadialBlur") {
        out.grading = false;
        // The first tap is the pixel itself, so a blur needs at least two: with amount 0.5 and 2
        // samples the taps lie at 1.0 and 0.8 of the distance from the centre. A vignette alone
        // also keeps the pass.
        const bool blurs = material.floats.Get("_EffectAmount", 0.0f) > 0.0f && material.floats.Get("_Samples", 0.0f) >= 2.0f;
        return blurs || material.floats.Get("_Vignette", 0.0f) > 0.0f;
    }
    return false;
}

const PostEffects::Lut& PostEffects::FindLut(const std::string& name, const std::string& contentRoot, Debug& debug)
{
    const auto found = luts_.find(name);
    if (found != luts_.end())
        return found->second;
    // The empty entry goes in before the file is read, so a bad table is tried and logged once,
    // not every frame.
    Lut& lut = luts_[name];
    const std::string path = contentRoot + "/textures/" + name;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Four channels are asked for whatever the file holds, to match the GL_RGBA upload below. A
    // name containing ".." is not opened and ends like a file that cannot be read.
    unsigned char* pixels =
        name.find("..") == std::string::npos ? stbi_load(path.c_str(), &width, &height, &channels, 4) : nullptr;
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        debug.LogError("look-up table " + path + ": " + (reason ? reason : "cannot be read") + "; no grading");
        return lut;
    }
    // A height of 16 needs a width of 256, and 32 needs 1024. A single pixel would pass the width
    // test, hence the lower bound on height.
    if (height < 2 || width != height * height) {
        debug.LogError("look-up table " + path + ": " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is not a strip of N tiles of N x N; no grading");
        stbi_image_free(pixels);
        return lut;
    }
    glGenTextures(1, &lut.texture);
    glBindTexture(GL_TEXTURE_2D, lut.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are made, so the default minifying filter, which expects them, would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
    // Set only once the texture exists: Changes takes a width above 0 to mean the table can be
    // used.
    lut.width = width;
    lut.height = height;
    return lut;
}

// Remakes both images together when the size differs or none exist, so a change of render scale
// costs a reallocation and a steady one costs nothing.
void PostEffects::Resize(int width, int height)
{
    if (width == width_ && height == height_ && targets_[0].framebuffer)
        return;
    // MakeTarget reads the size from these members, so they are set first.
    width_ = width;
    height_ = height;
    MakeTarget(targets_[0], true);
    MakeTarget(targets_[1], false);
}

// Drops what the target held, then allocates it at width_ x height_ with undefined contents.
void PostEffects::MakeTarget(Target& target, bool withDepth)
{
    ReleaseTarget(target);
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    // Clamping stops the linear filter from mixing in the opposite edge at the border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    // Only the world's drawing tests depth; the full-screen passes turn it off.
    if (withDepth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void PostEffects::ReleaseTarget(Target& target)
{
    if (target.framebuffer)
        glDeleteFramebuffers(1, &target.framebuffer);
    if (target.color)
        glDeleteTextures(1, &target.color);
    if (target.depth)
        glDeleteRenderbuffers(1, &target.depth);
    // Zeroed names let MakeTarget call this on a target that was never filled.
    target = Target{};
}

}  // namespace engine
