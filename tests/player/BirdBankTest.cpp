/*
 * Flies a body by hand and checks how far the visible model leans. Fly writes rotation, strafe and
 * upward speed before each frame; the bank component eases its roll and pitch towards values made
 * from them and turns the part below the model. The tests read the component's angles and also
 * where the part points, so a wrong sign or axis shows up too. SetUp fixes the gains from which
 * the expected angles follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "player/BirdBank.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Quat;
using engine::Vec3;
using engine::Vector3;

constexpr float kDt = 1.0f / 60.0f;

// The bird of PlayerWorld with a bank between its model and a part; the test turns and lifts the
// body itself (nothing calls Move), as the controller would in flight.
class BirdBankTest : public ::testing::Test {
protected:
    PlayerWorld world;
    BirdBank* bank = nullptr;
    engine::Transform* turned = nullptr;

    void SetUp() override
    {
        world.LoadBird("", "", true, "");
        engine::GameObject& model = *world.Find("/Bird/Model");
        engine::GameObject& part = world.engine.CreateGameObject("Bank");
        part.transform().SetParent(&model.transform(), false);
        bank = &model.AddComponent<BirdBank>();
        bank->Target = &part.transform();
        bank->RollPerYawRate = 0.45f;
        bank->RollPerStrafe = 12.0f;
        bank->MaxRoll = 40.0f;
        bank->PitchPerClimb = 0.8f;
        bank->MaxPitch = 15.0f;
        bank->Smoothing = 0.06f;
        turned = &part.transform();
        // With gravity on, the climb speed that Fly writes would be pulled down during the step.
        world.body().useGravity = false;
        world.bird->Fly = true;
    }

    // Runs `seconds` with the body turning at `yawRate` degrees a second, strafing by `strafe` and
    // climbing at `climb` m/s.
    void Fly(float seconds, float yawRate, float strafe = 0.0f, float climb = 0.0f)
    {
        // Rounded, because 0.3 s divided by the frame time may come out just under 18 and would
        // lose a frame if cut.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            engine::Transform& body = world.birdTransform();
            body.setRotation(Quat::Euler(0.0f, yawRate * kDt, 0.0f) * body.rotation());
            world.bird->m_TurnAmount = strafe;
            world.body().setVelocity(Vector3(0.0f, climb, 0.0f));
            world.Frames(1);
        }
    }
    // Where the banked part's right and forward point, in the model's frame.
    Vector3 Right() const { return turned->localRotation * Vec3::right; }
    Vector3 Forward() const { return turned->localRotation * Vec3::forward; }
};

TEST_F(BirdBankTest, TheModelRollsIntoATurnBySpeedAndSideAndLevelsOutAfter)
{
    struct Case {
        const char* name;
        float yawRate;
        float strafe;
        float roll;  // degrees, right wing down positive
    };
    // At 0.45 per degree a second, 72 gives 32.4 and 180 gives 81, held at MaxRoll 40. Full strafe
    // adds 12, so turning right while strafing left leaves 32.4 - 12 = 20.4.
    const Case cases[] = {
        {"a 72 degree a second turn right", 72.0f, 0.0f, 32.4f},
        {"the same to the left", -72.0f, 0.0f, -32.4f},
        {"a hard turn stops at the limit", 180.0f, 0.0f, 40.0f},
        {"strafing right, no turn", 0.0f, 1.0f, 12.0f},
        {"a turn right with a strafe left", 72.0f, -1.0f, 20.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fly(1.0f, c.yawRate, c.strafe);
        EXPECT_NEAR(c.roll, bank->roll, 0.2f);
        EXPECT_NEAR(-std::sin(c.roll * engine::Mathf::Deg2Rad), Right().y, 0.01f) << "the right wing drops";
        // Ten times the smoothing time of 0.06 s, enough to settle, which also gives the next case
        // a level start.
        Fly(0.6f, 0.0f);
        EXPECT_NEAR(0.0f, bank->roll, 0.5f) << "level again";
    }
}

// The zone is subtracted from the rate: 72 counts as 62 and gives 27.9, -40 counts as -30 and
// gives -13.5. The roll therefore grows from zero at the zone's edge without a jump.
TEST_F(BirdBankTest, SmallCorrectionsInsideTheDeadZoneBankNothing)
{
    bank->YawRateDeadZone = 10.0f;
    struct Case {
        float yawRate;
        float roll;
    };
    for (const Case c : {Case{8.0f, 0.0f}, Case{-8.0f, 0.0f}, Case{72.0f, 0.45f * 62.0f}, Case{-40.0f, -0.45f * 30.0f}}) {
        SCOPED_TRACE(c.yawRate);
        Fly(1.0f, c.yawRate);
        EXPECT_NEAR(c.roll, bank->roll, 0.2f);
    }
}

// At 0.8 degrees per m/s, 10 gives 8; -60 would give -48 and is held at -15.
TEST_F(BirdBankTest, ClimbsTipTheNoseUpAndDivesDownWithinTheLimit)
{
    struct Case {
        float climb;
        float pitch;
    };
    for (const Case& c : {Case{10.0f, 8.0f}, Case{-10.0f, -8.0f}, Case{-60.0f, -15.0f}}) {
        SCOPED_TRACE(c.climb);
        Fly(1.0f, 0.0f, 0.0f, c.climb);
        EXPECT_NEAR(c.pitch, bank->pitch, 0.1f);
        EXPECT_NEAR(std::sin(c.pitch * engine::Mathf::Deg2Rad), Forward().y, 0.01f);
    }
}

TEST_F(BirdBankTest, OutOfFlightTheModelEasesBackToLevelWhateverTheBodyDoes)
{
    Fly(1.0f, 72.0f, 0.0f, 5.0f);
    ASSERT_GT(bank->roll, 30.0f);
    world.bird->Fly = false;
    // A single frame. Turn, strafe and climb stay on, so the levelling cannot come from the inputs
    // going away.
    Fly(kDt, 72.0f, 1.0f, 5.0f);
    EXPECT_GT(bank->roll, 25.0f) << "an easing, not a snap";
    Fly(0.3f, 72.0f, 1.0f, 5.0f);
    EXPECT_LT(std::fabs(bank->roll), 3.0f);
    EXPECT_LT(std::fabs(bank->pitch), 1.0f);
    Fly(0.5f, 72.0f, 1.0f, 5.0f);
    EXPECT_LT(Quat::Angle(Quat::identity, turned->localRotation), 0.05f);
}

TEST_F(BirdBankTest, ItTurnsAboutItsPivotAndWithoutGainsNotAtAll)
{
    Fly(1.0f, 72.0f);
    const Vector3 pivot = bank->Pivot;
    // Where the pivot lands once rotated and shifted. Rotation alone would move it, so the part's
    // position has to make up the difference while the bank is on.
    const Vector3 moved = turned->localRotation * pivot + static_cast<Vector3>(turned->localPosition);
    EXPECT_LT(Vec3::Magnitude(moved - pivot), 1e-4f) << "the pivot stays where it is";

    bank->RollPerYawRate = 0.0f;
    bank->RollPerStrafe = 0.0f;
    bank->PitchPerClimb = 0.0f;
    // Long enough for the bank left from the first flight to ease out before the check.
    Fly(2.0f, 90.0f, 1.0f, 10.0f);
    EXPECT_LT(Quat::Angle(Quat::identity, turned->localRotation), 0.01f);
}

}  // namespace
