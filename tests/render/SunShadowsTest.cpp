// The sun's shadow maps in a real GL context (a private X server, software GL): the still map is
// drawn again only when its casters or the box change (a change in a frame that was not drawn
// included), never for casters that keep moving, and the map the lit pass reads holds both the
// still casters and the moving ones.

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"  // before glm's own headers

#include <glm/gtc/matrix_transform.hpp>

#include "app/Window.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Primitives.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SunShadows.h"
#include "tests/render/WindowShots.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define QM_LSAN 1
#endif
#endif

namespace {

// The window and its GL context are made in this process; the session bus client SDL starts with
// the video and the software driver (as it builds programs for the first draws) keep a few small
// blocks for the process's life, which the leak checker would count against the test. What is
// allocated while a test of this fixture runs is left out of the check; the game's own runs
// under the sanitizers (the window tests) check SunShadows with the driver kept loaded.
struct DriverAllocations {
    DriverAllocations()
    {
#ifdef QM_LSAN
        __lsan_disable();
#endif
    }
    ~DriverAllocations()
    {
#ifdef QM_LSAN
        __lsan_enable();
#endif
    }
};

using engine::Matrix4;
using engine::SunShadows;
using engine::Vector3;

struct Caster {
    Vector3 at;
    bool still;
};

class SunShadowsInGl : public WindowShots<> {
protected:
    void SetUp() override
    {
        WindowShots<>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setenv("DISPLAY", display_->name().c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        ASSERT_TRUE(window_.Open("shadows", 64, 64, error)) << error;
        ASSERT_TRUE(depth_.Build({engine::ShaderSources::kShadowVertex}, {engine::ShaderSources::kShadowFragment}, error))
            << error;
        box_.Upload(engine::Primitives::Box());
        glGenBuffers(1, &instanceBuffer_);
        ASSERT_TRUE(shadows_.Create(1024));
    }
    void TearDown() override
    {
        shadows_.Release();
        box_.Release();
        depth_.Release();
        if (instanceBuffer_)
            glDeleteBuffers(1, &instanceBuffer_);
        window_.Close();
    }

    // One frame with boxes 4 m a side at `casters`; how many times the still map was drawn in it.
    // `drawn` false: the frame stops after the CPU half, as one whose world is hidden does.
    long Frame(const std::vector<Caster>& casters, Vector3 focus = Vector3(0.0f), int size = 1024, bool drawn = true)
    {
        const long before = shadows_.stillDraws();
        EXPECT_TRUE(shadows_.Begin(focus, toSun_, size));
        for (const Caster& caster : casters) {
            const Matrix4 model = glm::scale(glm::translate(Matrix4(1.0f), caster.at), Vector3(4.0f));
            if (shadows_.InBox(box_, model))
                shadows_.AddCaster(box_, model, caster.still, SunShadows::PlacementHash(box_, model));
        }
        instances_.clear();
        shadows_.Finish(instances_);
        if (!drawn)
            return shadows_.stillDraws() - before;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(engine::GpuInstance)),
                     instances_.data(), GL_DYNAMIC_DRAW);
        engine::FrameStats stats{};
        shadows_.Draw(depth_, instanceBuffer_, stats);
        return shadows_.stillDraws() - before;
    }

    // The depth the lit pass's map holds under `point` (1 where nothing casts).
    float DepthUnder(const Vector3& point, int size = 1024)
    {
        const glm::vec4 clip = shadows_.viewProjection() * glm::vec4(point, 1.0f);
        const int x = static_cast<int>((clip.x * 0.5f + 0.5f) * static_cast<float>(size));
        const int y = static_cast<int>((clip.y * 0.5f + 0.5f) * static_cast<float>(size));
        std::vector<float> depths(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
        glBindTexture(GL_TEXTURE_2D, shadows_.texture());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
        return depths[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
    }

    DriverAllocations unchecked_;  // first: held from before the window opens until after it closes
    Window window_;
    engine::GlProgram depth_;
    engine::GpuMesh box_;
    GLuint instanceBuffer_ = 0;
    SunShadows shadows_;
    std::vector<engine::GpuInstance> instances_;
    Vector3 toSun_ = glm::normalize(Vector3(0.3f, 0.8f, -0.4f));
};

TEST_F(SunShadowsInGl, TheStillMapIsDrawnAgainOnlyWhenItsCastersOrItsBoxChange)
{
    const Caster rock{{-20.0f, 0.0f, 0.0f}, true};
    struct Step {
        const char* what;
        std::vector<Caster> casters;
        Vector3 focus;
        int size;
        long stillDraws;
        bool drawn = true;
    };
    const Step steps[] = {
        {"the first frame", {rock}, {}, 1024, 1},
        {"the same again", {rock}, {}, 1024, 0},
        {"a bird flying by", {rock, {{10.0f, 5.0f, 0.0f}, false}}, {}, 1024, 0},
        {"the bird further on", {rock, {{12.0f, 5.0f, 0.0f}, false}}, {}, 1024, 0},
        {"the camera's focus a little off", {rock}, {5.0f, 0.0f, 0.0f}, 1024, 0},
        {"the focus far off: the box follows", {rock}, {20.0f, 0.0f, 0.0f}, 1024, 1},
        {"the rock pushed", {{{-18.0f, 0.0f, 0.0f}, true}}, {20.0f, 0.0f, 0.0f}, 1024, 1},
        {"a second rock settled", {{{-18.0f, 0.0f, 0.0f}, true}, {{30.0f, 0.0f, 0.0f}, true}}, {20.0f, 0.0f, 0.0f}, 1024, 1},
        {"it is gone again", {{{-18.0f, 0.0f, 0.0f}, true}}, {20.0f, 0.0f, 0.0f}, 1024, 1},
        {"a finer map", {{{-18.0f, 0.0f, 0.0f}, true}}, {20.0f, 0.0f, 0.0f}, 2048, 1},
        {"the rock pushed in a frame not drawn", {{{-16.0f, 0.0f, 0.0f}, true}}, {20.0f, 0.0f, 0.0f}, 2048, 0, false},
        {"the next drawn frame still shows it moved", {{{-16.0f, 0.0f, 0.0f}, true}}, {20.0f, 0.0f, 0.0f}, 2048, 1},
        {"the box moved in a frame not drawn", {{{-16.0f, 0.0f, 0.0f}, true}}, {40.0f, 0.0f, 0.0f}, 2048, 0, false},
        {"the next drawn frame follows it", {{{-16.0f, 0.0f, 0.0f}, true}}, {40.0f, 0.0f, 0.0f}, 2048, 1},
    };
    for (const Step& step : steps)
        EXPECT_EQ(Frame(step.casters, step.focus, step.size, step.drawn), step.stillDraws) << step.what;
}

TEST_F(SunShadowsInGl, TheMapReadHoldsTheStillCastersAndTheMovingOnes)
{
    const Vector3 rock(-20.0f, 0.0f, 0.0f);
    const Vector3 bird(15.0f, 3.0f, 10.0f);
    Frame({{rock, true}});
    Frame({{rock, true}, {bird, false}});
    EXPECT_LT(DepthUnder(rock), 1.0f) << "the rock, copied from the still map";
    EXPECT_LT(DepthUnder(bird), 1.0f) << "the bird, drawn over it";
    EXPECT_EQ(DepthUnder(Vector3(0.0f, 0.0f, -30.0f)), 1.0f) << "open ground";
    Frame({{rock, true}, {bird + Vector3(0.0f, 0.0f, -20.0f), false}});
    EXPECT_EQ(DepthUnder(bird), 1.0f) << "where the bird was a frame ago";
}

}  // namespace
