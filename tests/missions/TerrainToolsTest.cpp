/*
 * Checks two components that work on a terrain: a blast that swaps nearby trees for thrown debris,
 * and a spawner that drops an object on a random spot. Both groups of tests load a flat 200 m
 * terrain and then call the component directly, or press a button to set it off. The blast tests
 * compare the terrain's tree list before and after and count the spawned copies by tag. The
 * spawner tests draw many places and check bounds that hold for each draw, or loose counts where
 * chance is involved.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "missions/SpawnInArea.h"
#include "missions/TreeExplosion.h"
#include "tests/missions/MissionWorld.h"

namespace {

// A flat 200 m x 200 m terrain at the origin named "Terrain", templates for debris and the blast
// effect, and `objects` (JSON, each starting with a comma).
std::string TerrainScene(const std::string& trees, const std::string& objects)
{
    // The templates sit under an inactive parent, so the originals stay out of the tag counts and
    // the tests see only spawned copies.
    return R"({"objects": [
      {"name": "Terrain", "components": [{"type": "TerrainCollider", "fields": {"terrainData":
         {"resolution": 2, "size": [200, 200], "trees": )" +
           trees + R"(}}}]},
      {"name": "Templates", "active": false, "children": [
        {"name": "Debris", "tag": "Debris", "components": [{"type": "Rigidbody"},
           {"type": "BoxCollider", "fields": {"size": [0.5, 4, 0.5]}}]},
        {"name": "Blast", "tag": "Blast"}]})" +
           objects + "]}";
}

// A normalised tree place on the 200 m terrain for a world point (x, 0, z).
std::string TreeAt(float x, float z)
{
    // For example, x 131 becomes 0.655 and z 100 becomes 0.5.
    return "[" + std::to_string(x / 200.0f) + ", 0, " + std::to_string(z / 200.0f) + "]";
}

struct TerrainFixture : ::testing::Test {
    MissionWorld world;
    engine::Engine& e = world.engine;

    void LoadScene(const std::string& json)
    {
        ASSERT_TRUE(world.Load("Level", json)) << world.lastError;
        world.Frames(1);
    }
    // Returns the collider's own data by reference, so a test sees the trees change as soon as the
    // blast has run.
    engine::TerrainData& terrain() const { return world.Get<engine::TerrainCollider>("/Terrain").terrainData; }
    int tagged(const char* tag) const
    {
        std::vector<engine::GameObject*> found;
        e.FindGameObjectsWithTag(tag, found);
        return static_cast<int>(found.size());
    }
};

// --- Tree blast ---

const char* kBlaster = R"(, {"name": "Blaster", "transform": {"position": [100, 0, 100]},
    "components": [{"type": "TreeExplosion", "fields": {"DeadReplace": {"ref": "/Templates/Debris"},
                                                        "Explosion": {"ref": "/Templates/Blast"}}}]})";

TEST_F(TerrainFixture, TreesInsideTheRangeBecomeDebrisAndTheRestKeepTheirOrder)
{
    // Distances from the blaster: 31 (east), 29 (north), 10 (west), 30 (south), 50 (east).
    LoadScene(TerrainScene("[" + TreeAt(131, 100) + ", " + TreeAt(100, 129) + ", " + TreeAt(90, 100) + ", " +
                               TreeAt(100, 70) + ", " + TreeAt(150, 100) + "]",
                           kBlaster));
    // A copy, taken first because the blast edits the terrain's list.
    const std::vector<engine::TreeInstance> before = terrain().GetTreeInstances();
    world.Get<TreeExplosion>("/Blaster").Explode();

    // The tree at 29 m goes and the one at 30 m stays, so the range excludes its own edge. The
    // survivors at 30, 31 and 50 m must keep their original order.
    const std::vector<engine::TreeInstance> expected{before[0], before[3], before[4]};
    EXPECT_EQ(terrain().GetTreeInstances(), expected);
    EXPECT_EQ(tagged("Debris"), 2);
    EXPECT_EQ(tagged("Blast"), 1);
    EXPECT_NEAR(glm::distance(e.FindWithTag("Blast")->transform().position(), engine::Vector3(100, 0, 100)), 0.0f,
                1e-4f);

    std::vector<engine::GameObject*> debris;
    e.FindGameObjectsWithTag("Debris", debris);
    for (engine::GameObject* piece : debris)
        EXPECT_FLOAT_EQ(piece->GetComponent<engine::Rigidbody>()->maxAngularVelocity, 1.0f);
    // The piece that stood north of the blast is thrown further north.
    engine::GameObject* north = debris[0]->transform().position().z > 110.0f ? debris[0] : debris[1];
    // The removed trees stood at z 129 and z 100, so testing against 110 finds the northern piece
    // in whichever order the search returns them. No frame has run yet, so the piece still stands
    // exactly where its tree was.
    EXPECT_NEAR(north->transform().position().z, 129.0f, 1e-3f);
    // The throw shows up as velocity only once physics has stepped.
    world.Frames(3);
    EXPECT_GT(north->GetComponent<engine::Rigidbody>()->velocity().z, 0.0f);
}

TEST_F(TerrainFixture, FireOneSetsOffTheBlast)
{
    LoadScene(TerrainScene("[" + TreeAt(105, 100) + "]", kBlaster));
    // Idle frames come first, to show that the blast waits for the button and does not go off by
    // itself.
    world.Frames(5);
    EXPECT_EQ(terrain().treeInstanceCount(), 1);
    e.input.PressButton("Fire1");
    world.Frames(1);
    EXPECT_EQ(terrain().treeInstanceCount(), 0);
    EXPECT_EQ(tagged("Debris"), 1);
}

// The scene also leaves both templates unset, so the call has to report the missing terrain and
// end without needing them.
TEST_F(TerrainFixture, WithoutATerrainTheBlastTouchesNoTree)
{
    ASSERT_TRUE(world.Load("Level", R"({"objects": [{"name": "Blaster", "components": [{"type": "TreeExplosion"}]}]})"))
        << world.lastError;
    world.Get<TreeExplosion>("/Blaster").Explode();
    EXPECT_EQ(world.log->Count("/Blaster: TreeExplosion needs an active terrain"), 1);
}

// --- Random placement ---

struct SpawnFixture : TerrainFixture {
    // The terrain with a 2 m high rock slab over its western half (x 0..100), the spawner and a
    // rabbit to place. `spawner` holds extra spawner fields.
    void LoadSpawner(const std::string& spawner)
    {
        // The extra fields are pasted between the braces, so they need no leading comma. The
        // rabbit starts at -5 on each axis, off the terrain, so a successful placement is sure to
        // move it.
        LoadScene(TerrainScene("[]", R"(,
          {"name": "Rock", "transform": {"position": [50, 1, 100]},
           "components": [{"type": "BoxCollider", "fields": {"size": [100, 2, 200]}}]},
          {"name": "Spawner", "components": [{"type": "SpawnInArea", "fields": {)" +
                                         spawner + R"(}}]},
          {"name": "Rabbit", "transform": {"position": [-5, -5, -5]}})"));
    }
    // Grey rows of a picture file (PGM), top row first, under the test's content folder.
    void WritePicture(const std::string& name, int width, int height, const std::vector<unsigned char>& grey)
    {
        std::filesystem::create_directories(world.folder / "content" / "pictures");
        std::ofstream file(world.folder / "content" / "pictures" / name, std::ios::binary);
        // Binary PGM: a text header with size and highest grey value, then one byte per pixel, so
        // the vector must hold width x height values. Write the picture before LoadSpawner, as the
        // spawner has read its map by the time that returns.
        file << "P5\n" << width << " " << height << "\n255\n";
        file.write(reinterpret_cast<const char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
    }
    SpawnInArea& spawner() const { return world.Get<SpawnInArea>("/Spawner"); }
    engine::GameObject& rabbit() const { return *world.Find("/Rabbit"); }
    // Places the rabbit `count` times and returns where it landed each time.
    std::vector<engine::Vector3> Place(int count)
    {
        std::vector<engine::Vector3> places;
        for (int i = 0; i < count; ++i) {
            spawner().RandomPositionOnTerrain(rabbit());
            places.push_back(rabbit().transform().position());
        }
        return places;
    }
};

TEST_F(SpawnFixture, TerrainOnlyRejectsHitsOnRocks)
{
    // With no fields given, this relies on TerrainOnly being on by default. A draw over the rock
    // is thrown away and repeated, so all 200 places end up in the eastern half.
    LoadSpawner("");
    for (const engine::Vector3& at : Place(200)) {
        EXPECT_GE(at.x, 100.0f);
        EXPECT_NEAR(at.y, 1.0f, 1e-3f);  // ground 0 plus AboveGround
        EXPECT_TRUE(at.z >= 0.0f && at.z <= 200.0f);
    }
}

TEST_F(SpawnFixture, AnyHitCountsWithoutTerrainOnly)
{
    LoadSpawner(R"("TerrainOnly": false, "AboveGround": 0.5)");
    int onRock = 0;
    for (const engine::Vector3& at : Place(200)) {
        if (at.x < 100.0f) {
            ++onRock;
            // Top of the rock at 2 plus AboveGround of 0.5; on bare ground it is 0 plus 0.5.
            EXPECT_NEAR(at.y, 2.5f, 1e-3f);
        } else {
            EXPECT_NEAR(at.y, 0.5f, 1e-3f);
        }
    }
    // The rock covers half the terrain, so about 100 of 200 are expected. With even draws the
    // spread is about 7, so limits 50 away do not fail by chance.
    EXPECT_GT(onRock, 50);
    EXPECT_LT(onRock, 150);
}

TEST_F(SpawnFixture, TheSpawnMapKeepsPointsOffItsBlackPixels)
{
    // Two columns: black west, white east; with the rock out of the way (TerrainOnly off).
    WritePicture("east.pgm", 2, 1, {0, 255});
    LoadSpawner(R"("SpawnMap": "pictures/east.pgm", "TerrainOnly": false)");
    for (const engine::Vector3& at : Place(200))
        EXPECT_GE(at.x, 50.0f);  // column = round(x * 2 / 200): black only below 50 m
}

TEST_F(SpawnFixture, EachPlacementTurnsTheSpawnerByWholeDegrees)
{
    LoadSpawner("");
    const engine::Quaternion rabbitTurn = rabbit().transform().rotation();
    float last = 0.0f;
    int turns = 0;
    for (int i = 0; i < 20; ++i) {
        spawner().RandomPositionOnTerrain(rabbit());
        const engine::Vector3 euler = world.Find("/Spawner")->transform().eulerAngles();
        EXPECT_NEAR(euler.x, 0.0f, 1e-2f);
        EXPECT_NEAR(euler.z, 0.0f, 1e-2f);
        EXPECT_NEAR(euler.y, std::round(euler.y), 2e-2f);
        // Two draws in a row may give the same angle, so the test asks for more than 10 changes in
        // 20 placements rather than a change each time.
        turns += std::abs(euler.y - last) > 0.5f ? 1 : 0;
        last = euler.y;
    }
    EXPECT_GT(turns, 10);
    // The turn belongs to the spawner; the placed object gets a new position and keeps its
    // rotation.
    EXPECT_NEAR(engine::Quat::Angle(rabbit().transform().rotation(), rabbitTurn), 0.0f, 1e-3f);
}

struct HopelessCase {
    const char* name;
    std::vector<unsigned char> map;  // empty: no map
    const char* fields;
    friend void PrintTo(const HopelessCase& c, std::ostream* os) { *os << c.name; }
};

class Hopeless : public SpawnFixture, public ::testing::WithParamInterface<HopelessCase> {};

// A configuration that accepts no point gives up with one warning and moves nothing.
TEST_P(Hopeless, GivesUpWithOneWarning)
{
    const HopelessCase& c = GetParam();
    std::string fields = c.fields;
    if (!c.map.empty()) {
        WritePicture("map.pgm", 2, 2, c.map);
        // The separating comma is added only when other fields come first, otherwise the JSON
        // would not parse.
        fields += std::string(fields.empty() ? "" : ", ") + R"("SpawnMap": "pictures/map.pgm")";
    }
    LoadSpawner(fields);
    // Drops whatever loading wrote, so the single line expected below comes from the placement
    // call.
    world.log->Clear();
    spawner().RandomPositionOnTerrain(rabbit());
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(world.log->lines[0].text, "/Spawner: SpawnInArea found no place for \"Rabbit\" in 10000 draws");
    EXPECT_NEAR(glm::distance(rabbit().transform().position(), engine::Vector3(-5.0f)), 0.0f, 1e-5f);
    // The spawner turns on each successful placement, so an unchanged yaw shows that giving up
    // leaves it alone too.
    EXPECT_NEAR(world.Find("/Spawner")->transform().eulerAngles().y, 0.0f, 1e-3f);
}

// The second map is white in its western column, which lies over the rock. The map refuses the
// east and the default TerrainOnly refuses the rock, so nothing is left. In the third case the
// rays start under the ground and find nothing to hit.
INSTANTIATE_TEST_SUITE_P(Configurations, Hopeless,
                         ::testing::Values(HopelessCase{"BlackMap", {0, 0, 0, 0}, ""},
                                           HopelessCase{"WhiteOnlyOverTheRock", {255, 0, 255, 0}, ""},
                                           HopelessCase{"RaysStartBelowTheGround", {}, R"("Offset": -50)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnFixture, AMapThatCannotBeReadIsReportedOnceAndTheSpreadIsEven)
{
    std::filesystem::create_directories(world.folder / "content" / "pictures");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // scene loads.
    std::ofstream(world.folder / "content" / "pictures" / "broken.png") << "not a picture";
    LoadSpawner(R"("SpawnMap": "pictures/broken.png", "TerrainOnly": false)");
    int errors = 0;
    for (const auto& line : world.log->lines)
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    int west = 0;
    // Without a map, x below 50 is a quarter of the width, about 50 of 200 places. A map in force
    // would push this towards 0, so more than 20 is a wide enough margin.
    for (const engine::Vector3& at : Place(200))
        west += at.x < 50.0f ? 1 : 0;
    EXPECT_GT(west, 20);  // a quarter of the terrain: the map is not in the way
}

}  // namespace
