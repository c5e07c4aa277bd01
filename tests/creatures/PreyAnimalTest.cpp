#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ads/PauseOnShow.h"
#include "core/GameManager.h"
#include "creatures/AiController.h"
#include "creatures/FoxAi.h"
#include "creatures/aiMovement.h"
#include "engine/animation/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Transform.h"
#include "tests/creatures/CreaturesWorld.h"

namespace {

// A walkable 80 m square at height 22 (x, z from 400 to 480, the rabbit's meadow inside), the bird,
// the shared attack button, the dead bodies, and one animal at (442, 22, 443). The animal's agent
// neither walks nor moves its object, so distances are exactly where the test puts the bird.
struct PreyFixture : ::testing::Test {
    CreaturesWorld world;

    // The controllers are copied in the constructor so that they lie in the world's own content
    // folder before LoadAnimal names one. Without options copy_file fails on a missing source or
    // an existing target, so the folder must not hold these names yet.
    PreyFixture()
    {
        world.engine.AddSystem<engine::NavigationSystem>();
        for (const char* name : {"Rabbit", "Fox", "Animal"})
            std::filesystem::copy_file(std::filesystem::path(QM_CONTENT) / "animators" / (std::string(name) + ".controller.json"),
                                       world.folder / "content" / "animators" / (std::string(name) + ".controller.json"));
    }

    // `kind` is "aiMovement", "FoxAi" or "AiController"; `fields` are added to the animal's fields.
    void LoadAnimal(const std::string& kind, const std::string& fields = "")
    {
        // A kind other than the first two falls through to the generic controller.
        const std::string controller = kind == "aiMovement" ? "Rabbit" : kind == "FoxAi" ? "Fox" : "Animal";
        std::string wiring;
        // The field names are spelled differently per component, down to the case of attackButton
        // and AttackButton, so each kind needs its own wiring. The rabbit gets no waypoints,
        // because it draws its points itself.
        if (kind == "aiMovement")
            wiring = R"("attackButton": {"ref": "/Attack", "component": "Button"}, "rabbit": {"ref": "/Animal"},
                        "ON_DEATH": [{"target": "/Log", "call": "Log", "arg": "dead"}])";
        else
            wiring = std::string(R"("AttackButton": {"ref": "/Attack", "component": "Button"},
                        "movements": [{"ref": "/W0"}, {"ref": "/W1"}],
                        "on_Death": [{"target": "/Log", "call": "Log", "arg": "dead"}], )") +
                     (kind == "FoxAi" ? R"("foxAgent")" : R"("Agent")") +
                     R"(: {"ref": "/Animal", "component": "NavMeshAgent"})";
        // The extra fields are appended after the wiring, so a caller may repeat a key that is
        // already there. The helper returns void because ASSERT_TRUE leaves the function with a
        // plain return.
        ASSERT_TRUE(world.Load("Prey", R"({"objects": [
          {"name": "Log", "components": [{"type": "DebugLogger"}]},
          {"name": "Ground", "transform": {"position": [400, 22, 400]}, "components": [{"type": "TerrainCollider",
            "fields": {"terrainData": {"resolution": 2, "size": [80, 80], "heights": [0, 0, 0, 0]}}}]},
          {"name": "Nav", "components": [{"type": "NavMeshSurface", "fields": {"cellSize": 0.5, "tileSize": 32}}]},
          {"name": "Manager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Bird"},
            "deadRabbit": {"ref": "/DeadRabbit"}, "deadFox": {"ref": "/DeadFox"}}}]},
          {"name": "Bird", "transform": {"position": [442, 22, 470]}, "components": [{"type": "Animator",
            "fields": {"controller": "Bird"}}]},
          {"name": "Attack", "active": false, "components": [{"type": "Button"}]},
          {"name": "DeadRabbit", "active": false}, {"name": "DeadFox", "active": false},
          {"name": "W0", "transform": {"position": [450, 22, 450]}}, {"name": "W1", "transform": {"position": [430, 22, 430]}},
          {"name": "Animal", "transform": {"position": [442, 22, 443]}, "components": [
            {"type": "NavMeshAgent", "fields": {"speed": 0, "updatePosition": false, "updateRotation": false}},
            {"type": "Animator", "fields": {"controller": ")" + controller + R"("}},
            {"type": ")" + kind + R"(", "fields": {)" + wiring + (fields.empty() ? "" : ", " + fields) + "}}]}]}"))
            << world.lastError;
        // Tests read the animal's first choices, such as the rabbit's DestinationPosition,
        // straight after loading, so one frame has to pass here.
        world.Frames(1);
    }

    // Puts the bird `metres` north of the animal and runs one frame.
    void BirdAt(float metres)
    {
        // Sharing x and y with the animal leaves z as the whole distance. Floats near 443 lie
        // about 0.00003 apart, so cases such as 1.99 and 2.01 stay on their own side of 2.
        world.Find("/Bird")->transform().setPosition(engine::Vector3(442.0f, 22.0f, 443.0f + metres));
        world.Frames(1);
    }
    engine::NavMeshAgent& agent() const { return *world.Find("/Animal")->GetComponent<engine::NavMeshAgent>(); }
    // A state counts as soon as the animator is blending into it, so the tests need not wait for a
    // transition to end.
    bool Plays(const std::string& path, std::string_view state) const
    {
        const engine::Animator& animator = *world.Find(path)->GetComponent<engine::Animator>();
        return animator.GetCurrentStateInfo().IsName(state) || animator.GetNextStateInfo().IsName(state);
    }
    bool buttonShown() const { return world.Find("/Attack")->activeSelf(); }
    float timeScale() const { return world.engine.time.timeScale; }
    // The handler is called directly instead of through the button, so a strike can also be tried
    // while the button is hidden.
    void Strike(const std::string& kind) const
    {
        engine::GameObject& animal = *world.Find("/Animal");
        if (kind == "aiMovement")
            animal.GetComponent<aiMovement>()->OnClick();
        else if (kind == "FoxAi")
            animal.GetComponent<FoxAi>()->onClick();
        else
            animal.GetComponent<AiController>()->onClick();
    }
};

