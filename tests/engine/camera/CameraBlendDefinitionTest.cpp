/*
 * Pins down how a blend turns its progress into the incoming camera's weight. The built-in curves
 * share a parameterized test of ends, midpoint and direction; cuts and custom curves have their
 * own. Progress is a fraction of the blend, not seconds, so a 2 s blend is at its midpoint at 0.5.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBlendDefinition.h"

namespace engine {
namespace {

using Style = CameraBlendDefinition::Style;

struct CurveCase {
    const char* name;
    Style style;
    float atHalf;
};

// GoogleTest finds this through the type's namespace and prints the name instead of raw bytes when
// a case fails.
void PrintTo(const CurveCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraBlendCurve : public ::testing::TestWithParam<CurveCase> {};

// Every style runs from 0 to 1 without ever turning back, through its own midpoint.
TEST_P(CameraBlendCurve, RisesFromZeroToOneThroughItsMidpoint)
{
    const CurveCase& c = GetParam();
    const CameraBlendDefinition blend(c.style, 2.0f);
    EXPECT_FLOAT_EQ(0.0f, blend.Evaluate(0.0f));
    EXPECT_FLOAT_EQ(1.0f, blend.Evaluate(1.0f));
    EXPECT_NEAR(c.atHalf, blend.Evaluate(0.5f), 1e-6f);
    float previous = 0.0f;
    for (int i = 1; i <= 100; ++i) {
        const float w = blend.Evaluate(static_cast<float>(i) / 100.0f);
        EXPECT_GE(w, previous) << "at " << i << "%";
        previous = w;
    }
    // Outside the blend the weight holds at its ends.
    EXPECT_FLOAT_EQ(0.0f, blend.Evaluate(-1.0f));
    EXPECT_FLOAT_EQ(1.0f, blend.Evaluate(3.0f));
}

// The In and Out styles mirror each other at the midpoint: 0.375 + 0.625 and 0.125 + 0.875 both
// make 1.
INSTANTIATE_TEST_SUITE_P(Styles, CameraBlendCurve,
                         ::testing::Values(CurveCase{"Linear", Style::Linear, 0.5f},
                                           CurveCase{"EaseInOut", Style::EaseInOut, 0.5f},
                                           CurveCase{"EaseIn", Style::EaseIn, 0.375f},
                                           CurveCase{"EaseOut", Style::EaseOut, 0.625f},
                                           CurveCase{"HardIn", Style::HardIn, 0.125f},
                                           CurveCase{"HardOut", Style::HardOut, 0.875f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraBlendDefinition, CutIsFullWeightAtOnce)
{
    const CameraBlendDefinition cut(Style::Cut, 2.0f);
    EXPECT_FLOAT_EQ(1.0f, cut.Evaluate(0.0f));
    EXPECT_TRUE(cut.IsCut());
    // Zero time makes a cut even of an easing style.
    EXPECT_TRUE(CameraBlendDefinition(Style::EaseInOut, 0.0f).IsCut());
    EXPECT_FALSE(CameraBlendDefinition().IsCut());
}

TEST(CameraBlendDefinition, CustomCurveIsPiecewiseLinearAndHeldAtItsEnds)
{
    CameraBlendDefinition blend(Style::Custom, 1.0f);
    // Two keys at 0.5 make a jump from 0.7 to 0.8. At 0.35, halfway from 0.2 to 0.5, the weight is
    // 0.1 + 0.5 * 0.6 = 0.4; at 0.7 it starts from the second key: 0.8 + 0.5 * 0.2 = 0.9.
    blend.m_CustomCurve = {{0.2f, 0.1f}, {0.5f, 0.7f}, {0.5f, 0.8f}, {0.9f, 1.0f}};
    const std::pair<float, float> samples[] = {
        {0.0f, 0.1f},   // before the first key
        {0.2f, 0.1f},   {0.35f, 0.4f},  {0.5f, 0.7f},  // a step at 0.5 takes the first key's value there
        {0.7f, 0.9f},   {0.95f, 1.0f},  // after the last key
    };
    for (const auto& [t, expected] : samples)
        EXPECT_NEAR(expected, blend.Evaluate(t), 1e-6f) << "t = " << t;

    blend.m_CustomCurve = {{0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, -1.0f}};  // authored out of range
    // Weights are clamped to 0..1, so 1.5 reads as 1 and -1 as 0.
    EXPECT_FLOAT_EQ(1.0f, blend.Evaluate(0.5f));
    EXPECT_FLOAT_EQ(0.0f, blend.Evaluate(1.0f));

    blend.m_CustomCurve.clear();  // no keys: linear
    EXPECT_FLOAT_EQ(0.25f, blend.Evaluate(0.25f));
}

}  // namespace
}  // namespace engine
