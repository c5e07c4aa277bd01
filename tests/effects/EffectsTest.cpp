// The post effects' state as the renderer reads it (grading values, blur bursts and their fade,
// the copies each mode asks for), the terrain detail table by quality level, the spinner, and the
// level-building tools.
#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/ColorGrading.h"
#include "effects/EffectsComponents.h"
#include "effects/GenerateColliders.h"
#include "effects/ParameterRiseEvent.h"
#include "effects/RadialBlur.h"
#include "effects/RotateGameObject.h"
#include "effects/SkinMeshToMesh.h"
#include "effects/TerrainQualitySettings.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/ImageCopies.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

// Frames of 1/32 s: the blur's fade of 2 per second is then exactly 1/16 a frame.
constexpr double kFrame = 1.0 / 32.0;

// A test world that knows the effects components and has physics. Tests that need animation or
// quality levels add those systems themselves before loading.
class EffectsWorld : public TestWorld {
public:
    // Registration comes before any Load, because scenes name these components by type.
    EffectsWorld()
    {
        EffectsComponents::Register(engine.registry);
        engine.AddSystem<engine::PhysicsWorld>();
    }

    // Fetches the component a test is about to use. The object and the component must both exist,
    // since the result is a reference.
    template <class T>
    T& On(const std::string& path)
    {
        // A missing component is reported with EXPECT because the ASSERT macros return without a
        // value and so cannot be used in a function that returns one.
        T* component = Find(path)->GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
};

// A blur and a grading, each with its material, in the mode `urp`.
std::string EffectsScene(bool urp)
{
    // The flag is spliced into the JSON as a bare true or false, without quotes, so that it is
    // read as a boolean. Both effects get the same mode.
    const std::string mode = urp ? "true" : "false";
    return R"({"objects": [
      {"name": "BlurMaterial", "components": [{"type": "ScreenMaterial", "fields": {"shader": "RadialBlur"}}]},
      {"name": "LutMaterial", "components": [{"type": "ScreenMaterial", "fields": {"shader": "ColorGrading"}}]},
      {"name": "Effects", "components": [
        {"type": "RadialBlur", "fields": {"URP": )" + mode + R"(, "blurMaterial": {"ref": "/BlurMaterial", "component": "ScreenMaterial"}}},
        {"type": "ColorGrading", "fields": {"URP": )" + mode + R"(, "LUT": "Warm.png", "Contribution": 0.75,
          "LutMaterial": {"ref": "/LutMaterial", "component": "ScreenMaterial"}}}]}
    ]})";
}

// --- radial blur ---

TEST(RadialBlurTest, FreshComponentHasTheDefaults)
{
    // Built without an engine or a scene, so these are the values of the class itself, before any
    // loaded field changes them.
    const RadialBlur blur;
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.1f);
    EXPECT_FLOAT_EQ(blur.samples, 6.0f);
    EXPECT_EQ(blur.amountString, "_EffectAmount");
    EXPECT_EQ(blur.samplesString, "_Samples");
    EXPECT_FALSE(blur.URP);
}

TEST(RadialBlurTest, BurstFadesToNothingInAQuarterSecondAndTheMaterialFollows)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", EffectsScene(true))) << world.lastError;
    auto& blur = world.On<RadialBlur>("/Effects");
    auto& material = world.On<engine::ScreenMaterial>("/BlurMaterial");
    world.Frames(4, kFrame);  // the initial 0.1 is gone well before this
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.0f);

    blur.Blur();
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.5f);
    world.Frames(1, kFrame);
    // The material holds the value after this frame's fade, 0.4375 and not 0.5, so the component
    // fades first and writes second.
    EXPECT_FLOAT_EQ(material.GetFloat("_EffectAmount"), 0.5f - 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Samples"), 6.0f);
    world.Frames(6, kFrame);
    EXPECT_GT(blur.blurAMount, 0.0f) << "still blurred after 7/32 s";
    world.Frames(1, kFrame);
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.0f) << "gone after 0.25 s";
    // Two more frames would take an unclamped value down to -0.125, so this checks the floor at
    // zero.
    world.Frames(2, kFrame);
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.0f) << "never below nothing";
    EXPECT_FLOAT_EQ(material.GetFloat("_EffectAmount"), 0.0f);
}

