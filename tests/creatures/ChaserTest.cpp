#include <gtest/gtest.h>

#include <string>

#include "creatures/chaser/AIController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/CharacterController.h"
#include "tests/creatures/CreaturesWorld.h"

namespace {

using engine::Vector3;

// 100 m of flat ground (top at y = 0) with its navigation mesh, the game manager whose Player is
// /Player, and the chaser at the origin facing +z: a bird controller without root motion (it walks
// at 2 m/s at full input) with Kest::AIController and its agent on the child /Chaser/Agent.
// Optionally a 3 m block 4 m wide at (0, 1.5, 12) whose top the chaser cannot climb.
class ChaserFixture : public ::testing::Test {
protected:
    CreaturesWorld world;
    Kest::AIController* chaser = nullptr;
    Kest::CharacterController* character = nullptr;
    engine::NavMeshAgent* agent = nullptr;

    ChaserFixture() { world.engine.AddSystem<engine::NavigationSystem>(); }

    void LoadChaser(const Vector3& player, bool managerActive = true, bool block = false)
    {
        const std::string scene = R"({"objects": [
          {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},)" +
                                  std::string(block ? R"({"name": "Block", "transform": {"position": [0, 1.5, 12]},
           "components": [{"type": "BoxCollider", "fields": {"size": [4, 3, 4]}}]},)"
                                                    : "") +
                                  R"({"name": "Nav", "components": [{"type": "NavMeshSurface",
           "fields": {"cellSize": 0.25, "tileSize": 16, "layerMask": 1}}]},
          {"name": "Grounder", "components": [{"type": "Kest::Grounder",
           "fields": {"GroundCheckOffset": [[0, 0, 0.2], [0, 0, -0.2]]}}]},
          {"name": "Manager", "active": )" +
                                  (managerActive ? "true" : "false") +
                                  R"(, "components": [{"type": "Kest::GameManager",
           "fields": {"Player": {"ref": "/Player", "component": "Animator"}}}]},
          {"name": "Player", "transform": {"position": [)" +
                                  std::to_string(player.x) + ", " + std::to_string(player.y) + ", " +
                                  std::to_string(player.z) + R"(]}, "components": [{"type": "Animator"}]},
          {"name": "Chaser", "layer": 8, "components": [
            {"type": "Rigidbody"},
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.65, 0], "radius": 0.25, "height": 0.9}},
            {"type": "Animator", "fields": {"controller": "TestBird"}},
            {"type": "Kest::CharacterController", "fields": {"m_Grounder": {"ref": "/Grounder"}, "GroundMask": 1,
             "UseRootMotion": false, "m_Character": {"ref": "/Chaser/Model", "component": "Animator"}}},
            {"type": "Kest::AIController"}],
           "children": [{"name": "Model", "components": [{"type": "Animator"}]},
                        {"name": "Agent", "components": [{"type": "NavMeshAgent", "fields": {"radius": 0.3}}]}]}
        ]})";
        ASSERT_TRUE(world.Load("Chase", scene)) << world.lastError;
        world.Frames(1);
        chaser = world.Find("/Chaser")->GetComponent<Kest::AIController>();
        character = world.Find("/Chaser")->GetComponent<Kest::CharacterController>();
        agent = world.Find("/Chaser/Agent")->GetComponent<engine::NavMeshAgent>();
        character->Dash = true;  // no landing roll on the first grounded move
    }

    Vector3 ChaserAt() const { return world.Find("/Chaser")->transform().position(); }
    float ToPlayer() const
    {
        const Vector3 d = world.Find("/Player")->transform().position() - ChaserAt();
        return glm::length(Vector3(d.x, 0.0f, d.z));
    }
    // The controller's last move input, in its own frame.
    bool GotZeroMove() const { return character->m_ForwardAmount == 0.0f && character->m_TurnAmount == 0.0f; }
};

TEST_F(ChaserFixture, WalksUpToThePlayerStopsWithinTheStoppingDistanceAndFollowsAgain)
{
    LoadChaser({0, 0, 12});
    ASSERT_EQ(chaser->target.get(), world.Find("/Player"));
    world.Frames(60);
    EXPECT_GT(character->m_ForwardAmount, 0.5f);
    world.Frames(60 * 8);
    EXPECT_LE(ToPlayer(), 2.4f);
    EXPECT_GE(ToPlayer(), 1.0f);
    EXPECT_TRUE(chaser->ReachDestination());
    EXPECT_TRUE(GotZeroMove());

    const Vector3 stood = ChaserAt();
    world.Find("/Player")->transform().setPosition({0, 0, 25});
    world.Frames(60);
    EXPECT_FALSE(chaser->ReachDestination());
    EXPECT_GT(ChaserAt().z, stood.z + 1.0f);
}

