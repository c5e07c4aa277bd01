#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/math/Quat.h"
#include "player/BirdWings.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Vector3;

// A bird's animator (the game's own controller) with the model's wing objects below it. The test
// plays the part of the bird's controller by writing the animator parameters it writes.
class BirdWingsTest : public ::testing::Test {
protected:
    PlayerWorld world;
    engine::Animator* animator = nullptr;
    BirdWings* wings = nullptr;
    engine::Transform* left = nullptr;
    engine::Transform* right = nullptr;
    engine::Transform* figure = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(world.Load("Wings", R"({"objects": [
          {"name": "Bird", "components": [{"type": "Animator", "fields": {"controller": "Bird"}}],
           "children": [{"name": "Model", "components": [
              {"type": "Animator", "fields": {"controller": "BirdPose"}},
              {"type": "AudioSource", "fields": {"playOnAwake": false}},
              {"type": "BirdWings", "fields": {"animator": {"ref": "/Bird", "component": "Animator"},
                                               "PoseAnimator": {"ref": "/Bird/Model", "component": "Animator"},
                                               "WingAudio": {"ref": "/Bird/Model", "component": "AudioSource"},
                                               "Body": {"ref": "/Bird/Model/Figure"},
                                               "WingL": {"ref": "/Bird/Model/Figure/WingL"},
                                               "WingR": {"ref": "/Bird/Model/Figure/WingR"},
                                               "Head": {"ref": "/Bird/Model/Figure/Head"},
                                               "LegL": {"ref": "/Bird/Model/Figure/LegL"},
                                               "LegR": {"ref": "/Bird/Model/Figure/LegR"},
                                               "ClimbStrokeFactor": 1.3, "DiveSpeed": 4, "FoldSpan": 0.6}}],
            "children": [{"name": "Figure", "children": [
                          {"name": "WingL", "transform": {"position": [-0.15, 0.8, 0.06]}},
                          {"name": "WingR", "transform": {"position": [0.15, 0.8, 0.06]}},
                          {"name": "Head", "transform": {"position": [0, 0.98, 0.16]}},
                          {"name": "LegL", "transform": {"position": [-0.09, 0.45, 0.02]}},
                          {"name": "LegR", "transform": {"position": [0.09, 0.45, 0.02]}}]}]}]}
        ]})")) << world.lastError;
        animator = world.Find("/Bird")->GetComponent<engine::Animator>();
        wings = world.Find("/Bird/Model")->GetComponent<BirdWings>();
        left = &world.Find("/Bird/Model/Figure/WingL")->transform();
        right = &world.Find("/Bird/Model/Figure/WingR")->transform();
        figure = &world.Find("/Bird/Model/Figure")->transform();
        world.Frames(1);
    }

    // Where the wing tip points from the shoulder, in the model's frame (through the leaning body).
    Vector3 LeftTip() const { return figure->localRotation * (left->localRotation * Vector3(-1, 0, 0)); }
    Vector3 RightTip() const { return figure->localRotation * (right->localRotation * Vector3(1, 0, 0)); }
    // Where the left wing's leading edge faces.
    Vector3 LeftLeadingEdge() const { return figure->localRotation * (left->localRotation * Vector3(0, 0, 1)); }
    // Where the top of the body points.
    Vector3 BodyUp() const { return figure->localRotation * Vector3(0, 1, 0); }
    // Where the head looks and where the left foot hangs, in the model's frame.
    Vector3 HeadForward() const { return figure->localRotation * (Part("Head").localRotation * Vector3(0, 0, 1)); }
    Vector3 LeftLeg() const { return figure->localRotation * (Part("LegL").localRotation * Vector3(0, -1, 0)); }
    engine::Transform& Part(const char* name) const { return *figure->Find(name); }

    void Fly(float forward)
    {
        animator->SetBool("IsFlying", true);
        animator->SetFloat("FlyForward", forward);
    }
    // Runs `frames` frames, raising the bird by `climb` m/s; the spread of the lift seen, degrees.
    float LiftRange(int frames, float climb = 0.0f)
    {
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < frames; ++i) {
            world.Find("/Bird")->transform().Translate(Vector3(0, climb / 60.0f, 0));
            world.Frames(1);
            low = std::min(low, wings->lift);
            high = std::max(high, wings->lift);
        }
        return high - low;
    }
};

TEST_F(BirdWingsTest, OnTheGroundTheWingsLieFoldedAlongTheBody)
{
    world.Frames(60);
    EXPECT_EQ(BirdWings::Pose::Folded, wings->pose);
    EXPECT_LT(LeftTip().z, -0.8f);  // swept back
    EXPECT_LT(LeftTip().y, 0.0f);   // hanging a little
    EXPECT_GT(LeftLeadingEdge().y, 0.8f);  // on edge against the body, leading edge up
    EXPECT_GT(BodyUp().y, 0.999f);          // standing
    EXPECT_NEAR(0.6f, left->localScale->x, 0.01f);  // the hand tucked under the arm
    EXPECT_LT(LiftRange(30), 0.5f);
    EXPECT_EQ(0, wings->beats);
}