// A second burst sets the strength back to 0.5 and does not add to what is left. After three
// frames 0.3125 remains, so adding would give 0.8125 and the fade would last longer than eight
// frames.
TEST(RadialBlurTest, SecondBurstRestartsTheFade)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", EffectsScene(true))) << world.lastError;
    auto& blur = world.On<RadialBlur>("/Effects");
    blur.Blur();
    world.Frames(3, kFrame);  // about 0.1 s later
    blur.Blur();
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.5f);
    // Seven frames leave 0.0625 and the eighth reaches zero, the same count as for a first burst.
    world.Frames(7, kFrame);
    EXPECT_GT(blur.blurAMount, 0.0f);
    world.Frames(1, kFrame);
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.0f) << "0.25 s after the second burst";
}

// The property names are read when the values are written, so names changed after loading take
// effect on the next frame.
TEST(RadialBlurTest, WritesUnderTheConfiguredPropertyNames)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", EffectsScene(true))) << world.lastError;
    auto& blur = world.On<RadialBlur>("/Effects");
    blur.amountString = "_Strength";
    blur.samplesString = "_Taps";
    blur.samples = 9.0f;
    blur.Blur();
    world.Frames(1, kFrame);
    const auto& material = world.On<engine::ScreenMaterial>("/BlurMaterial");
    // The -1 passed along with the name cannot be confused with the strengths and sample counts
    // expected here.
    EXPECT_FLOAT_EQ(material.floats.Get("_Strength", -1.0f), 0.5f - 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(material.floats.Get("_Taps", -1.0f), 9.0f);
}

// Without the pipeline flag the effects work per copied image, not per frame.
TEST(ImageEffectModeTest, CopiesThroughTheMaterialsOnlyWhenAskedForAnImage)
{
    // The scene is loaded with URP false, so the per-frame update must leave both the strength and
    // the material alone.
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", EffectsScene(false))) << world.lastError;
    auto& blur = world.On<RadialBlur>("/Effects");
    auto& grading = world.On<ColorGrading>("/Effects");
    const auto& lut = world.On<engine::ScreenMaterial>("/LutMaterial");
    blur.Blur();
    world.Frames(3, kFrame);
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.5f) << "frames alone do not fade it";
    EXPECT_EQ(lut.GetTexture("_LUT"), "") << "frames alone do not grade";

    // The test calls OnRenderImage itself, in place of a camera. Each call fades by one frame's
    // step, 2 per second times 1/32 s, and asks for a copy through its material.
    engine::ImageCopies copies;
    blur.OnRenderImage(copies);
    grading.OnRenderImage(copies);
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.5f - 1.0f / 16.0f);
    // Passes are kept in call order, so the blur comes before the grading. They are compared by
    // address, which shows that the scene's own materials are used and not copies of them.
    ASSERT_EQ(copies.passes().size(), 2u);
    EXPECT_EQ(copies.passes()[0], &world.On<engine::ScreenMaterial>("/BlurMaterial"));
    EXPECT_EQ(copies.passes()[1], &lut);
    EXPECT_EQ(lut.GetTexture("_LUT"), "Warm.png");
    EXPECT_FLOAT_EQ(lut.GetFloat("_Contribution"), 0.75f);

    // Without materials nothing is copied; the blur still fades.
    blur.blurMaterial = nullptr;
    // Both references are now null. The list is then cleared, as the two passes from the first
    // round would otherwise still be in it and hide the result.
    grading.LutMaterial = nullptr;
    copies.Clear();
    blur.OnRenderImage(copies);
    grading.OnRenderImage(copies);
    EXPECT_TRUE(copies.passes().empty());
    // Two image calls have faded the burst by now, 0.5 - 2/16 = 0.375, although the second had no
    // material to write to.
    EXPECT_FLOAT_EQ(blur.blurAMount, 0.5f - 2.0f / 16.0f);
}

// With URP true the same two calls must add no passes, since in this mode the effects hand over
// their values through the materials each frame.
TEST(ImageEffectModeTest, PipelineModeLeavesTheImageCopiesToThePipeline)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", EffectsScene(true))) << world.lastError;
    world.Frames(1, kFrame);
    engine::ImageCopies copies;
    world.On<RadialBlur>("/Effects").OnRenderImage(copies);
    world.On<ColorGrading>("/Effects").OnRenderImage(copies);
    EXPECT_TRUE(copies.passes().empty());
}

