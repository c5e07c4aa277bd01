// The window's game-frame pacing: real time banked into frames of exactly 1/60 s, at most four per
// drawn frame, the rest dropped.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "app/WindowStepper.h"

namespace {

constexpr double kFrame = WindowStepper::kFrameSeconds;

struct StepCase {
    const char* name;
    std::vector<double> elapsed;  // real seconds before each draw
    std::vector<int> steps;       // game frames run before each draw
    long dropped;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class WindowStepperCases : public ::testing::TestWithParam<StepCase> {};

TEST_P(WindowStepperCases, RunsWholeFramesAndCapsTheCatchUp)
{
    const StepCase& c = GetParam();
    WindowStepper stepper;
    std::vector<int> steps;
    for (double seconds : c.elapsed)
        steps.push_back(stepper.Advance(seconds));
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(stepper.droppedFrames(), c.dropped);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Pacing, WindowStepperCases,
    ::testing::Values(StepCase{"vsync60", {kFrame, kFrame, kFrame}, {1, 1, 1}, 0},
                      StepCase{"vsync120", {kFrame / 2, kFrame / 2, kFrame / 2, kFrame / 2}, {0, 1, 0, 1}, 0},
                      StepCase{"slowDrawCatchesUp", {3 * kFrame, kFrame}, {3, 1}, 0},
                      StepCase{"longStallIsDropped", {2.0, kFrame}, {4, 1}, 116},
                      StepCase{"remainderCarriesOver", {1.5 * kFrame, 0.5 * kFrame}, {1, 1}, 0},
                      StepCase{"clockGoingBackCountsAsNone", {-1.0, kFrame}, {0, 1}, 0},
                      StepCase{"notANumberCountsAsNone", {kNaN, kFrame}, {0, 1}, 0}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

}  // namespace
