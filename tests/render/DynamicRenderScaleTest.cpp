// The window's render scale: down a step when frames run long, back up when they have been short
// for a while, never below 0.6 or above 1, and fixed at 1 when switched off.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/DynamicRenderScale.h"

namespace {

struct Stretch {
    int frames;
    float busyMs;
};

struct ScaleCase {
    const char* name;
    bool enabled;
    std::vector<Stretch> frames;
    float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class RenderScaleCases : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RenderScaleCases, FollowsTheFrameTime)
{
    const ScaleCase& c = GetParam();
    DynamicRenderScale scale;
    scale.SetEnabled(c.enabled);
    for (const Stretch& stretch : c.frames) {
        for (int i = 0; i < stretch.frames; ++i)
            scale.Record(stretch.busyMs);
    }
    EXPECT_FLOAT_EQ(scale.scale(), c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Window, RenderScaleCases,
    ::testing::Values(
        ScaleCase{"steadyFramesKeepTheFullPicture", true, {{600, 12.0f}}, 1.0f},
        ScaleCase{"oneLongFrameIsNoReason", true, {{7, 12.0f}, {1, 30.0f}, {100, 12.0f}}, 1.0f},
        // A scene's first frame compiling its shaders, then steady frames near the budget.
        ScaleCase{"oneHitchIsNoReason", true, {{1, 500.0f}, {7, 12.0f}, {300, 12.0f}}, 1.0f},
        ScaleCase{"aSlowMachineStillStepsDown", true, {{8, 120.0f}}, 0.9f},
        ScaleCase{"longFramesStepDown", true, {{8, 20.0f}}, 0.9f},
        ScaleCase{"longFramesStopAtTheFloor", true, {{200, 40.0f}}, 0.6f},
        ScaleCase{"shortFramesComeBackStepByStep", true, {{200, 40.0f}, {120, 5.0f}}, 0.7f},
        ScaleCase{"andAllTheWay", true, {{200, 40.0f}, {300, 5.0f}}, 1.0f},
        // At 0.9, frames of 11.5 ms would take some 14.2 ms at full size: too close to the budget.
        ScaleCase{"framesNearTheBudgetHold", true, {{8, 20.0f}, {300, 11.5f}}, 0.9f},
        ScaleCase{"offStaysAtTheFullPicture", false, {{200, 40.0f}}, 1.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST(RenderScale, SwitchedOffItReturnsToTheFullPictureAndOnAgainStartsThere)
{
    DynamicRenderScale scale;
    for (int i = 0; i < 200; ++i)
        scale.Record(40.0f);
    ASSERT_FLOAT_EQ(scale.scale(), 0.6f);
    scale.SetEnabled(false);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    scale.SetEnabled(true);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

}  // namespace