TEST_F(BirdWingsTest, InFlightTheWingsBeatMirroredWithASoundOnEachDownstroke)
{
    Fly(0.5f);
    world.Frames(60);
    EXPECT_EQ(BirdWings::Pose::Flapping, wings->pose);
    EXPECT_GT(LiftRange(60), 60.0f);
    EXPECT_NEAR(LeftTip().y, RightTip().y, 1e-4f);
    EXPECT_NEAR(-LeftTip().x, RightTip().x, 1e-4f);
    const auto* audio = world.Find("/Bird/Model")->GetComponent<engine::AudioSource>();
    EXPECT_GT(wings->beats, 2);
    EXPECT_EQ(wings->beats, audio->oneShotCount());
    EXPECT_EQ("WingBeat", audio->lastOneShot().clip);
}

TEST_F(BirdWingsTest, ClimbingBeatsFasterThanLevelFlight)
{
    Fly(0.5f);
    world.Frames(120);
    const long before = wings->beats;
    LiftRange(180);
    const long level = wings->beats - before;
    LiftRange(60, 6.0f);
    const long climbStart = wings->beats;
    LiftRange(180, 6.0f);
    const long climbing = wings->beats - climbStart;
    EXPECT_GE(level, 5);
    EXPECT_GT(climbing, level + 2);
}

TEST_F(BirdWingsTest, AtBoostTheWingsSpreadAndHoldStillInAGlide)
{
    Fly(1.0f);
    world.Frames(90);
    EXPECT_EQ(BirdWings::Pose::Gliding, wings->pose);
    EXPECT_LT(LiftRange(30), 1.5f);
    EXPECT_LT(LeftTip().x, -0.95f);  // straight out
    EXPECT_GT(LeftTip().y, 0.0f);    // a slight upward angle
    EXPECT_GT(LeftLeadingEdge().z, 0.99f);  // flat to the air
    EXPECT_NEAR(1.0f, right->localScale->x, 1e-3f);  // the whole span out
    EXPECT_GT(BodyUp().z, 0.9f);            // the body lies along the flight, the head forward
    const engine::Vector3 pivot = figure->localPosition + figure->localRotation * wings->BodyPivot;
    EXPECT_NEAR(wings->BodyPivot.y, pivot.y, 1e-4f);  // it turned about its pivot
    EXPECT_NEAR(wings->BodyPivot.z, pivot.z, 1e-4f);
    const long beats = wings->beats;
    world.Frames(60);
    EXPECT_EQ(beats, wings->beats);
}

TEST_F(BirdWingsTest, FallingHalfOpensTheWingsAndLandingFoldsThemAgain)
{
    animator->SetBool("OnGround", false);
    world.Frames(40);
    EXPECT_EQ(BirdWings::Pose::Spread, wings->pose);
    const float openSweep = wings->sweep;
    EXPECT_LT(openSweep, 40.0f);
    animator->SetBool("OnGround", true);
    world.Frames(60);
    EXPECT_EQ(BirdWings::Pose::Folded, wings->pose);
    EXPECT_GT(wings->sweep, 75.0f);
}

TEST_F(BirdWingsTest, ClimbsBeatDeeperAndDivesGlideWhateverTheInput)
{
    struct Case {
        const char* name;
        float climb;  // m/s
        BirdWings::Pose pose;
        float stroke;  // degrees of amplitude
    };
    const Case cases[] = {
        {"level cruise", 0.0f, BirdWings::Pose::Flapping, 45.0f},
        {"a steep climb", 6.0f, BirdWings::Pose::Flapping, 45.0f * 1.3f},
        {"a gentle descent", -2.0f, BirdWings::Pose::Flapping, 45.0f},
        {"a dive", -8.0f, BirdWings::Pose::Gliding, 0.0f},
    };
    Fly(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiftRange(120, c.climb);
        EXPECT_EQ(c.pose, wings->pose);
        EXPECT_NEAR(c.stroke, wings->amplitude, 1.0f);
    }
}

TEST_F(BirdWingsTest, InTheAirTheHeadLooksAheadAndTheLegsTuckBack)
{
    world.Frames(60);
    EXPECT_LT(LeftLeg().y, -0.99f) << "standing on its legs";
    EXPECT_GT(HeadForward().z, 0.99f);
    Fly(0.5f);
    world.Frames(90);
    EXPECT_GT(HeadForward().z, 0.99f) << "the body leans, the head does not";
    EXPECT_LT(LeftLeg().z, -0.95f) << "the feet trail under the tail";
    EXPECT_GT(LeftLeg().y, 0.0f) << "drawn up against the belly";
    Fly(0.0f);
    animator->SetBool("IsFlying", false);
    world.Frames(90);
    EXPECT_LT(LeftLeg().y, -0.99f) << "down again for the ground";
}

// A cutscene takes the bird's state machine away and moves the model itself; its track puts the
// model's own animator in the glide.
TEST_F(BirdWingsTest, ACutsceneGlidesTheBirdThroughTheModelsOwnAnimator)
{
    animator->controller.clear();
    auto* posed = world.Find("/Bird/Model")->GetComponent<engine::Animator>();
    posed->CrossFade("Glide", 0.2f);
    world.Frames(60);
    EXPECT_EQ(BirdWings::Pose::Gliding, wings->pose);
    EXPECT_GT(BodyUp().z, 0.9f) << "lying along the flight, not standing";
    posed->CrossFade("Rest", 0.2f);
    world.Frames(60);
    EXPECT_EQ(BirdWings::Pose::Folded, wings->pose);
}

}  // namespace
