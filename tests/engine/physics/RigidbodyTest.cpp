/*
 * Checks how rigid bodies move: gravity, drag, spin limits, freeze flags, forces, explosions,
 * resting contact, and what happens when game code moves or disables a body. Tests set a body up,
 * run whole fixed steps of 0.02 s and compare velocity and transform with values worked out by
 * hand. Settings and forces given between steps act in the next step, which then writes the new
 * position back to the transform. The last test leaves the physics world out and expects the
 * components to do nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Debug.h"
#include "engine/math/Vec3.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

using testing::kGravity;
using testing::kStep;

using RigidbodyMotion = testing::PhysicsFixture;

TEST_F(RigidbodyMotion, FallsUnderGravityOneStepPerFixedStep)
{
    Rigidbody& ball = Ball("Ball", {0, 100, 0});
    const int steps = 25;
    Steps(steps);
    // Semi-implicit Euler: v = g t exactly, y drops g dt² n(n+1)/2.
    const float t = steps * kStep;
    EXPECT_NEAR(-kGravity * t, ball.velocity().y, 1e-3f);
    // 25 steps drop the ball 9.81 * 0.0004 * 325 = 1.275 m. The continuous formula g t² / 2 would
    // give 1.226, far outside the tolerance, so this pins down the integration order.
    const float drop = kGravity * kStep * kStep * steps * (steps + 1) / 2.0f;
    EXPECT_NEAR(100.0f - drop, ball.transform().position().y, 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, ball.transform().position().x);

    // Velocity stays as it was when gravity is switched off; it just stops growing.
    ball.useGravity = false;
    const float held = ball.velocity().y;
    Steps(5);
    EXPECT_NEAR(held, ball.velocity().y, 1e-4f);
}

TEST_F(RigidbodyMotion, ComesToRestOnTheGround)
{
    struct Case {
        const char* name;
        bool terrain;
    };
    for (const Case& c : {Case{"box", false}, Case{"terrain", true}}) {
        SCOPED_TRACE(c.name);
        GameObject& ground = Object("Ground", {-10, 0, -10});
        // Both kinds of ground have their top at y = 1 under the ball. The terrain extends from
        // its object's corner, hence the start at -10, while the box is centred on its object,
        // hence y = 0.5.
        if (c.terrain) {
            ground.AddComponent<TerrainCollider>().SetTerrainData(TerrainData::Flat(5, 20, 20, 1.0f));
        } else {
            ground.transform().setPosition({0, 0.5f, 0});
            ground.AddComponent<BoxCollider>().size = {20, 1, 20};
        }
        Rigidbody& ball = Ball("Ball", {0, 3, 0});
        // 3 s: the fall of 1.5 m takes about 0.55 s, and the rest is time to settle.
        Steps(150);
        // Ground top at y = 1, radius 0.5.
        EXPECT_NEAR(1.5f, ball.transform().position().y, 0.05f);
        EXPECT_NEAR(0.0f, Vec3::Magnitude(ball.velocity()), 0.05f);
        // Removed at once so that the next case meets its own ground and ball alone.
        e.DestroyImmediate(ground);
        e.DestroyImmediate(ball.gameObject());
    }
}

TEST_F(RigidbodyMotion, DisabledBodyKeepsItsVelocityAndStops)
{
    Rigidbody& ball = Ball("Ball", {0, 10, 0});
    ball.useGravity = false;
    ball.setVelocity({1, 0, 0});
    Steps(1);
    ball.setEnabled(false);
    const Vector3 parked = ball.transform().position();
    Steps(3);
    // Exact equality: a disabled body must not drift at all.
    EXPECT_EQ(parked, ball.transform().position());
    ball.setEnabled(true);
    EXPECT_FLOAT_EQ(1.0f, ball.velocity().x);
    Steps(1);
    // The body resumes from where it was parked with its old velocity, one step of 1 * 0.02 m, and
    // does not catch up on the three steps it missed.
    EXPECT_NEAR(parked.x + kStep, ball.transform().position().x, 1e-4f);
}

TEST_F(RigidbodyMotion, TransformMovedByGameCodeIsATeleport)
{
    Rigidbody& ball = Ball("Ball", {0, 10, 0});
    ball.useGravity = false;
    ball.setVelocity({0, 0, 2});
    Steps(1);
    // Written between steps, this replaces the simulated position, including the 0.04 already
    // travelled along z. The next step starts from z = 0 and ends at 0.04, not 0.08.
    ball.transform().setPosition({5, 3, 0});
    Steps(1);
    EXPECT_NEAR(5.0f, ball.transform().position().x, 1e-5f);
    EXPECT_NEAR(3.0f, ball.transform().position().y, 1e-5f);
    EXPECT_NEAR(2.0f * kStep, ball.transform().position().z, 1e-5f);  // velocity kept
}

TEST_F(RigidbodyMotion, SpinIsClampedToMaxAngularVelocity)
{
    Rigidbody& ball = Ball("Ball", {0, 10, 0});
    ball.useGravity = false;
    // With no angular drag, the clamp alone can lower the spin.
    ball.angularDrag = 0;
    ball.setAngularVelocity({0, 20, 0});
    Steps(1);
    EXPECT_NEAR(7.0f, Vec3::Magnitude(ball.angularVelocity()), 1e-3f);
    // The limit may change at run time: the next step brings the spin down from 7 to 1.
    ball.maxAngularVelocity = 1;
    Steps(1);
    EXPECT_NEAR(1.0f, Vec3::Magnitude(ball.angularVelocity()), 1e-3f);
}

TEST_F(RigidbodyMotion, DragSlowsBySpeedTimesDragPerStep)
{
    Rigidbody& ball = Ball("Ball", {0, 10, 0});
    ball.useGravity = false;
    ball.drag = 5;
    ball.setVelocity({10, 0, 0});
    Steps(1);
    // 10 * (1 - 5 * 0.02) = 9. Exponential decay would give about 9.05, which the tolerance
    // rejects.
    EXPECT_NEAR(10.0f * (1.0f - 5.0f * kStep), ball.velocity().x, 1e-3f);
}

TEST_F(RigidbodyMotion, KinematicBodyFollowsItsTransformAndMovePosition)
{
    GameObject& platform = Object("Platform", {0, 2, 0});
    platform.AddComponent<BoxCollider>();
    Rigidbody& body = platform.AddComponent<Rigidbody>();
    // Set after the body was added, so the change has to be picked up before the first step.
    body.isKinematic = true;
    Steps(10);
    EXPECT_EQ(Vector3(0, 2, 0), platform.transform().position());  // no gravity

    // The move is held until the next fixed step, which carries it out and updates both the
    // transform and the body's position.
    body.MovePosition({1, 2, 0});
    EXPECT_EQ(Vector3(0, 2, 0), platform.transform().position());  // not before the step
    Steps(1);
    EXPECT_EQ(Vector3(1, 2, 0), platform.transform().position());
    EXPECT_EQ(Vector3(1, 2, 0), body.position());
}

using RigidbodyFreezeFlags = testing::PhysicsFixture;

TEST_F(RigidbodyFreezeFlags, FrozenHeightHoldsUntilTheFlagIsCleared)
{
    Rigidbody& bird = Ball("Bird", {0, 4, 0});
    bird.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    // The upward 5 and the spin go against the frozen axes, while x is free and covers 2 * 0.4 s =
    // 0.8 m.
    bird.setVelocity({2, 5, 0});
    bird.setAngularVelocity({3, 3, 3});
    const Quaternion facing = bird.transform().rotation();
    Steps(20);
    EXPECT_EQ(4.0f, bird.transform().position().y);  // exactly: neither gravity nor the set velocity
    EXPECT_NEAR(2.0f * 20 * kStep, bird.transform().position().x, 1e-4f);
    EXPECT_EQ(facing, bird.transform().rotation());

    // The game clears the flag and keeps the others; gravity takes over from the next step.
    bird.constraints &= ~RigidbodyConstraints::FreezePositionY;
    EXPECT_EQ(RigidbodyConstraints::FreezeRotation, bird.constraints);
    Steps(1);
    // One step of gravity from rest, about -0.196. Neither the 5 set earlier nor the gravity of
    // the 20 frozen steps may have been stored up.
    EXPECT_NEAR(-kGravity * kStep, bird.velocity().y, 1e-4f);
    EXPECT_LT(bird.transform().position().y, 4.0f);
    EXPECT_EQ(facing, bird.transform().rotation());
}

TEST_F(RigidbodyFreezeFlags, FrozenAxesStayPutWhenPushed)
{
    // The ball's underside starts at 0.1, while the ground's top is at 0.5, so it is pushed up as
    // well as sideways.
    Rigidbody& ball = Ball("Ball", {0, 0.6f, 0});
    ball.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    Box("Ground", {0, 0, 0}, {10, 1, 10});
    Box("Wall", {0.9f, 0.6f, 0}, {1, 1, 1});  // overlaps the ball from the side
    Steps(30);
    // Resolving the overlap with the wall would push the ball along -x. The frozen axes must hold
    // exactly, not nearly.
    EXPECT_EQ(0.0f, ball.transform().position().x);
    EXPECT_EQ(0.0f, ball.transform().position().z);
}

using RigidbodyForces = testing::PhysicsFixture;

TEST_F(RigidbodyForces, AccumulateWithinAStepAndClearAfterIt)
{
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after two AddForce(10) calls, mass 2, one step
    };
    // Force and Impulse are divided by the mass, and Force and Acceleration are scaled by the
    // step. Two calls of 10 on mass 2 therefore give 0.2, 0.4, 10 and 20, in table order.
    const Case cases[] = {
        {ForceMode::Force, 2 * 10 / 2.0f * kStep},
        {ForceMode::Acceleration, 2 * 10 * kStep},
        {ForceMode::Impulse, 2 * 10 / 2.0f},
        {ForceMode::VelocityChange, 2 * 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = Ball("Body", {0, 10, 0});
        body.useGravity = false;
        body.mass = 2;
        body.AddForce({10, 0, 0}, c.mode);
        body.AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(0.0f, body.velocity().x);  // nothing happens before the step
        Steps(1);
        EXPECT_NEAR(c.expectedSpeed, body.velocity().x, 1e-4f);
        // Further steps show that the accumulated force was cleared, as the speed would otherwise
        // keep growing.
        Steps(3);
        EXPECT_NEAR(c.expectedSpeed, body.velocity().x, 1e-4f);  // applied once only
        e.DestroyImmediate(body.gameObject());
    }
}

TEST_F(RigidbodyForces, ExplosionPushesAwayFallingOffToTheRadius)
{
    struct Case {
        const char* name;
        Vector3 body;
        float radius;
        float upwards;
        Vector3 expected;  // velocity change for force 10, VelocityChange mode
    };
    // Force divided by the length of (2, 1), the direction used by the upward case.
    const float k = 10.0f / std::sqrt(5.0f);
    // The push fades as 1 - distance / radius, measured to the body's centre: at 2 of 4 it is 10 *
    // 0.5 = 5, at 1 of 4 it is 7.5. An upward modifier of 1 aims the push as if the blast were 1
    // lower, so it points along (2, 1). The huge radius there keeps falloff below the tolerance.
    const Case cases[] = {
        {"half way out", {2, 0, 0}, 4, 0, {5, 0, 0}},
        {"closer in, the other way", {0, 0, -1}, 4, 0, {0, 0, -7.5f}},
        {"outside the radius", {5, 0, 0}, 4, 0, {0, 0, 0}},
        {"no radius, no falloff", {30, 0, 0}, 0, 0, {10, 0, 0}},
        {"upward modifier lifts", {2, 0, 0}, 1e6f, 1, {2 * k, 1 * k, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = Ball("Body", c.body);
        body.useGravity = false;
        body.AddExplosionForce(10, {0, 0, 0}, c.radius, c.upwards, ForceMode::VelocityChange);
        Steps(1);
        EXPECT_NEAR(c.expected.x, body.velocity().x, 1e-3f);
        EXPECT_NEAR(c.expected.y, body.velocity().y, 1e-3f);
        EXPECT_NEAR(c.expected.z, body.velocity().z, 1e-3f);
        e.DestroyImmediate(body.gameObject());
    }
}

// Builds its own engine because the fixture would add a physics world.
TEST(RigidbodyWithoutPhysics, ComponentsAreInertAndSilent)
{
    Engine e;
    auto log = std::make_shared<CapturingSink>();
    e.debug.AddSink(log);
    GameObject& ball = e.CreateGameObject("Ball");
    ball.transform().setPosition({0, 5, 0});
    ball.AddComponent<SphereCollider>();
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    body.setVelocity({1, 2, 3});
    body.AddForce({1, 0, 0});
    for (int i = 0; i < 5; ++i)
        e.Frame(kStep);
    EXPECT_EQ(Vector3(0, 5, 0), ball.transform().position());
    // The velocity is kept on the component as it was set, and the added force does not change it.
    EXPECT_EQ(Vector3(1, 2, 3), body.velocity());
    e.DestroyImmediate(ball);
    EXPECT_TRUE(log->lines.empty());
}

}  // namespace
}  // namespace engine
