/*
 * Checks how a particle system stores, emits, ages and drops its particles. The rig attaches one
 * system to an object away from the origin and turns its steady emission off, so a test sees just
 * the particles it asks for. Tests emit particles tagged by their x position, run engine frames of
 * 1/60 s, then read the survivors back in index order, which is expected to run from oldest to
 * newest.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ParticleRig : public ::testing::Test {
protected:
    ParticleRig()
    {
        GameObject& object = e.CreateGameObject("Dust");
        object.transform().localPosition = {1, 2, 3};
        ps = &object.AddComponent<ParticleSystem>();
        // Without this, emission over time would add particles during frames and upset the exact
        // counts.
        ps->rateOverTime = 0.0f;
    }

    void EmitAtX(float x, int count = 1)
    {
        EmitParams params;
        params.position = {x, 0, 0};
        ps->Emit(params, count);
    }

    // Keeps index order, so comparing the result checks age order as well as survival.
    std::vector<float> Xs() const
    {
        std::vector<float> xs;
        for (int i = 0; i < ps->particleCount(); ++i)
            xs.push_back(ps->GetParticle(i).position.x);
        return xs;
    }

    Engine e;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleRig, FullRingReplacesTheOldestAndNeverGrows)
{
    ps->maxParticles = 4;
    // Six particles go into four slots: 0 and 1 are overwritten, which leaves 2, 3, 4, 5.
    for (int i = 0; i < 6; ++i)
        EmitAtX(static_cast<float>(i));
    EXPECT_EQ((std::vector<float>{2, 3, 4, 5}), Xs());

    // The same four slots are reused however much is emitted.
    std::set<const Particle*> slots;
    for (int i = 0; i < 4; ++i)
        slots.insert(&ps->GetParticle(i));
    for (int frame = 0; frame < 100; ++frame) {
        // Bursts of three in a ring of four make the write position wrap in the middle of a burst.
        EmitAtX(100.0f + frame, 3);
        e.Frame(kFrame);
    }
    EXPECT_EQ(4, ps->particleCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(1u, slots.count(&ps->GetParticle(i)));

    ps->Emit(1000000);  // far more than fits
    EXPECT_EQ(4, ps->particleCount());
}

TEST_F(ParticleRig, EmitWithParamsPlacesAndTurnsExactlyUnlessTheShapeIsAsked)
{
    ps->shapeRadius = 0.5f;
    EmitParams params;
    params.position = {4, 0.0085f, -2};
    params.rotation3D = {10, 20, 30};
    ps->Emit(params, 1);
    ASSERT_EQ(1, ps->particleCount());
    EXPECT_EQ(params.position, ps->GetParticle(0).position);
    EXPECT_EQ(params.rotation3D, ps->GetParticle(0).rotation3D);
    EXPECT_FLOAT_EQ(ps->startLifetime, ps->GetParticle(0).lifetime);

    params.applyShapeToPosition = true;
    ps->Emit(params, 30);
    std::set<float> distinct;
    // Index 0 is the exactly placed particle from above; the 30 shaped ones follow it.
    for (int i = 1; i < ps->particleCount(); ++i) {
        const Vector3 at = ps->GetParticle(i).position;
        EXPECT_LE(Vec3::Distance(params.position, at), 0.5f + 1e-5f);
        distinct.insert(at.x);
    }
    EXPECT_GT(distinct.size(), 20u);

    ps->Emit(5);  // plain bursts start at the system, spread by its shape
    // 1 + 30 particles came earlier, so the five plain ones sit at 31 to 35.
    for (int i = 31; i < 36; ++i)
        EXPECT_LE(Vec3::Distance(Vector3(1, 2, 3), ps->GetParticle(i).position), 0.5f + 1e-5f);
}

TEST_F(ParticleRig, ParticlesDieAfterTheirLifetimeKeepingAgeOrder)
{
    ps->startLifetime = 1.0f;
    EmitAtX(0);
    // Lifetime is fixed at emission, so this must not shorten the particle already alive.
    ps->startLifetime = 0.1f;
    EmitAtX(1);
    EmitAtX(2);
    ps->startLifetime = 1.0f;
    EmitAtX(3);
    // 12 frames are 0.2 s: the two middle particles (0.1 s) are dead, the outer two (1 s) are not.
    for (int i = 0; i < 12; ++i)
        e.Frame(kFrame);
    EXPECT_EQ((std::vector<float>{0, 3}), Xs());
    EXPECT_NEAR(0.2f, ps->GetParticle(0).age, 1e-4f);
    for (int i = 0; i < 60; ++i)
        e.Frame(kFrame);
    EXPECT_EQ(0, ps->particleCount());
}

TEST_F(ParticleRig, EmitsAtItsRateOnlyWhilePlaying)
{
    ps->rateOverTime = 30.0f;
    ps->startLifetime = 10.0f;
    ASSERT_TRUE(ps->isPlaying());  // playOnAwake
    for (int i = 0; i < 60; ++i)
        e.Frame(kFrame);
    // 30 per second over 60 frames gives 30; the tolerance covers rounding at a frame boundary.
    EXPECT_NEAR(30, ps->particleCount(), 1);

    ps->Stop();
    const int stopped = ps->particleCount();
    for (int i = 0; i < 30; ++i)
        e.Frame(kFrame);
    EXPECT_EQ(stopped, ps->particleCount());  // no new ones; the old ones live on
    ps->Clear();
    EXPECT_EQ(0, ps->particleCount());
}

TEST_F(ParticleRig, ParticlesMoveOutwardAtStartSpeed)
{
    ps->startSpeed = 2.0f;
    ps->Emit(1);  // no shape: along the system's forward (+z)
    for (int i = 0; i < 30; ++i)
        e.Frame(kFrame);
    // Starts at the object's z of 3 and travels 2 * 0.5 s = 1.
    EXPECT_NEAR(3.0f + 1.0f, ps->GetParticle(0).position.z, 1e-4f);
}

TEST_F(ParticleRig, ShrinkingTheCapacityKeepsTheNewest)
{
    for (int i = 0; i < 5; ++i)
        EmitAtX(static_cast<float>(i));
    ps->maxParticles = 2;
    // The lower capacity is checked after a frame, not straight after the assignment.
    e.Frame(kFrame);
    EXPECT_EQ((std::vector<float>{3, 4}), Xs());
}

}  // namespace
}  // namespace engine
