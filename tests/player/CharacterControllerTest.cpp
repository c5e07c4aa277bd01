/*
 * Loads one bird in a small level, feeds it movement vectors by calling Move directly, and reads
 * the outcome from its public fields, its rigidbody and its animator. Move works out the input
 * amounts, ground state, constraints and facing; OnAnimatorMove then turns the stored amounts into
 * velocity, so speed checks call it after Move or run a frame. Each test starts with its own
 * world, but the cases of a loop mostly share one bird. State that Move changes, above all the
 * rotation, is therefore put back before a case that depends on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Quat;
using engine::RigidbodyConstraints;
using engine::Vector3;
using Kest::CharacterController;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kTol = 1e-4f;

class ControllerTest : public ::testing::Test {
protected:
    PlayerWorld world;

    CharacterController& bird() { return *world.bird; }
    // Also puts x and z back to 0 and leaves the velocity as it was, so a test that cares about
    // rising or falling sets the velocity itself. The ground's top is at y = 0.
    void Lift(float y) { world.birdTransform().setPosition(Vector3(0.0f, y, 0.0f)); }
};

TEST_F(ControllerTest, WithoutAGrounderStartReportsItAndMoveDoesNothing)
{
    world.LoadBird("", "", false);
    EXPECT_TRUE(world.log->Contains("There is No Grounder Assign To this Object"));

    const Vector3 before = world.birdTransform().position();
    // The jump flag is raised too, so the zero vertical speed below shows that the jump is skipped
    // along with the movement, and "Walk" at its default shows that the animator is not updated
    // either.
    bird().Move(Vector3(0, 0, 1), true);
    EXPECT_EQ(before, world.birdTransform().position());
    EXPECT_FLOAT_EQ(0.0f, world.body().velocity().y);
    EXPECT_FLOAT_EQ(0.0f, world.animator().GetFloat("Walk"));
    EXPECT_FLOAT_EQ(0.0f, bird().m_ForwardAmount);
}

TEST_F(ControllerTest, StartFreezesRotationAndSavesTheGroundRays)
{
    world.LoadBird(R"(, "m_GroundCheckDistance": 0.6, "m_GroundCheckDistanceOffset": 0.3)");
    EXPECT_EQ(RigidbodyConstraints::FreezeRotation, world.body().constraints);
    EXPECT_TRUE(world.body().useGravity);
    // These saved lengths are what the ground rays return to once the bird falls, after a jump or
    // a rising step has overwritten the working values.
    EXPECT_FLOAT_EQ(0.6f, bird().m_OrigGroundCheckDistance);
    EXPECT_FLOAT_EQ(0.3f, bird().m_OrigGroundCheckOffsetDistance);
}

TEST_F(ControllerTest, MovementVectorIsNormalisedOnlyWhenLongerThanOne)
{
    world.LoadBird();
    struct Case {
        Vector3 move;
        float forward;
        float turn;
    };
    const Case cases[] = {
        {{0, 0, 0.5f}, 0.5f, 0.0f},         // analogue input keeps its length
        {{0, 0, 3}, 1.0f, 0.0f},            // longer than 1: normalised
        {{1.2f, 0, 1.6f}, 0.8f, 0.6f},      // length 2
        {{0, 0, 0}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Move turns the bird toward the input, and the forward and turn amounts are measured
        // against its facing. Without this reset, a case would start from the rotation left by the
        // one before. From identity, (1.2, 0, 1.6) has length 2 and splits into turn 0.6 and
        // forward 0.8.
        world.birdTransform().setRotation(Quat::identity);
        bird().Move(c.move, false);
        EXPECT_NEAR(c.forward, bird().m_ForwardAmount, kTol) << c.move.x << "," << c.move.z;
        EXPECT_NEAR(c.turn, bird().m_TurnAmount, kTol) << c.move.x << "," << c.move.z;
    }
    // The zero vector left the facing alone: the movement direction became the forward.
    EXPECT_NEAR(1.0f, bird().m_MoveDirection.z, kTol);
    // Reads what the last case left behind, so the zero vector has to stay at the end of the
    // table.
    EXPECT_NEAR(0.0f, Quat::Angle(Quat::identity, world.birdTransform().rotation()), 1e-3f);
}

TEST_F(ControllerTest, RunValueAndGroundSpeedAroundTheRunThreshold)
{
    // Without root motion the speed comes from the controller's walk and run speeds instead of the
    // clip. With the damp threshold at 0, "Run" reaches its target within a single Move, so one
    // call per case is enough.
    world.LoadBird(R"(, "UseRootMotion": false, "m_RunDampThreshold": 0)");
    struct Case {
        float forward;
        float run;    // "Run" target: the run amount only above 0.75
        float speed;  // m/s along the forward axis
    };
    // The two limits differ: 0.75 already moves at the run speed, 5 x 0.75 = 3.75 m/s, while "Run"
    // needs more than 0.75 to leave its walking value of 3.
    const Case cases[] = {
        {0.5f, 3.0f, 2.0f * 0.5f},   // walk speed
        {0.75f, 3.0f, 5.0f * 0.75f}, // already the run speed, but "Run" still 3
        {0.8f, 80.0f, 5.0f * 0.8f},
        {1.0f, 100.0f, 5.0f},
    };
    for (const Case& c : cases) {
        bird().Move(Vector3(0, 0, c.forward), false);
        ASSERT_TRUE(bird().m_IsGrounded);
        bird().OnAnimatorMove();
        EXPECT_FLOAT_EQ(c.run, world.animator().GetFloat("Run")) << c.forward;
        EXPECT_NEAR(c.speed, world.body().velocity().z, kTol) << c.forward;
        // The amount itself has no threshold: at 0.5 it is 50 although "Run" receives 3.
        EXPECT_FLOAT_EQ(100.0f * c.forward, bird().m_RunAmount);
    }
}

TEST_F(ControllerTest, RootMotionDrivesTheGroundVelocity)
{
    world.LoadBird(R"(, "m_MoveSpeedMultiplier": 1.5)");
    bird().Move(Vector3(0, 0, 0.5f), false);
    // OnAnimatorMove is not called by hand here; the frame advances the clip and applies its
    // motion. The clip's 2 m/s times the multiplier 1.5 gives 3, and the forward input of 0.5 does
    // not scale it.
    world.Frames(1);  // the animator's clip moves 2 m/s forward
    EXPECT_NEAR(3.0f, world.body().velocity().z, 1e-3f);
    EXPECT_NEAR(0.0f, world.body().velocity().x, 1e-3f);
}

TEST_F(ControllerTest, FlightSpeedIsCruiseUpToHalfInputAndBoostAbove)
{
    world.LoadBird();
    bird().Fly = true;
    struct Case {
        Vector3 move;
        Vector3 velocity;
    };
    // The switch to boost looks at the forward part alone, not at the length of the input. The
    // last row is about 0.71 long yet stays at cruise, because its forward part is exactly 0.5: 20
    // x 0.5 = 10 on both axes.
    const Case cases[] = {
        {{0, 0, 0.5f}, {0, 0, 10}},       // 0.5 x cruise 20
        {{0, 0, 0.51f}, {0, 0, 30.6f}},   // 0.51 x boost 60
        {{0, 0, 1}, {0, 0, 60}},
        {{0.5f, 0, 0.5f}, {10, 0, 10}},   // sideways at the same speed
    };
    for (const Case& c : cases) {
        world.birdTransform().setRotation(Quat::identity);
        bird().Move(c.move, false);
        EXPECT_TRUE(bird().m_IsGrounded);
        bird().OnAnimatorMove();
        const Vector3 v = world.body().velocity();
        EXPECT_NEAR(c.velocity.x, v.x, 1e-3f) << c.move.z;
        EXPECT_NEAR(c.velocity.y, v.y, 1e-3f) << c.move.z;
        EXPECT_NEAR(c.velocity.z, v.z, 1e-3f) << c.move.z;
    }
}

TEST_F(ControllerTest, ObstacleAheadStopsForwardInputButNotFlightInput)
{
    // Mask 512 is the bit of layer 9, the rock's layer. The rock spans z = 1 to 2 around height
    // 0.5, so a cast at that height with reach 2 meets its near face. The bird's ground mask is 1,
    // so the rock cannot count as ground.
    world.LoadBird(
        R"(, "UseRootMotion": false, "m_RunDampThreshold": 0, "ForwardMask": 512, "ForwarCastHeight": 0.5, "ForwarCastDistance": 2)",
        R"({"name": "Rock", "layer": 9, "transform": {"position": [0, 0.5, 1.5]},
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})");
    world.physics->SyncTransforms();
    bird().Move(Vector3(0, 0, 1), false);
    bird().OnAnimatorMove();
    EXPECT_FALSE(bird().CanMoveForward);
    EXPECT_FLOAT_EQ(0.0f, bird().m_ForwardAmount);
    // The flight input is stored apart from the forward amount and keeps the full 1, while the
    // walking side behaves as if no forward input came in: "Run" drops to 3 and the speed to 0.
    EXPECT_FLOAT_EQ(1.0f, bird().m_FlyAmount);
    EXPECT_FALSE(world.animator().GetBool("CanMove"));
    EXPECT_FLOAT_EQ(3.0f, world.animator().GetFloat("Run"));
    EXPECT_NEAR(0.0f, world.body().velocity().z, kTol);
}

TEST_F(ControllerTest, InteractingAnimatorMakesTheNextMoveInputless)
{
    world.LoadBird();
    world.animator().SetBool("Interacting", true);
    bird().Move(Vector3(0, 0, 1), false);  // reads "Interacting" at its end
    EXPECT_FLOAT_EQ(1.0f, bird().m_ForwardAmount);
    bird().Move(Vector3(0, 0, 1), false);
    EXPECT_FLOAT_EQ(0.0f, bird().m_ForwardAmount);
    EXPECT_FLOAT_EQ(0.0f, bird().m_TurnAmount);
}

TEST_F(ControllerTest, JumpLeavesTheGroundOnlyFromTheGround)
{
    world.LoadBird();
    // The sideways and forward speeds are there to show that a jump replaces only the vertical
    // part: (1, 0, 2) becomes (1, 12, 2).
    world.body().setVelocity(Vector3(1, 0, 2));
    bird().Move(Vector3(0), true);
    EXPECT_EQ(Vector3(1, 12, 2), world.body().velocity());
    EXPECT_FALSE(bird().m_IsGrounded);
    // With zero-length rays the next probe cannot find the ground the bird has just left.
    // Releasing the Y position and switching off root motion, checked below, let the jump velocity
    // take effect.
    EXPECT_FLOAT_EQ(0.0f, bird().m_GroundCheckDistance);
    EXPECT_FLOAT_EQ(0.0f, bird().m_GroundCheckDistanceOffset);
    EXPECT_FALSE(engine::HasAny(world.body().constraints, RigidbodyConstraints::FreezePositionY));
    EXPECT_FALSE(world.animator().applyRootMotion);

    // Airborne: another request does nothing, and the rays stay short while rising.
    Lift(3.0f);
    world.body().setVelocity(Vector3(0, 4, 0));
    bird().Move(Vector3(0), true);
    EXPECT_FLOAT_EQ(4.0f, world.body().velocity().y);
    EXPECT_FLOAT_EQ(0.01f, bird().m_GroundCheckDistance);

    // Flying, even close to the ground: nothing either.
    Lift(0.0f);
    bird().Fly = true;
    world.body().setVelocity(Vector3(0));
    bird().Move(Vector3(0), true);
    EXPECT_FLOAT_EQ(0.0f, world.body().velocity().y);
}

TEST_F(ControllerTest, AirborneGroundRaysReturnOnceFalling)
{
    world.LoadBird(R"(, "m_GroundCheckDistance": 0.5, "m_GroundCheckDistanceOffset": 0.25)");
    Lift(5.0f);
    struct Case {
        float vy;
        float distance;
        float offset;
    };
    // A vertical speed of exactly 0 still counts as rising; only a negative one brings the rays
    // back. The falling case comes last, so its 0.5 and 0.25 must come from the saved lengths, the
    // working ones having been cut to 0.01 by then.
    const Case cases[] = {{3.0f, 0.01f, 0.01f}, {0.0f, 0.01f, 0.01f}, {-0.5f, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        world.body().setVelocity(Vector3(0, c.vy, 0));
        bird().Move(Vector3(0), false);
        EXPECT_FALSE(bird().m_IsGrounded);
        EXPECT_FLOAT_EQ(c.distance, bird().m_GroundCheckDistance) << c.vy;
        EXPECT_FLOAT_EQ(c.offset, bird().m_GroundCheckDistanceOffset) << c.vy;
    }
}

TEST_F(ControllerTest, AirborneStepAddsGravityUpToTheMultiplier)
{
    world.LoadBird(R"(, "m_GravityMultiplier": 3)");
    Lift(5.0f);
    world.body().setVelocity(Vector3(0));
    bird().Move(Vector3(0), false);
    // The multiplier covers the whole pull, including the rigidbody's own gravity: 3 x 9.81 x 0.02
    // is about 0.589 m/s downward, where plain gravity would give about 0.196. A second physics
    // step would add to the speed and break the comparison.
    world.Frames(1, 0.02);  // exactly one physics step
    EXPECT_NEAR(-3.0f * 9.81f * 0.02f, world.body().velocity().y, 2e-3f);
}

TEST_F(ControllerTest, ConstraintsFollowTheMode)
{
    world.LoadBird();
    const RigidbodyConstraints allButY = RigidbodyConstraints::FreezeAll & ~RigidbodyConstraints::FreezePositionY;
    struct Case {
        const char* name;
        float height;
        bool fly;
        RigidbodyConstraints expected;
    };
    const Case cases[] = {
        {"grounded", 0.0f, false, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation},
        {"airborne", 5.0f, false, allButY},
        {"flying", 0.0f, true, allButY},
    };
    for (const Case& c : cases) {
        Lift(c.height);
        bird().Fly = c.fly;
        // Starting with everything frozen shows which bits Move touches. A grounded step also
        // releases X and Z, while an airborne or flying one releases only Y and leaves X and Z as
        // it found them, hence allButY.
        world.body().constraints = RigidbodyConstraints::FreezeAll;
        bird().Move(Vector3(0), false);
        EXPECT_EQ(c.expected, world.body().constraints) << c.name;
    }
}

TEST_F(ControllerTest, GroundedStepAsksForTheRollWhileDashIsClear)
{
    struct Case {
        bool dash;
        bool fly;
        bool roll;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        // A new world for each case, since a roll started in one would still be playing in the
        // next.
        PlayerWorld fresh;
        fresh.LoadBird();
        fresh.bird->Fly = c.fly;
        fresh.animator().SetBool("Dash", c.dash);
        fresh.bird->Move(Vector3(0), false);  // reads "Dash"
        // The first Move still works with the Dash value that LoadBird set to true; only the
        // second acts on the value read from the animator. The frame after it lets the animator
        // act on the request, and the roll may be either the current state or the one being
        // blended to.
        fresh.bird->Move(Vector3(0), false);
        fresh.Frames(1);
        const bool rolling = fresh.animator().GetCurrentStateInfo().IsName("Roll") ||
                             fresh.animator().GetNextStateInfo().IsName("Roll");
        EXPECT_EQ(c.roll, rolling) << "dash " << c.dash << " fly " << c.fly;
    }
}

TEST_F(ControllerTest, TurnsTowardTheMovementByTheRateOfTheFrame)
{
    world.LoadBird();
    struct Case {
        Vector3 move;
        bool freeze;
        float yaw;  // degrees after one Move
    };
    // The turn covers a share of the remaining angle that depends on the frame time. Standing
    // still, the exponent is 180 / 60 = 3, so about 95% of 90 degrees, or 85.5, is done in one
    // Move. With forward input 0.25 the rate grows to 225, the exponent to 3.75, and about 43.9 of
    // 45 degrees are covered.
    const float rateStill = 1.0f - std::exp(-180.0f * kDt);
    const float rateQuarter = 1.0f - std::exp(-(180.0f + 180.0f * 0.25f) * kDt);  // forward input 0.25
    const Case cases[] = {
        {{0.5f, 0, 0}, false, 90.0f * rateStill},          // no forward input: stationary rate
        {{0.25f, 0, 0.25f}, false, 45.0f * rateQuarter},
        {{0.5f, 0, 0}, true, 0.0f},                        // "FreezeRotation" set by the animator
    };
    for (const Case& c : cases) {
        world.birdTransform().setRotation(Quat::identity);
        // Field and parameter are set together so that the value holds for this very Move, whether
        // the animator is read before or after the turn.
        bird().FreezeRotation = c.freeze;
        world.animator().SetBool("FreezeRotation", c.freeze);
        bird().Move(c.move, false);
        EXPECT_NEAR(c.yaw, world.birdTransform().eulerAngles().y, 0.05f) << c.move.x << "," << c.move.z;
    }
}

TEST_F(ControllerTest, FlightRisesSlowlyCloseToTheGround)
{
    world.LoadBird(R"(, "m_FlyGroundCheckDistance": 2)");
    bird().Fly = true;
    struct Case {
        float height;
        float rise;
    };
    // The rise is a fixed 0.5 m/s anywhere within the ray's reach, not stronger nearer the ground:
    // 1.0 and 1.9 gain the same 0.0083 or so. No frame runs in between, so the change in height is
    // made by Move itself.
    const Case cases[] = {{1.0f, 0.5f * kDt}, {1.9f, 0.5f * kDt}, {2.5f, 0.0f}};  // the ray reaches 2 below
    for (const Case& c : cases) {
        Lift(c.height);
        bird().Move(Vector3(0), false);
        EXPECT_NEAR(c.height + c.rise, world.birdTransform().position().y, 1e-5f) << c.height;
    }
}

TEST_F(ControllerTest, FlightTurnsTowardTheCameraOnlyWithForwardInput)
{
    world.LoadBird("", R"({"name": "Camera", "transform": {"position": [0, 2, -5], "rotation": [-30, 0, 0]},
        "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},)" + PlayerWorld::Rig("/Camera"));
    // The rig's brain was found at start; nothing is live, so it keeps its placement.
    ASSERT_TRUE(bird().m_Cam);
    bird().Fly = true;
    Lift(10.0f);
    const engine::Quaternion view = Quat::LookRotation(world.Find("/Camera")->transform().forward());

    bird().Move(Vector3(0, 0, 0.5f), false);
    // Each Move closes 5 / 60, one twelfth, of the angle to the view. The camera is pitched up by
    // 30 degrees and the bird starts level, so 27.5 degrees remain.
    EXPECT_NEAR(30.0f * (1.0f - 5.0f * kDt), Quat::Angle(view, world.birdTransform().rotation()), 0.05f);

    // Without forward input the bird levels out instead: its pitch decays by the same rate.
    const float pitch = 360.0f - world.birdTransform().eulerAngles().x;
    bird().Move(Vector3(0), false);
    EXPECT_NEAR(pitch * (1.0f - 5.0f * kDt), 360.0f - world.birdTransform().eulerAngles().x, 0.05f);
}

TEST_F(ControllerTest, FlightSteersWhereATrailingCameraAimsNotWhereItLooksYet)
{
    world.LoadBird("", R"({"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
        {"name": "Orbit", "components": [{"type": "FreeLookCamera", "fields": {"m_Follow": {"ref": "/Bird"},
         "m_HeadingDamping": 0.5, "m_Orbits": [{"m_Height": 0, "m_Radius": 6}, {"m_Height": 0, "m_Radius": 6},
         {"m_Height": 0, "m_Radius": 6}], "m_XAxis": {"m_InputAxisName": ""}, "m_YAxis": {"m_InputAxisName": ""}}}]},)" +
                                    PlayerWorld::Rig("/Camera"));
    bird().Fly = true;
    Lift(10.0f);
    world.Find("/Orbit")->GetComponent<engine::FreeLookCamera>()->m_XAxis.Value = 90.0f;
    world.Frames(1);
    const engine::Quaternion aim = Quat::Euler(0, 90, 0);
    // If the view had nearly caught up with the orbit, turning toward either one would give the
    // same result and the check below would prove nothing. The orbit heights are all 0, so the aim
    // is level, a pure yaw of 90 degrees.
    ASSERT_GT(Quat::Angle(aim, world.Find("/Camera")->transform().rotation()), 60.0f) << "the view trails";
    const float before = Quat::Angle(aim, world.birdTransform().rotation());
    bird().Move(Vector3(0, 0, 0.5f), false);
    EXPECT_NEAR(before * (1.0f - 5.0f * kDt), Quat::Angle(aim, world.birdTransform().rotation()), 0.05f);
}

TEST_F(ControllerTest, FlightPicksUpACameraRigThatAppearsAfterTheBirdStarted)
{
    world.LoadBird();
    bird().Fly = true;
    Lift(10.0f);
    const engine::Quaternion start = world.birdTransform().rotation();
    bird().Move(Vector3(0, 0, 0.5f), false);
    EXPECT_LT(Quat::Angle(start, world.birdTransform().rotation()), 1e-3f);  // no camera to turn toward

    // An additive load keeps the bird that has already started, so the camera has to be picked up
    // during a later Move. The earlier Move that found none must not settle the matter for good.
    ASSERT_TRUE(world.Load("Rig", R"({"objects": [
      {"name": "Camera", "transform": {"rotation": [-30, 0, 0]}, "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      )" + PlayerWorld::Rig("/Camera") + "]}",
                           engine::LoadSceneMode::Additive))
        << world.lastError;
    const engine::Quaternion view = Quat::LookRotation(world.Find("/Camera")->transform().forward());
    const float before = Quat::Angle(view, world.birdTransform().rotation());
    bird().Move(Vector3(0, 0, 0.5f), false);
    EXPECT_NEAR(before * (1.0f - 5.0f * kDt), Quat::Angle(view, world.birdTransform().rotation()), 0.05f);
}

TEST_F(ControllerTest, DrivingSkipsMoveButRootMotionKeepsTheLastState)
{
    world.LoadBird(R"(, "UseRootMotion": false)");
    bird().Move(Vector3(0, 0, 0.5f), false);
    const float walk = world.animator().GetFloat("Walk");
    bird().Driving = true;
    Lift(3.0f);  // would be airborne, were it probed
    // Sideways input, the jump flag and the height of 3 would each change something checked below
    // if Move did any work while driving.
    bird().Move(Vector3(0.5f, 0, 0), true);
    EXPECT_TRUE(bird().m_IsGrounded);
    EXPECT_FLOAT_EQ(0.5f, bird().m_ForwardAmount);
    EXPECT_FLOAT_EQ(walk, world.animator().GetFloat("Walk"));
    EXPECT_NEAR(0.0f, world.body().velocity().y, kTol);
    EXPECT_NEAR(0.0f, Quat::Angle(Quat::identity, world.birdTransform().rotation()), 1e-3f);

    // Root motion handling still runs while driving and uses the forward amount of 0.5 kept from
    // before, which gives 1 m/s.
    bird().OnAnimatorMove();
    EXPECT_NEAR(2.0f * 0.5f, world.body().velocity().z, kTol);  // walk speed x forward input
}
}  // namespace
