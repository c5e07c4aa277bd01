#include <cmath>

#include "engine/camera/ImpulseListener.h"
#include "engine/camera/ImpulseSource.h"
#include "tests/engine/camera/CameraRig.h"

namespace engine {
namespace {

using testing::CameraRig;
using testing::ExpectNear;

class ImpulseShake : public CameraRig {
protected:
    ImpulseShake()
    {
        PlacedCamera("Shot", {0, 10, 0}, 10);
        GameObject& shaker = e.CreateGameObject("Shaker");
        source = &shaker.AddComponent<ImpulseSource>();
        source->m_DefaultVelocity = {0, -1, 0};
        source->m_Amplitude = 0.5f;
        source->m_Duration = 0.5f;
        source->m_Frequency = 2.0f;
        e.Frame(testing::kFrame);
    }

    ImpulseSource* source = nullptr;
};

TEST_F(ImpulseShake, ShakesTheBrainOutputAndDiesOutToZero)
{
    brain->gameObject().AddComponent<ImpulseListener>();
    source->GenerateImpulse();
    // Sampled against the brain's own clock: a cosine under a quadratic fade, starting at full size.
    for (int frame = 1; frame <= 30; ++frame) {
        e.Frame(testing::kFrame);
        const float age = static_cast<float>(frame * testing::kFrame);
        const float fade = std::max(0.0f, 1.0f - age / 0.5f);
        const float expected = -0.5f * fade * fade * std::cos(2.0f * 3.14159265f * 2.0f * age);
        EXPECT_NEAR(10.0f + expected, BrainPosition().y, 1e-3f) << "frame " << frame;
        ExpectNear({0, 10, 0}, brain->Output().position);  // the blend never sees the shake
    }
    Run(0.2);
    ExpectNear({0, 10, 0}, BrainPosition(), 0.0f);
}

TEST_F(ImpulseShake, ImpulsesAddUpAndNeedAListener)
{
    source->GenerateImpulse();
    e.Frame(testing::kFrame);
    ExpectNear({0, 10, 0}, BrainPosition(), 0.0f);  // no listener: no shake

    auto& listener = brain->gameObject().AddComponent<ImpulseListener>();
    const Vector3 one = listener.CurrentOffset();
    ASSERT_LT(one.y, 0.0f);
    source->GenerateImpulse({0, 0, 0});  // a zero velocity adds nothing
    EXPECT_FLOAT_EQ(one.y, listener.CurrentOffset().y);
    source->GenerateImpulseWithForce(2.0f);
    // The second impulse starts now, at full size: 2 * 0.5 m down on top of the first.
    EXPECT_NEAR(one.y - 1.0f, listener.CurrentOffset().y, 1e-5f);
    listener.m_Gain = 0.5f;
    EXPECT_NEAR((one.y - 1.0f) * 0.5f, listener.CurrentOffset().y, 1e-5f);
}

TEST_F(ImpulseShake, OldestImpulseGivesWayWhenAllSlotsAreBusy)
{
    auto& listener = brain->gameObject().AddComponent<ImpulseListener>();
    source->m_Duration = 100.0f;
    source->m_Frequency = 0.0f;  // a steady push, so sums are easy to read
    source->GenerateImpulse({0, 1000, 0});
    e.Frame(testing::kFrame);
    for (int i = 0; i < CameraSystem::kMaxImpulses; ++i)
        source->GenerateImpulse({0, 1, 0});
    // The big first impulse was replaced; every slot now holds a fresh one.
    EXPECT_NEAR(0.5f * CameraSystem::kMaxImpulses, listener.CurrentOffset().y, 1e-3f);
}

}  // namespace
}  // namespace engine