// --- the boost burst ---

TEST(ParameterRiseEventTest, BurstsOncePerRisePastTheThreshold)
{
    EffectsWorld world;
    // The animation system is added, and the controller file written, before the load because the
    // scene's Animator refers to Flyer.
    world.engine.AddSystem<engine::AnimationSystem>();
    std::filesystem::create_directories(world.folder / "content" / "animators");
    std::ofstream(world.folder / "content" / "animators" / "Flyer.controller.json")
        << R"({"parameters": {"FlyForward": "float"}, "states": [{"name": "Fly"}]})";
    ASSERT_TRUE(world.Load("Fx", R"({"objects": [
      {"name": "Bird", "components": [{"type": "Animator", "fields": {"controller": "Flyer"}}]},
      {"name": "BlurMaterial", "components": [{"type": "ScreenMaterial", "fields": {"shader": "RadialBlur"}}]},
      {"name": "Boost", "components": [
        {"type": "RadialBlur", "fields": {"URP": true, "blurAMount": 0}},
        {"type": "ParameterRiseEvent", "fields": {"Animator": {"ref": "/Bird", "component": "Animator"},
          "OnRise": [{"target": "/Boost", "component": "RadialBlur", "call": "Blur"}]}}]}]})"))
        << world.lastError;
    // OnRise reaches Blur by object path, component name and operation name, so the test needs no
    // callback of its own.
    auto& bird = world.On<engine::Animator>("/Bird");
    auto& blur = world.On<RadialBlur>("/Boost");
    const struct {
        float forward;
        bool bursts;
    } steps[] = {{0.3f, false}, {0.7f, true}, {0.9f, false}, {0.2f, false}, {0.6f, true}};
    // In order: 0.3 is too low, 0.7 crosses and bursts, 0.9 is still above and stays quiet, 0.2
    // drops back and re-arms, and 0.6 bursts again. The order matters, as each result depends on
    // the value before it.
    for (const auto& step : steps) {
        // Clearing the strength first means that a positive value afterwards can only come from a
        // burst in this step. One frame of fading still leaves 0.4375, so a burst cannot be
        // missed.
        blur.blurAMount = 0.0f;
        bird.SetFloat("FlyForward", step.forward);
        world.Frames(1, kFrame);
        EXPECT_EQ(blur.blurAMount > 0.0f, step.bursts) << "FlyForward " << step.forward;
    }
}

// --- colour grading ---

TEST(ColorGradingTest, PipelineModeWritesTheTableEveryFrame)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", EffectsScene(true))) << world.lastError;
    auto& grading = world.On<ColorGrading>("/Effects");
    const auto& material = world.On<engine::ScreenMaterial>("/LutMaterial");
    world.Frames(1, kFrame);
    EXPECT_EQ(material.GetTexture("_LUT"), "Warm.png");
    EXPECT_FLOAT_EQ(material.GetFloat("_Contribution"), 0.75f);
    grading.Contribution = 0.25f;
    grading.LUT = "Cool.png";
    world.Frames(1, kFrame);
    EXPECT_EQ(material.GetTexture("_LUT"), "Cool.png");
    EXPECT_FLOAT_EQ(material.GetFloat("_Contribution"), 0.25f);
    // The instance is looked up through the engine, so each test world finds its own grading
    // component.
    EXPECT_EQ(ColorGrading::Instance(world.engine), &grading);
}

// Covers both a direct call and the per-frame path with the material reference cleared.
TEST(ColorGradingTest, SetValuiesWithoutAMaterialDoesNothing)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", EffectsScene(true))) << world.lastError;
    auto& grading = world.On<ColorGrading>("/Effects");
    // No frame has run yet, so nothing has been written to the material before the reference is
    // dropped.
    grading.LutMaterial = nullptr;
    grading.SetValuies();
    world.Frames(2, kFrame);
    EXPECT_EQ(world.On<engine::ScreenMaterial>("/LutMaterial").GetTexture("_LUT"), "");
}