TEST_F(ChaserFixture, WithThePlayerInsideTheStoppingDistanceItStandsStill)
{
    LoadChaser({0, 0, 1.5f});
    world.Frames(30);
    EXPECT_TRUE(chaser->ReachDestination());
    EXPECT_TRUE(GotZeroMove());
    EXPECT_LT(glm::length(Vector3(ChaserAt().x, 0, ChaserAt().z)), 0.05f);
}

struct PushCase {
    float push;  // metres the agent is put away from the character between physics steps
    bool warped;
};

class ChaserPushTest : public ChaserFixture, public ::testing::WithParamInterface<PushCase> {};

TEST_P(ChaserPushTest, TheAgentIsPutBackOnTheCharacterAtTheNextStep)
{
    LoadChaser({0, 0, 30});
    world.Frames(60);
    ASSERT_GT(glm::length(agent->velocity()), 2.0f);
    engine::Transform& agentTransform = world.Find("/Chaser/Agent")->transform();
    agentTransform.setPosition(ChaserAt() + Vector3(GetParam().push, 0, 0));
    world.Frames(1, 0.02);  // exactly one physics step
    const Vector3 d = agentTransform.position() - ChaserAt();
    EXPECT_LT(glm::length(Vector3(d.x, 0, d.z)), 0.15f);  // back on the character (plus one frame's walk)
    // A warp starts the agent afresh from rest; a move keeps its walk.
    if (GetParam().warped)
        EXPECT_LT(glm::length(agent->velocity()), 0.5f);
    else
        EXPECT_GT(glm::length(agent->velocity()), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Chaser, ChaserPushTest, ::testing::Values(PushCase{0.6f, true}, PushCase{0.4f, false}));

TEST_F(ChaserFixture, StandsStillUntilTheGameManagerExistsThenTakesThePlayer)
{
    LoadChaser({0, 0, 12}, false);
    world.Frames(30);
    EXPECT_EQ(chaser->target.get(), nullptr);
    EXPECT_TRUE(GotZeroMove());
    EXPECT_LT(glm::distance(ChaserAt(), Vector3(0, 0, 0)), 0.05f);
    // A target set meanwhile is replaced by the player when the manager appears.
    chaser->SetTarget(world.Find("/Grounder"));
    world.Find("/Manager")->SetActive(true);
    world.Frames(1);
    EXPECT_EQ(chaser->target.get(), world.Find("/Player"));
    world.Frames(60);
    EXPECT_GT(ChaserAt().z, 0.5f);
}

TEST_F(ChaserFixture, AnUnreachableTargetKeepsItOnThePartialPath)
{
    LoadChaser({0, 3, 12}, true, true);  // the player stands on the block
    world.Frames(60 * 8);
    EXPECT_EQ(agent->pathStatus(), engine::NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(chaser->ReachDestination());
    // It walked toward the foot of the block (z = 10, less the agent's radius) and stands its
    // stopping distance short of it, without counting as arrived.
    EXPECT_GT(ChaserAt().z, 6.5f);
    EXPECT_LT(ChaserAt().z, 9.0f);
    EXPECT_TRUE(GotZeroMove());
}

struct DirCase {
    float angle, yaw;
    bool global;
    Vector3 expected;
};

class ChaserDirTest : public ChaserFixture, public ::testing::WithParamInterface<DirCase> {};

TEST_P(ChaserDirTest, CompassDirection)
{
    LoadChaser({0, 0, 12});
    world.Find("/Chaser")->transform().setEulerAngles({0, GetParam().yaw, 0});
    const Vector3 dir = chaser->DirFromAngel(GetParam().angle, GetParam().global);
    EXPECT_NEAR(dir.x, GetParam().expected.x, 1e-5f);
    EXPECT_EQ(dir.y, 0.0f);
    EXPECT_NEAR(dir.z, GetParam().expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Chaser, ChaserDirTest,
                         ::testing::Values(DirCase{90, 0, true, {1, 0, 0}}, DirCase{90, 137, true, {1, 0, 0}},
                                           DirCase{0, 90, false, {1, 0, 0}}, DirCase{0, 0, false, {0, 0, 1}},
                                           DirCase{-90, 180, false, {1, 0, 0}}, DirCase{180, 45, true, {0, 0, -1}}));

}  // namespace