// --- the rabbit ---

TEST_F(PreyFixture, RabbitWanderPointsAreWholeMetresInsideTheMeadowBox)
{
    LoadAnimal("aiMovement");
    aiMovement& rabbit = *world.Find("/Animal")->GetComponent<aiMovement>();
    std::set<float> xs;
    std::set<float> zs;
    // With even draws, the chance that 400 of them miss one given z out of eight is (7/8)^400,
    // about 10^-23, so the exact set comparison below does not fail by bad luck.
    for (int i = 0; i < 400; ++i) {
        const engine::Vector3 p = rabbit.getNewRandomPosition();
        ASSERT_EQ(p.y, 22.0f);
        ASSERT_EQ(p.x, static_cast<float>(static_cast<int>(p.x)));
        ASSERT_EQ(p.z, static_cast<float>(static_cast<int>(p.z)));
        xs.insert(p.x);
        zs.insert(p.z);
    }
    // Both ends of each range are drawn, and nothing outside them.
    EXPECT_EQ(xs, (std::set<float>{440, 441, 442, 443, 444, 445}));
    EXPECT_EQ(zs, (std::set<float>{440, 441, 442, 443, 444, 445, 446, 447}));
}

TEST_F(PreyFixture, RabbitLogsEachWanderPointItChooses)
{
    LoadAnimal("aiMovement");
    const aiMovement& rabbit = *world.Find("/Animal")->GetComponent<aiMovement>();
    const engine::Vector3 p = rabbit.DestinationPosition;
    std::vector<std::string> lines;
    for (const auto& line : world.log->lines)
        lines.push_back(line.text);
    // The search stops at the first marker, which belongs to the point chosen during loading, the
    // one held in p.
    const auto first = std::find(lines.begin(), lines.end(), "KITNI DAFA AYA");
    ASSERT_NE(first, lines.end());
    // The marker and the three lines after it must exist before first[1] to first[3] are read.
    ASSERT_GE(lines.end() - first, 4);
    EXPECT_EQ(first[1], std::to_string(static_cast<int>(p.x)));
    EXPECT_EQ(first[2], std::to_string(static_cast<int>(p.z)));
    char point[64];
    std::snprintf(point, sizeof point, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    EXPECT_EQ(first[3], point);
}

TEST_F(PreyFixture, RabbitFleesWithinTenMetresAndGoesHomeBeyond)
{
    LoadAnimal("aiMovement");
    // Read before the bird comes near, so the last check proves that the rabbit resumes the same
    // point and does not draw a new one.
    const engine::Vector3 home = world.Find("/Animal")->GetComponent<aiMovement>()->DestinationPosition;
    BirdAt(9.0f);
    // Fleeing leads to one fixed point. Its height of 22.6 comes back as it was set, although the
    // ground lies at 22.
    EXPECT_EQ(agent().destination(), engine::Vector3(432.0f, 22.6f, 466.0f));
    EXPECT_TRUE(Plays("/Animal", "Rab_Run"));
    BirdAt(11.0f);
    EXPECT_EQ(agent().destination(), home);
    EXPECT_TRUE(Plays("/Animal", "Rab_Idle01"));
}

TEST_F(PreyFixture, RabbitSlowsTimeOnceOnEnteringStrikingRange)
{
    LoadAnimal("aiMovement");
    BirdAt(1.5f);
    EXPECT_TRUE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 0.3f);
    EXPECT_TRUE(agent().isStopped);
    EXPECT_TRUE(Plays("/Bird", "Attack"));
    // A second frame in range must not count as a new entry, so "kill" is still logged once.
    BirdAt(1.5f);
    EXPECT_EQ(world.log->Count("kill"), 1);
    // The bird is turned to face the rabbit (south of it), upright.
    const engine::Vector3 facing = world.Find("/Bird")->transform().eulerAngles();
    // The bird stands at z = 444.5 and the rabbit at 443, so it looks along -z, which is a yaw of
    // 180 degrees.
    EXPECT_NEAR(facing.y, 180.0f, 0.1f);
    EXPECT_NEAR(facing.x, 0.0f, 1e-3f);
}