// --- terrain detail by quality level ---

struct QualityCase {
    // Passed to SetQualityLevel as it is, and may lie outside the table's rows.
    int level;
    float treeDistance;
    float detailObjectDistance;
    float pixelError;
    int maximumLod;
    float basemapDistance;
};

// Runs one test body over a list of quality levels, each with the terrain values expected for it.
class TerrainQualityTest : public ::testing::TestWithParam<QualityCase> {};

// The level is chosen before the scene loads because the component reads it when it starts. One
// frame is then enough for the start to happen and the terrain to be changed.
TEST_P(TerrainQualityTest, AppliesTheRowOfTheLevelWhenItStarts)
{
    const QualityCase& c = GetParam();
    EffectsWorld world;
    world.engine.AddSystem<engine::QualitySettings>().SetQualityLevel(c.level);
    ASSERT_TRUE(world.Load("Fx", R"({"objects": [
      {"name": "Terrain", "components": [{"type": "TerrainCollider"}]},
      {"name": "Quality", "components": [{"type": "TerrainQualitySettings"}]}]})"))
        << world.lastError;
    world.Frames(1);
    const engine::TerrainDetail& detail = world.On<engine::TerrainCollider>("/Terrain").terrainData.detail;
    EXPECT_FLOAT_EQ(detail.treeDistance, c.treeDistance);
    EXPECT_FLOAT_EQ(detail.detailObjectDistance, c.detailObjectDistance);
    EXPECT_FLOAT_EQ(detail.heightmapPixelError, c.pixelError);
    EXPECT_EQ(detail.heightmapMaximumLOD, c.maximumLod);
    EXPECT_FLOAT_EQ(detail.basemapDistance, c.basemapDistance);
    // The message is expected exactly once for levels outside the table too, so it reports the
    // attempt and not a change of values.
    EXPECT_EQ(world.log->Count("updating terrain quality"), 1);
}

// A default-built record. The test scene gives its terrain no detail fields, so these are the
// values it keeps when no row applies.
const engine::TerrainDetail kAuthored{};

// Covers the first, a middle and the last row, then one level just past each end of the table.
// Rows 1, 3 and 4 are checked by the next test.
INSTANTIATE_TEST_SUITE_P(Levels, TerrainQualityTest,
                         ::testing::Values(QualityCase{0, 250, 30, 20, 1, 100}, QualityCase{2, 650, 60, 8, 0, 500},
                                           QualityCase{5, 2000, 200, 5, 0, 1000},
                                           // outside the table: left as authored
                                           QualityCase{6, kAuthored.treeDistance, kAuthored.detailObjectDistance,
                                                       kAuthored.heightmapPixelError, kAuthored.heightmapMaximumLOD,
                                                       kAuthored.basemapDistance},
                                           QualityCase{-1, kAuthored.treeDistance, kAuthored.detailObjectDistance,
                                                       kAuthored.heightmapPixelError, kAuthored.heightmapMaximumLOD,
                                                       kAuthored.basemapDistance}));

// Compares whole records, so it also checks the columns that QualityCase does not carry.
TEST(TerrainQualityRowsTest, MiddleRowsCarryEveryColumn)
{
    const auto row = TerrainQualitySettings::RowFor(3);
    ASSERT_TRUE(row.has_value());
    // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
    // its commas into separate macro arguments.
    EXPECT_EQ(*row, (engine::TerrainDetail{800, 100, 40, 30, 75, 5, 0, 800}));
    EXPECT_EQ(*TerrainQualitySettings::RowFor(1), (engine::TerrainDetail{500, 50, 10, 10, 40, 10, 1, 250}));
    EXPECT_EQ(*TerrainQualitySettings::RowFor(4), (engine::TerrainDetail{1000, 150, 50, 50, 100, 5, 0, 1000}));
}

// --- the spinner ---

struct SpinCase {
    const char* name;
    // Selects the mode, and with it the unit in which the x speed is read.
    bool local;
    engine::Vector3 speeds;  // x in radians per second when local, else degrees per second
    engine::Vector3 startEuler;
    // Compared as a rotation, so either sign of the quaternion will do.
    engine::Quaternion expected;  // after one second of physics steps
};

