/*
 * Asks the path manager for a route on a small level with a wall and checks the ribbon it draws,
 * its fade, the trail that runs along it, and the reports when no route can be drawn. The fixture
 * registers the components, builds the level from JSON and gives short access to the manager,
 * ribbon and trail. Tests load a level, request a path with FindPath or AssignPath, and then let
 * time pass. A request is accepted only while canFindPath is true, which it becomes again after
 * the fade.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/Vec3.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "guidance/GuidanceComponents.h"
#include "guidance/PathManager.h"
#include "tests/support/TestWorld.h"

namespace {

// 40 m of flat ground from the origin with a wall across x = 20 from z = 0 to 30, so the route from
// the bird at (5, 0, 5) to the target at (35, 0, 5) turns round the wall's north end; the path
// manager with a trail object (and its effect) below it.
struct GuidanceFixture : ::testing::Test {
    TestWorld world;
    engine::NavigationSystem* nav = nullptr;

    // The scene names its components by type, so the guidance types must be in the registry before
    // a test calls LoadLevel.
    GuidanceFixture()
    {
        nav = &world.engine.AddSystem<engine::NavigationSystem>();
        GuidanceComponents::Register(world.engine.registry);
    }

    // managerFields is spliced into the manager's JSON fields after followObject, so it is a bare
    // list such as "pathOffset": 0.3 without braces or a leading comma. withPlayer = false leaves
    // the bird out altogether, while targetActive = false keeps the target but inactive.
    void LoadLevel(const std::string& managerFields = "", bool withPlayer = true, bool targetActive = true)
    {
        const std::string player = withPlayer ? R"({"name": "Bird", "tag": "Player", "transform": {"position": [5, 0, 5]}},)" : "";
        ASSERT_TRUE(world.Load("Guide", R"({"objects": [
          {"name": "Ground", "components": [{"type": "TerrainCollider", "fields": {"terrainData":
            {"resolution": 2, "size": [40, 40], "heights": [0, 0, 0, 0]}}}]},
          {"name": "Wall", "transform": {"position": [20, 1, 15]}, "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 30]}}]},
          {"name": "Nav", "components": [{"type": "NavMeshSurface", "fields": {"cellSize": 0.25, "tileSize": 16}}]},
          )" + player + R"(
          {"name": "Target", "active": )" + (targetActive ? "true" : "false") + R"(, "transform": {"position": [35, 0, 5]},
           "components": [{"type": "PathTarget"}]},
          {"name": "Guide", "components": [{"type": "PathManager", "fields": {"followObject": {"ref": "/Guide/Trail"})" +
                                    (managerFields.empty() ? "" : ", " + managerFields) + R"(}}],
           "children": [{"name": "Trail", "active": false, "children": [{"name": "Sparks", "components": [
             {"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]}]}]})"))
            << world.lastError;
        world.Frames(1);
    }
    // Looked up on each call rather than stored, since a test may load the level twice and a
    // redraw replaces the ribbon object.
    PathManager& manager() const { return *world.Find("/Guide")->GetComponent<PathManager>(); }
    engine::LineRenderer& ribbon() const { return *manager().pathLine; }
    // The fallback of -1 cannot be a real alpha, so a ribbon whose material value was never set
    // fails the comparisons.
    float alpha() const { return ribbon().floats.Get("_Alpha", -1.0f); }
    engine::GameObject& trail() const { return *world.Find("/Guide/Trail"); }
    // Adding 0.5 rounds to the nearest frame; a product that comes out as 113.9999 would otherwise
    // be cut to 113.
    void Seconds(double seconds) { world.Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(GuidanceFixture, RibbonRunsFromTheBirdToTheTargetRaisedByTheOffset)
{
    LoadLevel(R"("pathOffset": 0.3, "pathWidth": 0.8)");
    manager().FindPath();
    const engine::LineRenderer& line = ribbon();
    // A straight route would have two corners; a third proves it bends.
    ASSERT_GE(line.positionCount(), 3);  // round the wall
    // Equal lengths must be certain before the loop indexes one list by the size of the other.
    ASSERT_EQ(manager().path.corners.size(), line.positions.size());
    for (std::size_t i = 0; i < line.positions.size(); ++i)
        EXPECT_EQ(line.positions[i], manager().path.corners[i] + engine::Vector3(0.0f, 0.3f, 0.0f)) << i;
    EXPECT_LT(engine::Vec3::Distance(line.positions.front(), engine::Vector3(5.0f, 0.3f, 5.0f)), 0.3f);
    EXPECT_LT(engine::Vec3::Distance(line.positions.back(), engine::Vector3(35.0f, 0.3f, 5.0f)), 0.3f);
    EXPECT_FLOAT_EQ(line.startWidth, 0.8f);
    EXPECT_FLOAT_EQ(line.endWidth, 0.8f);
    EXPECT_EQ(line.gameObject().name(), "PathLine");
}

TEST_F(GuidanceFixture, HoldsTheAlphaThenFadesInSteps)
{
    LoadLevel();
    manager().FindPath();
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    Seconds(1.9);
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    // Steps of 0.05 every 0.05 s from 2 s on: at 2.3 s about six steps have passed.
    Seconds(0.4);
    // Six steps leave about 0.5 - 6 * 0.05 = 0.2. The wide bounds allow for a step falling a frame
    // earlier or later.
    EXPECT_LT(alpha(), 0.5f);
    EXPECT_GT(alpha(), 0.1f);
    EXPECT_FALSE(manager().canFindPath);
    // The total is now 2.7 s. Ten steps of 0.05 take 0.5 down to 0 by about 2.5 s, and new
    // requests are accepted again.
    Seconds(0.4);
    EXPECT_NEAR(alpha(), 0.0f, 1e-5f);
    EXPECT_TRUE(manager().canFindPath);
}

struct RepeatCase {
    double after;  // seconds after the first request
    bool redrawn;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RepeatCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const RepeatCase& c, std::ostream* out)
{
    *out << "again after " << c.after << " s";
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
struct RepeatedRequest : GuidanceFixture, ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedRequest, IsIgnoredWhileThePathShows)
{
    LoadLevel();
    manager().FindPath();
    // The reference becomes null once its ribbon is destroyed, which is how the test tells a
    // redraw from an ignored request.
    const engine::Ref<engine::LineRenderer> first = manager().pathLine;
    Seconds(GetParam().after);
    manager().FindPath();
    // A redraw replaces the ribbon object with a fresh one.
    EXPECT_EQ(first.get() == nullptr, GetParam().redrawn);
    EXPECT_EQ(world.engine.FindObjectOfType<engine::LineRenderer>(), manager().pathLine.get());
}

// 1 s lies within the 2 s hold, while 3 s is after the fade has ended at about 2.5 s.
INSTANTIATE_TEST_SUITE_P(Fade, RepeatedRequest, ::testing::Values(RepeatCase{1.0, false}, RepeatCase{3.0, true}));

TEST_F(GuidanceFixture, NoPlayerAndNoTargetAreReportedAndDrawNothing)
{
    LoadLevel("", false);
    manager().FindPath();
    EXPECT_EQ(world.log->Count("No Player TAG Found"), 1);
    EXPECT_EQ(ribbon().positionCount(), 0);
    // A failed request must not block the next one, so the flag stays true.
    EXPECT_TRUE(manager().canFindPath);

    // The second load brings the bird back and deactivates the target, so the other message is
    // expected.
    LoadLevel("", true, false);
    manager().FindPath();
    EXPECT_EQ(world.log->Count("No Path Found"), 1);
    EXPECT_EQ(ribbon().positionCount(), 0);
    EXPECT_TRUE(manager().canFindPath);
}

TEST_F(GuidanceFixture, WithoutARouteThePreviousCornersAreDrawnAgainUnraised)
{
    LoadLevel(R"("pathOffset": 0.3)");
    manager().FindPath();
    // These positions already include the 0.3 m offset.
    const std::vector<engine::Vector3> before = ribbon().positions;
    // The fade has to finish first, or the second request would be ignored and the ribbon would be
    // unchanged for the wrong reason.
    Seconds(3.0);
    // The target goes off the mesh (far outside the ground): no route this time.
    world.Find("/Target")->transform().setPosition(engine::Vector3(200.0f, 0.0f, 200.0f));
    manager().FindPath();
    // Equality shows the old corners were drawn without adding the offset again, which would have
    // put them 0.6 m up.
    EXPECT_EQ(ribbon().positions, before);
    EXPECT_EQ(world.log->Count("No Path Found"), 0);
}

// Unlike the case above there are no earlier corners to fall back on, so the failure is logged and
// the ribbon stays empty.
TEST_F(GuidanceFixture, AFirstRequestWithoutARouteSaysSo)
{
    LoadLevel();
    world.Find("/Target")->transform().setPosition(engine::Vector3(200.0f, 0.0f, 200.0f));
    manager().FindPath();
    EXPECT_EQ(world.log->Count("No Path Found"), 1);
    EXPECT_EQ(ribbon().positionCount(), 0);
}

TEST_F(GuidanceFixture, TrailRunsTheCornersAtItsSpeedThenStopsItsEffect)
{
    LoadLevel(R"("hasFollowTrail": true, "followSpeed": 5)");
    manager().FindPath();
    const std::vector<engine::Vector3> corners = manager().corners;
    const engine::ParticleSystem& sparks = *world.Find("/Guide/Trail/Sparks")->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(trail().activeSelf());
    // The scene sets playOnAwake to false, so only the manager can have started the effect.
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_LT(engine::Vec3::Distance(trail().transform().position(), corners.front()), 0.2f);
    // One second at 5 m/s: 5 m along the first leg (longer than 5 m here).
    ASSERT_GT(engine::Vec3::Distance(corners[0], corners[1]), 6.0f);
    Seconds(1.0);
    EXPECT_NEAR(engine::Vec3::Distance(trail().transform().position(), corners.front()), 5.0f, 0.2f);
    // The way round the wall's end is roughly 2 * 29 = 58 m, about 12 s at 5 m/s, so 20 s leave
    // ample time to arrive and stop.
    Seconds(20.0);
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_LT(engine::Vec3::Distance(trail().transform().position(), corners.back()), 1.0f);
}

TEST_F(GuidanceFixture, TheGradientIsAppliedOnlyWhileTheTrailRuns)
{
    const std::string gradient = R"("GradientColor": {"startColor": [1, 0.5, 0], "endColor": [0, 0, 1], "endAlpha": 0.4})";
    LoadLevel(gradient);
    manager().FindPath();
    world.Frames(2);
    // White is the ribbon's colour without the gradient: the fields are loaded but not applied, as
    // no trail runs.
    EXPECT_EQ(ribbon().startColor, engine::Vector3(1.0f, 1.0f, 1.0f));

    LoadLevel(gradient + R"(, "hasFollowTrail": true)");
    manager().FindPath();
    // No frame has passed since FindPath, so the colours are set during the request itself.
    EXPECT_EQ(ribbon().startColor, engine::Vector3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(ribbon().endColor, engine::Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(ribbon().endAlpha, 0.4f);
}

TEST_F(GuidanceFixture, AssignPathWithoutArgumentsLeadsFromThePlayerNodeToTheTargetNode)
{
    LoadLevel(R"("m_TargetNode": {"ref": "/Target"})");
    // Only the target node is given, so the call logs what it lacks and leaves canFindPath true.
    manager().AssignPath();
    EXPECT_EQ(world.log->Count("PathManager: no m_PlayerNode to start from"), 1);
    EXPECT_TRUE(manager().canFindPath);

    manager().m_PlayerNode = world.Find("/Bird");
    manager().AssignPath();
    EXPECT_GE(ribbon().positionCount(), 3);
    EXPECT_FALSE(manager().canFindPath);
    // hasFollowTrail is not set in this level, yet the effect plays: AssignPath starts it
    // regardless.
    EXPECT_TRUE(world.Find("/Guide/Trail/Sparks")->GetComponent<engine::ParticleSystem>()->isPlaying());
}

// A gradient with a key we do not know (a typo) fails the scene load and names the key.
TEST_F(GuidanceFixture, AnUnknownGradientKeyFailsTheLoad)
{
    world.WriteScene("Bad", R"({"objects": [{"name": "Guide", "components": [{"type": "PathManager",
        "fields": {"GradientColor": {"startColour": [1, 0, 0]}}}]}]})");
    // The scene is loaded directly instead of through LoadLevel, which would treat the expected
    // failure as a test failure.
    std::string error;
    EXPECT_FALSE(world.engine.scenes.LoadSceneNow("Bad", engine::LoadSceneMode::Single, error));
    EXPECT_NE(error.find("GradientColor"), std::string::npos) << error;
    EXPECT_NE(error.find("startColour"), std::string::npos) << error;
}

}  // namespace