// --- what the three animals share, with their differing constants ---

struct RangeCase {
    const char* kind;
    float metres;
    bool inStrikingRange;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show the parameter in test
// output, where it would otherwise print raw bytes.
void PrintTo(const RangeCase& c, std::ostream* out)
{
    *out << c.kind << " at " << c.metres << " m";
}

// WithParamInterface adds parameters to a fixture that already derives from Test.
struct StrikingRange : PreyFixture, ::testing::WithParamInterface<RangeCase> {};

TEST_P(StrikingRange, ButtonAndSlowMotionFollowTheStrikingRadius)
{
    const RangeCase c = GetParam();
    LoadAnimal(c.kind);
    BirdAt(c.metres);
    EXPECT_EQ(buttonShown(), c.inStrikingRange);
    EXPECT_FLOAT_EQ(timeScale(), c.inStrikingRange ? 0.3f : 1.0f);
    // Leaving restores normal speed and hides the button in the same frame.
    BirdAt(5.0f);
    EXPECT_FALSE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

// The rows pin down the edge itself: at exactly 2 m the rabbit is out of range, while the fox and
// the generic animal are in range.
INSTANTIATE_TEST_SUITE_P(Animals, StrikingRange,
                         ::testing::Values(RangeCase{"aiMovement", 2.0f, false}, RangeCase{"aiMovement", 1.99f, true},
                                           RangeCase{"FoxAi", 2.0f, true}, RangeCase{"FoxAi", 2.01f, false},
                                           RangeCase{"AiController", 2.0f, true},
                                           RangeCase{"AiController", 2.01f, false}));

struct KillCase {
    const char* kind;
    int strikes;
    const char* deadBody;  // shown at death, or empty
};

void PrintTo(const KillCase& c, std::ostream* out)
{
    *out << c.kind << ", " << c.strikes << " strikes";
}

struct Strikes : PreyFixture, ::testing::WithParamInterface<KillCase> {};

TEST_P(Strikes, TheLastStrikeKills)
{
    const KillCase c = GetParam();
    LoadAnimal(c.kind);
    BirdAt(1.0f);
    // Runs one strike fewer than needed: twice for three strikes, not at all for one. The frame
    // after each strike puts the bird back at 1 m for the next.
    for (int i = 1; i < c.strikes; ++i) {
        Strike(c.kind);
        BirdAt(1.0f);
    }
    EXPECT_TRUE(world.Find("/Animal")->activeSelf());
    EXPECT_EQ(world.log->Count("dead"), 0);
    Strike(c.kind);
    // No frame runs after the last strike, so the death and its clean-up must be complete when the
    // handler returns.
    EXPECT_FALSE(world.Find("/Animal")->activeSelf());
    EXPECT_EQ(world.log->Count("dead"), 1);
    EXPECT_FALSE(buttonShown());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    // An empty string begins with its terminating zero, so the generic animal skips the body
    // check.
    if (*c.deadBody) {
        engine::GameObject& body = *world.Find(c.deadBody);
        EXPECT_TRUE(body.activeSelf());
        // The body has no position in the scene, so this one shows that it was moved to where the
        // animal stood.
        EXPECT_EQ(body.transform().position(), engine::Vector3(442.0f, 22.0f, 443.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Animals, Strikes,
                         ::testing::Values(KillCase{"aiMovement", 3, "/DeadRabbit"}, KillCase{"FoxAi", 3, "/DeadFox"},
                                           KillCase{"AiController", 1, ""}));

TEST_F(PreyFixture, AStrikeOutOfRangeDoesNotCount)
{
    LoadAnimal("FoxAi");
    BirdAt(5.0f);
    // Three strikes would kill a fox in range, so the fox surviving them shows that they were
    // ignored.
    for (int i = 0; i < 3; ++i)
        Strike("FoxAi");
    EXPECT_EQ(world.Find("/Animal")->GetComponent<FoxAi>()->count, 0);
    EXPECT_TRUE(world.Find("/Animal")->activeSelf());
}

TEST_F(PreyFixture, AFarAnimalLeavesSomeoneElsesSlowMotionAlone)
{
    LoadAnimal("AiController");
    BirdAt(20.0f);
    // Set by hand, as if another animal held the game in slow motion. This animal did not start it
    // and must not end it on the next frame.
    world.engine.time.timeScale = 0.3f;
    world.Find("/Attack")->SetActive(true);
    BirdAt(20.0f);
    EXPECT_FLOAT_EQ(timeScale(), 0.3f);
    EXPECT_TRUE(buttonShown());
}

// Slow motion keeps 50 physics steps a real second (smooth, not choppy), and an animal that goes
// away while it holds the game slowed down gives normal speed back.
TEST_F(PreyFixture, SlowMotionShrinksThePhysicsStepUntilTheAnimalGoes)
{
    LoadAnimal("FoxAi");
    BirdAt(1.0f);
    // The step shrinks with the time scale: 0.02 * 0.3 = 0.006.
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.006f);
    // No frame follows, so normal speed has to come back during the deactivation itself.
    world.Find("/Animal")->SetActive(false);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.02f);
    EXPECT_FALSE(buttonShown());
}

// An ad's window that stops the game (PauseOnShow) outweighs the slow motion that a fox or a deer
// asks for every frame it holds the bird in range; another writer of the time scale (a scene
// event's GameManager.TimeScale) neither ends the slow motion nor leaves its short physics step
// at full speed.
struct SpeedUnderStrike : PreyFixture, ::testing::WithParamInterface<const char*> {
    // Physics steps in a second of real time: the game's physics work.
    float StepsPerRealSecond() const { return world.engine.time.timeScale / world.engine.time.fixedDeltaTime; }
};

TEST_P(SpeedUnderStrike, AnAdsPauseHoldsAndNoWriterLeavesTheSlowMotionStepBehind)
{
    LoadAnimal(GetParam());
    BirdAt(1.0f);
    ASSERT_FLOAT_EQ(timeScale(), 0.3f);
    engine::GameObject& ad = world.engine.CreateGameObject("Ad");
    ad.SetActive(false);
    ad.AddComponent<PauseOnShow>();
    ad.SetActive(true);
    for (int frame = 0; frame < 10; ++frame)
        BirdAt(1.0f);
    EXPECT_EQ(timeScale(), 0.0f) << "the animal in range does not undo the ad's pause";
    ad.SetActive(false);
    EXPECT_FLOAT_EQ(timeScale(), 0.3f) << "the animal still holds the bird in range";
    EXPECT_NEAR(StepsPerRealSecond(), 50.0f, 0.01f);

    // A scene event's TimeScale(1) lands between frames; the next frame's physics steps come first.
    world.Find("/Manager")->GetComponent<Kest::GameManager>()->TimeScale(1.0f);
    EXPECT_NEAR(StepsPerRealSecond(), 50.0f, 0.01f) << "time scale " << timeScale();
    BirdAt(1.0f);
    EXPECT_FLOAT_EQ(timeScale(), 0.3f);
    BirdAt(5.0f);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Animals, SpeedUnderStrike, ::testing::Values("FoxAi", "AiController"));

TEST_F(PreyFixture, AnAnimalWithoutWaypointsSaysSoOnceAndStaysPut)
{
    // This repeats the movements key from the wiring, and the test relies on the later, empty list
    // winning.
    LoadAnimal("FoxAi", R"("movements": [])");
    BirdAt(5.0f);
    BirdAt(5.0f);
    EXPECT_EQ(world.log->Count("'Animal' has no waypoints to wander to"), 1);
    EXPECT_EQ(agent().destination(), engine::Vector3(442.0f, 22.0f, 443.0f));
}

struct ThreatCase {
    const char* kind;
    float metres;
    bool runs;
};

void PrintTo(const ThreatCase& c, std::ostream* out)
{
    *out << c.kind << " at " << c.metres << " m";
}

// The number fields the Gameplay scene gives its level 0 rabbit (its run radius among them, when the
// scene sets one), as fields of the test's animal.
std::string GameplayRabbitNumbers()
{
    nlohmann::json scene;
    std::ifstream(std::filesystem::path(QM_CONTENT) / "scenes" / "Gameplay.scene.json") >> scene;
    auto named = [](const nlohmann::json& list, const char* key, const char* value) -> const nlohmann::json* {
        for (const nlohmann::json& item : list)
            if (item.value(key, "") == value)
                return &item;
        return nullptr;
    };
    const nlohmann::json* level = named(scene["objects"], "name", "Level0");
    const nlohmann::json* rabbit = level && level->contains("children") ? named(level->at("children"), "name", "Rabbit") : nullptr;
    const nlohmann::json* brain = rabbit ? named(rabbit->at("components"), "type", "aiMovement") : nullptr;
    EXPECT_TRUE(brain) << "no /Level0/Rabbit with an aiMovement in the Gameplay scene";
    std::string fields;
    if (brain && brain->contains("fields")) {
        for (const auto& [key, value] : brain->at("fields").items())
            if (value.is_number())
                fields += (fields.empty() ? "" : ", ") + nlohmann::json(key).dump() + ": " + value.dump();
    }
    return fields;
}

struct Threat : PreyFixture, ::testing::WithParamInterface<ThreatCase> {};

// The rabbit as the Gameplay scene sets it up flees inside 10 m; the fox runs within 7 m; the
// generic animal, once at its waypoint (it only turns then), runs closer than 7 m. Each first
// settles into its idle with the bird far off, so a run shows as the state it fades to.
TEST_P(Threat, RunsOnlyInsideTheThreatRadius)
{
    const ThreatCase c = GetParam();
    const std::string kind = c.kind;
    LoadAnimal(kind, kind == "aiMovement" ? GameplayRabbitNumbers() : "");
    if (kind == "AiController")
        agent().SetDestination(engine::Vector3(442.0f, 22.0f, 443.0f));
    BirdAt(30.0f);
    world.Frames(90);
    BirdAt(c.metres);
    world.Frames(1);
    const char* run = kind == "aiMovement" ? "Rab_Run" : kind == "FoxAi" ? "Fox_Run" : "run";
    EXPECT_EQ(Plays("/Animal", run), c.runs) << c.kind << " at " << c.metres << " m";
}

INSTANTIATE_TEST_SUITE_P(Animals, Threat,
                         ::testing::Values(ThreatCase{"aiMovement", 9.99f, true}, ThreatCase{"aiMovement", 10.0f, false},
                                           ThreatCase{"FoxAi", 7.0f, true}, ThreatCase{"FoxAi", 7.01f, false},
                                           ThreatCase{"AiController", 6.99f, true},
                                           ThreatCase{"AiController", 7.0f, false}));

// The generic animal only changes course (and starts its run) once it has reached its waypoint.
TEST_F(PreyFixture, ThreatenedGenericAnimalRunsOnOnceItHasArrived)
{
    LoadAnimal("AiController");
    BirdAt(6.99f);
    EXPECT_FALSE(Plays("/Animal", "run"));
    // The agent has speed 0 and cannot walk to a waypoint, so the waypoints are brought to the
    // animal. Both are moved because it may pick either one.
    for (const char* waypoint : {"/W0", "/W1"})
        world.Find(waypoint)->transform().setPosition(engine::Vector3(442.0f, 22.0f, 443.0f));
    agent().SetDestination(engine::Vector3(442.0f, 22.0f, 443.0f));
    BirdAt(20.0f);
    BirdAt(6.99f);
    EXPECT_TRUE(Plays("/Animal", "run"));
}

TEST_F(PreyFixture, ThreatenedFoxHeadsForAWaypoint)
{
    LoadAnimal("FoxAi");
    BirdAt(6.0f);
    const engine::Vector3 to = agent().destination();
    EXPECT_TRUE(to == engine::Vector3(450.0f, 22.0f, 450.0f) || to == engine::Vector3(430.0f, 22.0f, 430.0f));
    // It keeps to that waypoint until it gets there, rather than drawing a new one every frame.
    for (int i = 0; i < 20; ++i) {
        // If one of the two waypoints were drawn evenly each frame, 20 frames would keep the same
        // one about once in a million runs.
        BirdAt(6.0f);
        ASSERT_EQ(agent().destination(), to) << "frame " << i;
    }
}

}  // namespace