class RotateGameObjectTest : public ::testing::TestWithParam<SpinCase> {};

// Builds the object directly, without scene text, turns it to its start pose and lets the spinner
// run for one second, so the speeds equal the total turn.
TEST_P(RotateGameObjectTest, TurnsAtItsSpeedEveryPhysicsStep)
{
    const SpinCase& c = GetParam();
    EffectsWorld world;
    engine::GameObject& object = world.engine.CreateGameObject("Spinner", &world.engine.CreateScene("Spin"));
    object.transform().setEulerAngles(c.startEuler);
    auto& spinner = object.AddComponent<RotateGameObject>();
    spinner.local = c.local;
    spinner.rot_speed_x = c.speeds.x;
    spinner.rot_speed_y = c.speeds.y;
    spinner.rot_speed_z = c.speeds.z;
    // 50 steps of 0.02 s make 1 s, so a speed of 90 degrees per second ends at 90 degrees.
    world.Frames(50, 0.02);  // fifty physics steps of 0.02 s
    // A quaternion and its negative are the same rotation, hence the absolute value. A result of 1
    // means equal poses, and the tolerance of 1e-4 allows a difference of about 1.6 degrees.
    const float alignment = std::abs(glm::dot(object.transform().rotation(), c.expected));
    EXPECT_NEAR(alignment, 1.0f, 1e-4f) << c.name;
}

// Half of pi radians, or 90 degrees, for the case whose x speed is in radians per second.
const float kQuarterTurn = glm::half_pi<float>();

// The second case tells the two modes apart. The roll stands on the left of the product, so it
// turns about the world's z axis after the yaw; a roll about the object's own axis would put the
// factors the other way round.
INSTANTIATE_TEST_SUITE_P(
    Modes, RotateGameObjectTest,
    ::testing::Values(
        SpinCase{"world yaw", false, {0, 90, 0}, {0, 0, 0}, engine::Quat::Euler(0, 90, 0)},
        SpinCase{"world roll of a yawed object", false, {0, 0, 45}, {0, 90, 0},
                 engine::Quat::Euler(0, 0, 45) * engine::Quat::Euler(0, 90, 0)},
        // Upright, its up is its own y: a spin about its vertical axis, x speed in radians.
        SpinCase{"local spin upright", true, {kQuarterTurn, 0, 0}, {0, 0, 0}, engine::Quat::Euler(0, 90, 0)}));

// --- level-building tools ---

constexpr const char* kColliderScene = R"({"objects": [
  {"name": "Props", "components": [{"type": "MeshRenderer", "fields": {"mesh": "box"}}, {"type": "GenerateColliders"}],
   "children": [
     {"name": "Rock", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]},
     {"name": "Fenced", "components": [{"type": "MeshRenderer"}, {"type": "BoxCollider"}]},
     {"name": "Broken", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Missing.gltf"}}]},
     {"name": "Empty"}]}]})";

// Each object in the scene is one case: Props and Rock have loadable meshes, Fenced already has a
// collider, Broken names a mesh that cannot be loaded, and Empty has no renderer.
TEST(GenerateCollidersTest, AddsMeshCollidersWhereThereAreNoneAndRemovesItself)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", kColliderScene)) << world.lastError;
    world.On<GenerateColliders>("/Props").GanerateColliders();
    // The tool is gone as soon as the call returns, with no frame in between, so a reference to it
    // must not be kept past the call.
    EXPECT_EQ(world.Find("/Props")->GetComponent<GenerateColliders>(), nullptr);
    const auto* rock = world.Find("/Props/Rock")->GetComponent<engine::MeshCollider>();
    ASSERT_NE(rock, nullptr);
    EXPECT_FALSE(rock->vertices.empty());
    // Indices come in threes, one group per triangle, so a remainder would mean an incomplete
    // triangle.
    EXPECT_EQ(rock->indices.size() % 3, 0u);
    EXPECT_NE(world.Find("/Props")->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(world.Find("/Props/Fenced")->GetComponent<engine::MeshCollider>(), nullptr) << "already had one";
    EXPECT_EQ(world.Find("/Props/Broken")->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(world.Find("/Props/Empty")->GetComponent<engine::Collider>(), nullptr);
    // The texts are gathered first so that whole lines can be counted. Exactly one match per
    // object shows that none was handled twice.
    std::vector<std::string> lines;
    for (const auto& line : world.log->lines)
        lines.push_back(line.text);
    const std::vector<std::string> added{"Add MeshCollider To Object Named Props", "Add MeshCollider To Object Named Rock"};
    for (const std::string& line : added)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                // Searching backwards from position 0 can match only at the start,
                                // so this is a prefix test. The reason that follows the mesh name
                                // is left open.
                                return line.rfind("GenerateColliders: Broken: mesh \"Missing.gltf\": ", 0) == 0;
                            }),
              1);
    world.Frames(2);  // the new colliders join the physics world without trouble
}

