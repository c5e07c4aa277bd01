/*
 * Runs short story scenes frame by frame and checks how characters take up placed actions and how
 * a feather follows the bird's head. ActionWorld and FollowWorld each register the extra
 * component, load their scene and run one frame in the constructor, so a test starts with
 * everything set up. It then starts an action or the following by a direct call, steps frames of a
 * sixtieth of a second and compares the resulting transforms, animator states and events. The
 * frame counts are chosen against durations such as the half second of a snap, so changing one can
 * move a check across its limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscenes/TransformPositionLerp.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "missions/AnimationEventTriggers.h"
#include "player/StateIK.h"
#include "tests/cutscenes/StoryWorld.h"

namespace {


// The ranger's seat on /Spot, 10 m east of the ranger, turned to face west; /Ranger/Sit snaps onto
// it, /Ranger/Walk glides there with `glideFields` added.
class ActionWorld : public StoryWorld {
public:
    // `glideFields` lands inside the fields of /Actions/Walk and gets its comma here. `extra`
    // follows the whole Actions object as further scene objects, so it must bring its own leading
    // comma.
    explicit ActionWorld(const std::string& glideFields = "", const std::string& extra = "")
    {
        // Registered before the load, so that the type name is known by the time a scene uses it.
        engine.registry.Add<Kest::StateIK>("Kest::StateIK");
        const std::string glide = glideFields.empty() ? "" : ", " + glideFields;
        // EXPECT_TRUE is used because ASSERT_TRUE returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(LoadStory(R"(, {"name": "Spot", "transform": {"position": [14, 0, 4], "rotation": [0, 270, 0]}},
          {"name": "Actions", "children": [
            {"name": "Sit", "components": [{"type": "Kest::ActionTrigger", "fields": {"ActionToPerform": "Wave",
               "Behavior": {"ref": "/Ranger"}, "TeleportPosition": {"ref": "/Spot"}}}]},
            {"name": "Walk", "components": [{"type": "Kest::ActionTrigger", "fields": {"ActionToPerform": "Point",
               "Behavior": {"ref": "/Ranger"}, "TeleportPosition": {"ref": "/Spot"}, "Lerp": true)" + glide + R"(}}]}]})" +
                              extra))
            << lastError;
        Frames(1);
    }
    Kest::ActionTrigger& action(const char* name) const { return Get<Kest::ActionTrigger>(std::string("/Actions/") + name); }
    engine::Transform& ranger() const { return Find("/Ranger")->transform(); }
    engine::Vector3 spot() const { return Find("/Spot")->transform().position(); }
};

TEST(Humanoid, PerformsItsDefaultActionAtStart)
{
    ActionWorld world;
    EXPECT_EQ(world.State("/Ranger"), "Idle");
    EXPECT_TRUE(world.animator("/Ranger").GetBool("Action"));
    EXPECT_EQ(world.Get<Kest::HumanoidBehavior>("/Ranger").CurrentTrigger.get(), &world.Get<Kest::ActionTrigger>("/Ranger/Idle"));
}

TEST(Humanoid, LookAtTurnsAboutTheVerticalAxisOnlyByAShareOfFrameTimeTimesRate)
{
    // Seen from the ranger at (4, 0, 4) the kite is 10 m east and 10 m up, so a turn straight at
    // it would pitch by 45 degrees and show up in the x angle.
    ActionWorld world("", R"(, {"name": "Kite", "transform": {"position": [14, 10, 4]}})");
    auto& ranger = world.Get<Kest::HumanoidBehavior>("/Ranger");
    const engine::Transform* kite = &world.Find("/Kite")->transform();
    ranger.LookAt(kite, 0.0f);
    EXPECT_NEAR(world.ranger().eulerAngles().y, 0.0f, 1e-3f) << "rate 0 turns nothing";
    // Each call closes 6/60, a tenth, of the remaining angle. After 120 calls 0.9^120 of the 90
    // degrees is left, far below the tolerance.
    for (int i = 0; i < 120; ++i) {
        world.Frames(1);
        ranger.LookAt(kite, 6.0f);
    }
    const engine::Vector3 euler = world.ranger().eulerAngles();
    EXPECT_NEAR(euler.y, 90.0f, 0.5f) << "facing the kite's heading (east)";
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f) << "no pitch toward a target above";
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    ranger.LookAt(nullptr, 6.0f);  // a missing target changes nothing
}

TEST(ActionTrigger, ASnapHoldsThePerformerOnTheSpotForHalfASecondThenLetsGo)
{
    ActionWorld world;
    world.action("Sit").SetAction();
    world.Frames(1);
    EXPECT_NEAR(engine::Vec3::Distance(world.ranger().position(), world.spot()), 0.0f, 1e-4f);
    EXPECT_NEAR(world.ranger().eulerAngles().y, 270.0f, 0.1f);
    // Brings the count to 21 frames, or 0.35 s, still inside the half second in which the snap is
    // held.
    world.Frames(20);
    world.ranger().setPosition({0, 0, 0});
    world.Frames(1);
    EXPECT_NEAR(engine::Vec3::Distance(world.ranger().position(), world.spot()), 0.0f, 1e-4f) << "re-applied at 0.35 s";
    // Now 32 frames, about 0.53 s, have passed since SetAction, so the hold has run out and
    // PositionSet reports it.
    world.Frames(10);
    EXPECT_TRUE(world.action("Sit").PositionSet);
    world.ranger().setPosition({0, 0, 0});
    world.Frames(5);
    EXPECT_EQ(world.ranger().position(), engine::Vector3(0.0f)) << "placement is over after 0.5 s";
}

TEST(ActionTrigger, AGlideAtRateTwoForTwoSecondsCoversAboutNinetyEightPercentThenStops)
{
    ActionWorld world;
    const engine::Vector3 from = world.ranger().position();
    const float gap = engine::Vec3::Distance(from, world.spot());
    world.action("Walk").SetAction();
    world.Frames(1);
    // The first step covers rate times frame time of the gap: 10 m * 2 / 60, about 0.33 m.
    EXPECT_NEAR(engine::Vec3::Distance(from, world.ranger().position()), gap * 2.0f / 60.0f, 1e-3f);
    // 126 frames are 2.1 s, just past the two seconds of the glide.
    world.Frames(125);
    ASSERT_TRUE(world.action("Walk").PositionSet);
    const float covered = engine::Vec3::Distance(from, world.ranger().position()) / gap;
    // Stepping by 1/30 of the rest for 120 frames leaves (29/30)^120, about 1.7 percent, close
    // enough to e^-4 for the tolerance.
    EXPECT_NEAR(covered, 0.98f, 0.01f) << "1 - e^-4 of the way";
    const engine::Vector3 stopped = world.ranger().position();
    world.Frames(30);
    EXPECT_EQ(world.ranger().position(), stopped) << "it stops wherever the glide ended";
    // The turn from 0 to 270 degrees is 90 the short way round. The same share left over would be
    // about 1.5 degrees, so 5 leaves room.
    EXPECT_LT(engine::Quat::Angle(world.ranger().rotation(), world.Find("/Spot")->transform().rotation()), 5.0f);
}

TEST(ActionTrigger, StopReturnsToNoneAndClearsActionButLeavesThePerformerWherePlaced)
{
    ActionWorld world;
    world.action("Sit").SetAction();
    // 40 frames are about 0.67 s, so the placement has ended before the action is stopped.
    world.Frames(40);
    world.action("Sit").StopAction();
    world.Frames(1);
    EXPECT_EQ(world.State("/Ranger"), "None");
    EXPECT_FALSE(world.animator("/Ranger").GetBool("Action"));
    EXPECT_NEAR(engine::Vec3::Distance(world.ranger().position(), world.spot()), 0.0f, 1e-4f);
}

TEST(ActionTrigger, StartAndStopFireTheirEventsAndTheActionInstallsItsAnimationEvents)
{
    // Perch names no Behavior and sets IsPlayer instead. The table in /Events maps the event name
    // "Land" to switching on /Flag.
    ActionWorld world("", R"(, {"name": "Events", "components": [{"type": "Kest::AnimationEventTriggers", "fields": {
        "AnimationCallBacks": [{"EventCallBack": "Land", "OnEventCallBack": [{"target": "/Flag", "call": "SetActive", "arg": true}]}]}}]},
      {"name": "Flag", "active": false},
      {"name": "Perch", "components": [{"type": "Kest::ActionTrigger", "fields": {"IsPlayer": true, "ActionToPerform": "Perch",
        "AnimationEvents": {"ref": "/Events"}}}]})");
    Kest::ActionTrigger& perch = world.Get<Kest::ActionTrigger>("/Perch");
    std::vector<std::string> events;
    // Both listeners are added before SetAction, or the start event would be missed.
    perch.OnActionStart.AddListener([&] { events.push_back("start"); });
    perch.OnActionStop.AddListener([&] { events.push_back("stop"); });
    perch.SetAction();
    world.Frames(1);
    EXPECT_EQ(world.State("/Bird"), "Perch") << "IsPlayer: the bird performs";
    auto& bird = world.Get<Kest::HumanoidBehavior>("/Bird");
    // Called by hand in place of an animation clip's event. The name is looked up in the table
    // that the action installed on the bird.
    bird.ActionEvents("Land");
    EXPECT_TRUE(world.Find("/Flag")->activeSelf());
    perch.StopAction();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(bird.AnimationTriggers.get(), &world.Get<Kest::AnimationEventTriggers>("/Events")) << "the table stays";
}

// A follower of the bird's head (at (0, 1, 0.5) on the bird), 10 m behind it.
class FollowWorld : public StoryWorld {
public:
    // Without `parent` the feather is a root object, otherwise it is a child of a new object of
    // that name. `followerFields` is appended after the defaults, so it can repeat one of them.
    explicit FollowWorld(const std::string& followerFields = "", const std::string& parent = "")
    {
        engine.registry.Add<Kest::StateIK>("Kest::StateIK");
        const std::string follower = R"({"name": "Feather", "transform": {"position": [0, 1, -9.5]}, "components": [
            {"type": "Kest::TransformPositionLerp", "fields": {"IsPlayer": true, "BoneToFollow": "Head")" +
                                     (followerFields.empty() ? "" : ", " + followerFields) + R"(}},
            {"type": "Kest::StateIK"}]})";
        const std::string holder = parent.empty() ? ", " + follower
                                                  : R"(, {"name": ")" + parent + R"(", "children": [)" + follower + "]}";
        EXPECT_TRUE(LoadStory(holder)) << lastError;
        Frames(1);
        // Looked up once while the path is still known, because MakeChild changes the feather's
        // parent and with it the path.
        feather_ = &Find(parent.empty() ? "/Feather" : "/" + parent + "/Feather")->transform();
    }
    // Held by reference: following may move the feather elsewhere in the tree.
    engine::Transform& feather() const { return *feather_.get(); }
    Kest::TransformPositionLerp& follower() const { return *feather().gameObject().GetComponent<Kest::TransformPositionLerp>(); }
    Kest::StateIK& ik() const { return *feather().gameObject().GetComponent<Kest::StateIK>(); }
    float Gap() const
    {
        return engine::Vec3::Distance(feather().position(), Find("/Bird/Model/Head")->transform().position());
    }

private:
    engine::Ref<engine::Transform> feather_;
};

TEST(TransformPositionLerp, TheFollowRateRampsOverTheFirstSecond)
{
    FollowWorld world;
    // The hand-IK state on the same object switches the follower through the bird's interface.
    world.ik().SetIk(true);
    ASSERT_TRUE(world.follower().LerpPosition);
    world.Frames(1);
    // Starting 10 m behind, a rate already at its full value would close the gap at once, so more
    // than 7 m left shows the ramp.
    EXPECT_GT(world.Gap(), 7.0f) << "the first frame hardly moves it";
    // 61 frames in all take it just past the one-second ramp.
    world.Frames(60);
    EXPECT_LT(world.Gap(), 1e-3f);
    world.Find("/Bird")->transform().setPosition({5, 0, 0});
    world.Frames(1);
    EXPECT_LT(world.Gap(), 1e-3f) << "after a second it closes the gap within a frame";
    world.ik().SetIk(false);
    world.Find("/Bird")->transform().setPosition({-5, 0, 0});
    world.Frames(5);
    // The bird jumped from x = 5 to x = -5, so a feather left behind is 10 m from the head.
    EXPECT_GT(world.Gap(), 9.0f) << "switched off, it stays where it was";
}

TEST(TransformPositionLerp, OffsetsAreAppliedInTheFollowersFrameAndAfterTheCharactersRotation)
{
    FollowWorld world(R"("PositionOffset": [0, 0.5, 0], "RotationOffset": [0, 90, 0])");
    world.Find("/Bird")->transform().setEulerAngles({0, 30, 0});
    world.follower().StartLerp(true);
    // 1.5 s is longer than the ramp, so the feather has settled on its goal.
    world.Frames(90);
    const engine::Vector3 head = world.Find("/Bird/Model/Head")->transform().position();
    // The offset points straight up, so the feather's own yaw does not change where it lands.
    EXPECT_NEAR(engine::Vec3::Distance(world.feather().position(), head + engine::Vector3(0, 0.5f, 0)), 0.0f, 1e-3f);
    // The bird's 30 degrees plus the offset of 90.
    EXPECT_NEAR(world.feather().eulerAngles().y, 120.0f, 0.1f);
}

struct ParentCase {
    const char* parent;    // the follower's holder, "" for the scene root
    const char* expected;  // its parent's name after following, "" for none
};

class MakeChild : public ::testing::TestWithParam<ParentCase> {};

TEST_P(MakeChild, RidesUnderTheCharacterAndReturnsWhereItCameFrom)
{
    FollowWorld world(R"("MakeChild": true)", GetParam().parent);
    // The new parent is checked before a frame runs, so the move has to happen within StartLerp
    // itself.
    world.follower().StartLerp(true);
    ASSERT_NE(world.feather().parent(), nullptr);
    EXPECT_EQ(world.feather().parent()->gameObject().name(), "Bird");
    world.Frames(3);
    world.follower().StartLerp(false);
    const engine::Transform* back = world.feather().parent();
    // A root object has a null parent, which is turned into an empty name to match the "" case.
    EXPECT_EQ(back ? back->gameObject().name() : std::string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Holders, MakeChild,
                         ::testing::Values(ParentCase{"Perch", "Perch"}, ParentCase{"", ""}));

TEST(TransformPositionLerp, ABoneTheModelLacksWarnsOnceAndTheFollowerStaysPut)
{
    // Repeats the BoneToFollow key set by FollowWorld and relies on the later value replacing
    // "Head".
    FollowWorld world(R"("BoneToFollow": "LeftFoot")");
    const engine::Vector3 before = world.feather().position();
    world.follower().StartLerp(true);
    // Many frames run with the bone missing, so a warning given per frame would raise the count
    // above one.
    world.Frames(30);
    EXPECT_EQ(world.feather().position(), before);
    EXPECT_EQ(world.log->Count("TransformPositionLerp \"Feather\": \"Bird\" has no bone \"LeftFoot\"; staying put"), 1);
}

}  // namespace
