/*
 * Runs the navigation system in small levels and checks routes, mesh lifetime, agent movement and
 * baked mesh files. A level is loaded first, which also runs one frame so that agents are on the
 * mesh before a test gives them orders. A destination is only recorded by the call; the route and
 * the walking come from the frames that follow, so the agent tests alternate orders with runs of
 * frames. The baked tests take the bytes of a mesh that was just built, then feed them back whole,
 * stale or damaged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "tests/engine/nav/NavWorld.h"

using engine::NavMeshPathStatus;
using engine::Vector3;

namespace {

// Adds up the straight legs between neighbouring corners. Starting at index 1 gives 0 for a path
// with no corner or just one.
float PathLength(const engine::NavMeshPath& path)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    return length;
}

// Matches part of a line, so a test can leave out text that varies, such as measured sizes.
bool LogHas(const NavWorld& world, const std::string& text)
{
    for (const auto& line : world.log->lines) {
        if (line.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Whether a route was found and its status are separate: the pillar top gives found = true with a
// partial path, because a route to the nearest reachable place still counts.
struct PathCase {
    const char* name;
    Vector3 from, to;
    bool found;
    NavMeshPathStatus status;
    float minLength;  // metres; a detour is longer than the straight line
};

class NavPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(NavPathTest, RouteCornersAndStatus)
{
    const PathCase& c = GetParam();
    NavWorld world;
    ASSERT_TRUE(world.LoadLevel()) << world.lastError;
    engine::NavMeshPath path;
    EXPECT_EQ(world.nav->CalculatePath(c.from, c.to, engine::NavigationSystem::kAllAreas, path), c.found);
    EXPECT_EQ(path.status, c.status);
    // A failed search must also leave the path without corners, and the checks below need at least
    // two.
    if (!c.found) {
        EXPECT_TRUE(path.corners.empty());
        return;
    }
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(glm::distance(path.corners.front(), c.from), 0.3f);
    // The minimum is what tells a detour from a line through an obstacle, as the corners at both
    // ends would look right in either case.
    EXPECT_GE(PathLength(path), c.minLength);
    if (c.status == NavMeshPathStatus::PathComplete)
        EXPECT_LT(glm::distance(path.corners.back(), c.to), 0.3f);
    else  // ends on the ground next to the pillar, not on its top
        EXPECT_LT(path.corners.back().y, 1.0f);
}

// The minimums leave slack for ends that snap to the mesh: the open route is 20 m and asks for
// 19.5. Around the wall, each half from (10, 10) to (20, 30) is about 22.4 m, so the whole is near
// 44.7 m and asks for 40. The names become part of the test names, so they must be letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Nav, NavPathTest,
    ::testing::Values(PathCase{"Open", {5, 0, 5}, {5, 0, 25}, true, NavMeshPathStatus::PathComplete, 19.5f},
                      // straight across is 20 m; round the wall's north end (z = 30) is over 40 m
                      PathCase{"AroundWall", {10, 0, 10}, {30, 0, 10}, true, NavMeshPathStatus::PathComplete, 40.0f},
                      PathCase{"PillarTop", {28, 0, 28}, {35, 6, 35}, true, NavMeshPathStatus::PathPartial, 3.0f},
                      PathCase{"OffMesh", {5, 0, 5}, {100, 0, 100}, false, NavMeshPathStatus::PathInvalid, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene has a surface and an agent but no ground or collider to build from. Loading still
// succeeds; the trouble shows in the log, in the refused destination and in the invalid path
// status.
TEST(NavMeshSurfaceTest, SceneWithNothingWalkableSaysSoAndAgentsStandStill)
{
    NavWorld world;
    ASSERT_TRUE(world.Load("Nav", R"({"objects": [)" + NavWorld::Surface() + "," + NavWorld::Agent("A", 5, 5) + "]}"));
    world.Frames(3);
    EXPECT_TRUE(LogHas(world, "NavMeshSurface on '/Nav': no navigation mesh: no terrain or solid colliders"));
    engine::NavMeshPath path;
    EXPECT_FALSE(world.nav->CalculatePath({5, 0, 5}, {6, 0, 6}, -1, path));
    auto& agent = world.AgentAt("/A");
    EXPECT_FALSE(agent.SetDestination({6, 0, 6}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent.isOnNavMesh());
}

TEST(NavMeshSurfaceTest, AGridTooLargeForItsCellSizeIsRefusedBeforeItIsBuilt)
{
    // 100 km of ground in 5 cm cells would be four trillion voxel columns.
    NavWorld world;
    // Each side has 100000 / 0.05 = 2,000,000 cells, and the square of that is 4 trillion. The
    // load itself succeeds, and the refusal is seen as a log line and a null mesh.
    ASSERT_TRUE(world.Load("Nav", R"({"objects": [{"name": "Ground", "components": [{"type": "TerrainCollider",
        "fields": {"terrainData": {"resolution": 2, "size": [100000, 100000], "heights": [0, 0, 0, 0]}}}]},
        {"name": "Nav", "components": [{"type": "NavMeshSurface", "fields": {"cellSize": 0.05, "tileSize": 51.2}}]}]})"));
    EXPECT_TRUE(LogHas(world, "NavMeshSurface on '/Nav': no navigation mesh: the geometry spans"));
    EXPECT_EQ(world.nav->navMesh(), nullptr);
}

TEST(NavMeshSurfaceTest, TheMeshGoesWithItsOwnSurfaceOnly)
{
    // As when a level reloads: the new scene's surface gives its mesh before the old one goes.
    NavWorld world;
    // The second surface starts inactive, so the agent is first placed on the mesh of '/Nav'.
    ASSERT_TRUE(world.LoadLevel(R"(,{"name": "Later", "active": false, "components": [{"type": "NavMeshSurface",
        "fields": {"cellSize": 0.25, "tileSize": 16}}]},)" + NavWorld::Agent("A", 5, 5)));
    auto& agent = world.AgentAt("/A");
    ASSERT_TRUE(agent.isOnNavMesh());
    // The order matters: the new surface comes on before the old one goes, with no frame between.
    // The old one going must not take away the mesh that has replaced its own.
    world.Find("/Later")->SetActive(true);
    world.Find("/Nav")->SetActive(false);
    world.Frames(1);
    EXPECT_NE(world.nav->navMesh(), nullptr);
    EXPECT_TRUE(agent.isOnNavMesh());
    // The one in use going leaves no mesh: agents are off it until a surface comes back.
    world.Find("/Later")->SetActive(false);
    world.Frames(1);
    EXPECT_EQ(world.nav->navMesh(), nullptr);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    // The agent is not touched here; it finds its way back onto the mesh by itself once a surface
    // is active again.
    world.Find("/Nav")->SetActive(true);
    world.Frames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST(NavMeshAgentTest, WalksAroundTheWallAndStopsAtItsStoppingDistance)
{
    NavWorld world;
    ASSERT_TRUE(world.LoadLevel("," + NavWorld::Agent("A", 10, 10, R"("stoppingDistance": 2, "speed": 4)")))
        << world.lastError;
    auto& agent = world.AgentAt("/A");
    ASSERT_TRUE(agent.isOnNavMesh());
    // True means the destination was accepted, not that a route to it exists yet.
    ASSERT_TRUE(agent.SetDestination({30, 0, 10}));
    EXPECT_TRUE(agent.pathPending());  // planned in the frame's step, not in the call
    world.Frames(1);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // The way round the wall is about 44.7 m while the straight line is 20 m, so more than 35
    // shows that the distance is measured along the path.
    EXPECT_GT(agent.remainingDistance(), 35.0f);
    EXPECT_NEAR(glm::length(agent.desiredVelocity()), 4.0f, 0.5f);
    // About 43 m lie before the stopping distance, roughly 11 seconds at speed 4, so the agent has
    // time to arrive and come to rest.
    world.Frames(60 * 20);
    const Vector3 at = world.Find("/A")->transform().position();
    // The upper bound is the stopping distance of 2 m plus some slack. The lower bound shows that
    // the agent really stopped short and did not go on to the target.
    EXPECT_LE(glm::distance(at, Vector3(30, 0, 10)), 2.6f);
    EXPECT_GE(glm::distance(at, Vector3(30, 0, 10)), 1.0f);
    EXPECT_LE(agent.remainingDistance(), 2.0f);
    // The wish to move is exactly zero after arrival, while the actual velocity is only required
    // to have died down.
    EXPECT_EQ(glm::length(agent.desiredVelocity()), 0.0f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    // It never walked through the wall: it is on the east side now.
    EXPECT_GT(at.x, 21.0f);
}

TEST(NavMeshAgentTest, StoppedKeepsItsPathAndResumes)
{
    NavWorld world;
    ASSERT_TRUE(world.LoadLevel("," + NavWorld::Agent("A", 5, 5)));
    auto& agent = world.AgentAt("/A");
    agent.SetDestination({5, 0, 25});
    world.Frames(30);
    agent.isStopped = true;
    // Lets the agent slow down fully before its position is noted; otherwise the remaining drift
    // would count as movement in the check below.
    world.Frames(60);
    const Vector3 held = world.Find("/A")->transform().position();
    world.Frames(10);
    EXPECT_LT(glm::distance(world.Find("/A")->transform().position(), held), 1e-3f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(glm::length(agent.desiredVelocity()), 0.0f);
    agent.isStopped = false;
    world.Frames(30);
    // No new destination is given after the stop, so progress here has to come from the path that
    // was kept.
    EXPECT_GT(world.Find("/A")->transform().position().z, held.z + 0.5f);
}

TEST(NavMeshAgentTest, TurnsItsObjectTowardWhereItWalksUnlessToldNot)
{
    // Each pass builds its own world, so the agent starts with the same position and heading both
    // times.
    for (const bool turn : {true, false}) {
        NavWorld world;
        ASSERT_TRUE(world.LoadLevel("," + NavWorld::Agent("A", 5, 5, turn ? "" : R"("updateRotation": false)")));
        world.AgentAt("/A").SetDestination({15, 0, 5});  // due east, along +x
        world.Frames(60);
        const float yaw = world.Find("/A")->transform().eulerAngles().y;
        // Facing +x is a yaw of 90. Without rotation updates the yaw stays at the 0 it was loaded
        // with, although the agent walks just as far.
        EXPECT_NEAR(yaw, turn ? 90.0f : 0.0f, 5.0f) << (turn ? "turning" : "not turning");
        EXPECT_GT(world.Find("/A")->transform().position().x, 7.0f);
    }
}

TEST(NavMeshAgentTest, UnreachableTargetKeepsThePartialPathAndWalksToItsEnd)
{
    NavWorld world;
    ASSERT_TRUE(world.LoadLevel("," + NavWorld::Agent("A", 28, 28)));
    auto& agent = world.AgentAt("/A");
    // The target is the pillar's top, 6 m up. It is accepted all the same, because the route can
    // end at the closest reachable ground.
    ASSERT_TRUE(agent.SetDestination({35, 6, 35}));
    world.Frames(60 * 6);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(agent.pathPending());
    // The largest distance allowed below comes from the diagonal: 2 + 0.4 = 2.4 m on both axes is
    // about 3.39 m, so 3.6 leaves a little slack.
    const Vector3 at = world.Find("/A")->transform().position();
    // next to the pillar: its half width (2 m) and the agent radius (0.4 m) from its centre, at most diagonally
    EXPECT_LT(glm::distance(Vector3(at.x, 0, at.z), Vector3(35, 0, 35)), 3.6f);
    EXPECT_LT(at.y, 1.0f);
}

TEST(NavMeshAgentTest, OffTheMeshItSaysSoOnceAndIsPlacedWhenItComesClose)
{
    NavWorld world;
    // The ground ends at 40 on both axes, so (80, 80) is far from any mesh.
    ASSERT_TRUE(world.LoadLevel("," + NavWorld::Agent("A", 80, 80)));
    world.Frames(5);
    auto& agent = world.AgentAt("/A");
    EXPECT_FALSE(agent.isOnNavMesh());
    // The call reports failure, yet the destination is remembered: the agent walks to it further
    // down without being told again.
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    int lines = 0;
    // Counts the lines instead of asking whether one exists, since a message repeated every frame
    // would pass a plain search.
    for (const auto& line : world.log->lines)
        lines += line.text.find("NavMeshAgent on '/A' is off the navigation mesh") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // Carried back over the ground, it takes up the destination it was given.
    world.Find("/A")->transform().setPosition({5, 0, 20});
    world.Frames(2);
    EXPECT_TRUE(agent.isOnNavMesh());
    world.Frames(60 * 8);
    EXPECT_LT(glm::distance(world.Find("/A")->transform().position(), Vector3(5, 0, 5)), 0.6f);
}

TEST(NavMeshAgentTest, WarpPutsItDownWithoutWalkingAndDropsThePath)
{
    NavWorld world;
    ASSERT_TRUE(world.LoadLevel("," + NavWorld::Agent("A", 5, 5)));
    auto& agent = world.AgentAt("/A");
    agent.SetDestination({5, 0, 25});
    world.Frames(20);
    // The agent must be moving before the warp, or the zero velocity checked at the end would
    // prove nothing.
    ASSERT_GT(glm::length(agent.velocity()), 1.0f);
    // The target lies on the other side of the wall, so walking could not bring it there within
    // the call.
    EXPECT_TRUE(agent.Warp({30, 0, 5}));
    EXPECT_FALSE(agent.hasPath());
    const Vector3 put = world.Find("/A")->transform().position();
    EXPECT_LT(glm::distance(Vector3(put.x, 0, put.z), Vector3(30, 0, 5)), 0.05f);
    EXPECT_LT(std::abs(put.y), 0.3f);  // on the mesh, which lies within a voxel of the ground
    // More frames show that the old destination no longer pulls the agent away from where it was
    // put.
    world.Frames(10);
    EXPECT_LT(glm::distance(world.Find("/A")->transform().position(), put), 1e-3f);
    EXPECT_EQ(agent.velocity(), Vector3(0.0f));
}

TEST(NavMeshAgentTest, MovedFromOutsideItPlansFromWhereItWasPut)
{
    NavWorld world;
    ASSERT_TRUE(world.LoadLevel("," + NavWorld::Agent("A", 5, 5, R"("updatePosition": false)")));
    auto& agent = world.AgentAt("/A");
    agent.SetDestination({5, 0, 25});
    world.Frames(30);
    // Without position updates the object stays; its agent walked on alone.
    EXPECT_EQ(world.Find("/A")->transform().position(), Vector3(5, 0, 5));
    EXPECT_GT(agent.nextPosition().z, 5.5f);
    world.Find("/A")->transform().setPosition({5, 0, 20});
    world.Frames(1);
    // From z = 20 to the target at z = 25 is 5 m. Had the plan gone on from the agent's own
    // earlier position, the distance would not match where the object was put.
    EXPECT_NEAR(agent.remainingDistance(), 5.0f, 0.3f);
}

// Builds the standard level once per test and keeps its mesh as bytes, which the tests then copy
// and alter. The world stays alive beside them as the reference for routes and polygon counts.
class NavBakedTest : public ::testing::Test {
protected:
    NavWorld world;
    std::vector<std::uint8_t> baked;

    void SetUp() override
    {
        ASSERT_TRUE(world.LoadLevel());
        ASSERT_NE(world.nav->navMesh(), nullptr);
        baked = world.nav->navMesh()->Write();
    }
    void WriteFile(const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(world.folder / "content" / "Nav.navmesh", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(NavBakedTest, ABakedMeshReadsBackTheSameRoutes)
{
    std::string error;
    auto mesh = engine::NavMesh::Read(baked, error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->polygonCount(), world.nav->navMesh()->polygonCount());
    // Writing the mesh that was read must give the same bytes, so nothing stored is lost or
    // reordered on the way.
    EXPECT_EQ(mesh->Write(), baked);

    WriteFile(baked);
    NavWorld again;
    // Each world has its own content folder. The file has to be there before the level loads, as
    // the surface looks for it then.
    std::filesystem::copy_file(world.folder / "content" / "Nav.navmesh", again.folder / "content" / "Nav.navmesh");
    ASSERT_TRUE(again.LoadLevel("", R"("bakedMesh": "Nav.navmesh")"));
    // Equal routes alone would not show that the file was used, since a mesh built from the same
    // level gives them too.
    EXPECT_EQ(again.Find("/Nav")->GetComponent<engine::NavMeshSurface>()->origin(), "baked");
    engine::NavMeshPath built, read;
    world.nav->CalculatePath({10, 0, 10}, {30, 0, 10}, -1, built);
    again.nav->CalculatePath({10, 0, 10}, {30, 0, 10}, -1, read);
    EXPECT_EQ(read.corners, built.corners);
}

TEST_F(NavBakedTest, AStaleOrBrokenFileIsReportedAndTheMeshBuiltInstead)
{
    std::vector<std::uint8_t> stale = baked;
    // Only the fingerprint changes, so the file is still well formed and is turned down for not
    // matching the level, not for being broken.
    stale[8] ^= 0xff;  // the source fingerprint
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* line;
    } cases[] = {
        {stale, "was baked from other geometry or settings"},
        {std::vector<std::uint8_t>(baked.begin(), baked.begin() + static_cast<long>(baked.size() / 2)), "is broken"},
        {{'n', 'o', 'p', 'e'}, "is broken (not a navigation mesh file)"},
    };
    for (const auto& c : cases) {
        NavWorld again;
        std::ofstream(again.folder / "content" / "Nav.navmesh", std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        // A bad file does not fail the load; the surface logs the reason and builds the mesh from
        // the level.
        ASSERT_TRUE(again.LoadLevel("", R"("bakedMesh": "Nav.navmesh")"));
        EXPECT_TRUE(LogHas(again, c.line)) << c.line;
        EXPECT_EQ(again.Find("/Nav")->GetComponent<engine::NavMeshSurface>()->origin(), "built");
    }
}

TEST_F(NavBakedTest, DamagedCountsAndSizesAreRefused)
{
    // The file header: magic and fingerprint (8 + 8), origin (12), tile width and height (4 + 4),
    // limits and tile count (12); then the first tile's size (4) and Detour's tile header.
    constexpr std::size_t kTileWidth = 8 + 8 + 12, kTile = 8 + 8 + 20 + 12 + 4;
    // Both counts are 4-byte fields in the tile header, at index 6 and 12, which puts them at
    // bytes 52 + 24 = 76 and 52 + 48 = 100.
    constexpr std::size_t kPolyCount = kTile + 6 * 4, kBvNodes = kTile + 12 * 4;
    for (const std::size_t at : {kPolyCount, kBvNodes, kTile}) {
        std::vector<std::uint8_t> bytes = baked;
        // Flipping this bit in the second byte of a little-endian count changes it by 16384, far
        // from what the tile's data holds. At kTile itself it spoils the number that marks a
        // Detour tile.
        bytes[at + 1] ^= 0x40;
        std::string error;
        EXPECT_EQ(engine::NavMesh::Read(bytes, error), nullptr) << at;
        EXPECT_FALSE(error.empty());
    }
    // Tiles a hair wide would make one query visit billions of grid places.
    std::vector<std::uint8_t> bytes = baked;
    const float hair = 1e-30f;
    // Copies the float in byte by byte, as the buffer is plain bytes. The tile height keeps its
    // good value, so the width alone has to be caught.
    std::memcpy(&bytes[kTileWidth], &hair, sizeof hair);
    std::string error;
    EXPECT_EQ(engine::NavMesh::Read(bytes, error), nullptr);
    EXPECT_EQ(error, "the tile grid's origin or tile size is out of range");
}

}  // namespace