// Starts from the scene's own BoxCollider, on a child, and shows that the removal reaches below
// the object that holds the tool.
TEST(GenerateCollidersTest, RemoveCollidersStripsTheWholeHierarchy)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", kColliderScene)) << world.lastError;
    // One frame runs first so that the collider is removed from a world already in motion; the
    // frames at the end check that the world carries on without it.
    world.Frames(1);
    world.On<GenerateColliders>("/Props").RemoveColliders();
    EXPECT_EQ(world.Find("/Props")->GetComponent<GenerateColliders>(), nullptr);
    EXPECT_EQ(world.Find("/Props/Fenced")->GetComponent<engine::Collider>(), nullptr);
    EXPECT_NE(world.Find("/Props/Fenced")->GetComponent<engine::MeshRenderer>(), nullptr) << "only colliders go";
    world.Frames(2);
}

// The baked object takes its look and size from the source mesh but its place and rotation from
// the tool's own object.
TEST(SkinMeshToMeshTest, BakesThePoseIntoANewStaticObjectAndRemovesItself)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", R"({"objects": [
      {"name": "Bird", "transform": {"scale": [2, 2, 2]}, "children": [
        {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"mesh": "capsule", "color": [0.5, 0.4, 0.3], "texture": "Feathers.png"}}]}]},
      {"name": "Baker", "transform": {"position": [3, 1, -2], "rotation": [0, 45, 0]},
       "components": [{"type": "SkinMeshToMesh", "fields": {"skinmesh": {"ref": "/Bird/Body", "component": "MeshRenderer"}}}]}]})"))
        << world.lastError;
    world.On<SkinMeshToMesh>("/Baker").Convert();
    EXPECT_EQ(world.Find("/Baker")->GetComponent<SkinMeshToMesh>(), nullptr);
    // The new object is found at the root straight after the call, without a frame in between.
    engine::GameObject* baked = world.Find("/SkinMeshToMesh");
    ASSERT_NE(baked, nullptr);
    const auto* renderer = baked->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, "capsule");
    EXPECT_EQ(renderer->texture, "Feathers.png");
    EXPECT_FLOAT_EQ(renderer->color.g, 0.4f);
    const engine::Transform& placed = baked->transform();
    EXPECT_NEAR(glm::length(placed.position() - engine::Vector3(3, 1, -2)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(placed.rotation(), engine::Quat::Euler(0, 45, 0))), 1.0f, 1e-5f);
    // The 2 comes from Bird, the parent of the mesh; Body and Baker have no scale of their own.
    // The source's whole inherited scale must therefore be carried over.
    EXPECT_NEAR(placed.lossyScale().x, 2.0f, 1e-5f) << "the pose's size";
}

// With no source mesh set, the call logs a message and creates no object, but still removes the
// component.
TEST(SkinMeshToMeshTest, NothingToBakeIsReportedAndTheToolStillGoes)
{
    EffectsWorld world;
    ASSERT_TRUE(world.Load("Fx", R"({"objects": [{"name": "Baker", "components": [{"type": "SkinMeshToMesh"}]}]})"))
        << world.lastError;
    world.On<SkinMeshToMesh>("/Baker").Convert();
    EXPECT_EQ(world.Find("/Baker")->GetComponent<SkinMeshToMesh>(), nullptr);
    EXPECT_EQ(world.Find("/SkinMeshToMesh"), nullptr);
    EXPECT_TRUE(world.log->Contains("SkinMeshToMesh: Baker: no skinned mesh to bake"));
}

}  // namespace
