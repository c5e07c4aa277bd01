/*
 * Loads small scene files through a running engine and checks what stands afterwards: fields,
 * references, button events, error texts, asynchronous and additive loading, and copies of objects
 * and templates. The tests hand JSON to a TestWorld under a scene name and then look objects up by
 * path, such as /B/Child. The Probe component shows what reached an object, through its value, its
 * reference and its journal. Asynchronous operations are stepped by running frames, so the frame
 * counts between the assertions are part of what is expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

namespace {

// Probe has to be registered before a load, because a type name the registry does not know fails
// the whole file. Members are initialised in declaration order, so world stands above e, which
// binds to the engine inside it.
struct SceneFiles : ::testing::Test {
    TestWorld world;
    engine::Engine& e = world.engine;
    SceneFiles() { e.registry.Add<Probe>("Probe"); }
};

}  // namespace

TEST_F(SceneFiles, ObjectsFieldsReferencesAndEventsLoad)
{
    // The reference to /B/Child and the targets /B and /Label name objects that stand later in the
    // file, so a loader that resolved each path while creating its owner would fail here.
    ASSERT_TRUE(world.Load("Good", R"({"objects": [
      {"name": "A", "tag": "Player", "layer": 4,
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Probe", "fields": {"value": 7, "other": {"ref": "/B/Child"}}}]},
      {"name": "B", "active": false, "children": [{"name": "Child"}]},
      {"name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
         {"target": "/A", "call": "SetValue", "arg": 42},
         {"target": "/B", "call": "SetActive", "arg": true},
         {"target": "/Label", "component": "Text", "call": "SetText", "arg": "pressed"}]}}]},
      {"name": "Label", "components": [{"type": "Text"}]}
    ]})")) << world.lastError;
    engine::GameObject* a = world.Find("/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 4);
    // The angle goes in as Euler degrees and comes back out of a quaternion, so it is compared
    // with a tolerance.
    EXPECT_NEAR(a->transform().eulerAngles().y, 90.0f, 1e-3f);
    auto* probe = a->GetComponent<Probe>();
    EXPECT_EQ(probe->value, 7);
    // /B is inactive at this point, so this also needs Find and references to reach objects under
    // an inactive parent.
    EXPECT_EQ(probe->other.get(), world.Find("/B/Child"));
    EXPECT_FALSE(world.Find("/B")->activeSelf());

    // One press runs all three listed calls: the value goes from 7 to 42, B from inactive to
    // active, and the label gets its text. Only the third entry names a component; SetValue finds
    // its way to the Probe on /A without one.
    ASSERT_TRUE(world.Find("/Go")->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(probe->value, 42);
    EXPECT_TRUE(world.Find("/B")->activeSelf());
    EXPECT_EQ(world.Find("/Label")->GetComponent<engine::Text>()->text, "pressed");
}

TEST_F(SceneFiles, EveryFaultFailsTheWholeLoadWithOneErrorNamingWhere)
{
    struct Case {
        const char* what;
        const char* json;
        const char* expected;  // the error must contain this
    };
    // A message locates its fault by the nested names, then the component type and the field: B
    // inside A gives "/A/B: Probe: value". Layer 32 is the first number past the allowed range.
    const Case cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "A",, } ]})", "Bad.scene.json: bad JSON"},
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "Bad.scene.json: /A: Nope: unknown component type"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"valu": 1}}]}]})",
         "/A: Probe: valu: unknown field"},
        {"wrong value type",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"value": "7"}}]}]}]})",
         "/A/B: Probe: value: expected an integer, got string"},
        {"reference to no object",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": {"ref": "/Missing"}}}]}]})",
         "/A: Probe: other: reference to no object \"/Missing\""},
        {"unknown operation",
         R"({"objects": [{"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": "/A", "call": "Explode"}]}}]}]})",
         "/A: Button: onClick: unknown operation \"Explode\""},
        {"wrong argument",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [{"target": "/A", "call": "SetValue", "arg": "x"}]}}]}]})",
         "argument must be an integer"},
        {"unknown object key", R"({"objects": [{"name": "A", "compnents": []}]})", "/A: unknown object key \"compnents\""},
        {"bad layer", R"({"objects": [{"name": "A", "layer": 32}]})", "/A: layer: a layer is 0 to 31"},
        {"missing name", R"({"objects": [{"tag": "x"}]})", "every object needs a \"name\""},
        {"not a scene", R"([1, 2])", "a scene file is an object"},
    };
    for (const Case& c : cases) {
        // Every row gets its own world, so the scenes, error and log of one row cannot satisfy or
        // break the checks of the next.
        TestWorld local;
        local.engine.registry.Add<Probe>("Probe");
        EXPECT_FALSE(local.Load("Bad", c.json)) << c.what;
        EXPECT_NE(local.lastError.find(c.expected), std::string::npos) << c.what << ": " << local.lastError;
        // In the "wrong argument" row a valid Probe stands before the faulty Button, so a loader
        // that kept what it had already built would be caught here.
        EXPECT_TRUE(local.engine.loadedScenes().empty()) << c.what << ": half a scene was loaded";
        EXPECT_TRUE(local.log->lines.empty()) << c.what << ": something woke";
    }
}

TEST_F(SceneFiles, AMissingFileIsAnErrorNotACrash)
{
    std::string error;
    // This goes to the scene manager directly, because world.Load takes the JSON along with the
    // name and here there is to be no file.
    EXPECT_FALSE(e.scenes.LoadSceneNow("Nowhere", engine::LoadSceneMode::Single, error));
    EXPECT_NE(error.find("Nowhere.scene.json: cannot be opened"), std::string::npos);
}

TEST_F(SceneFiles, AsyncLoadsClimbToNinetyPercentAndWaitForActivation)
{
    world.WriteScene("Next", R"({"objects": [{"name": "N", "components": [{"type": "Probe"}]}]})");
    auto operation = e.scenes.LoadSceneAsync("Next");
    // The flag is cleared before the first frame runs; left set, the load could activate the scene
    // during the loop and pass 0.9.
    operation->allowSceneActivation = false;
    float last = 0.0f;
    for (int i = 0; i < 10; ++i) {
        world.Frames(1);
        // Progress may stand still from one frame to the next but must not fall, hence "greater or
        // equal".
        EXPECT_GE(operation->progress, last);
        last = operation->progress;
    }
    // 0.9 means loaded but held: after ten frames the object still cannot be found. Setting the
    // flag is not enough by itself either, as the next frame is what finishes the operation.
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    EXPECT_FALSE(operation->isDone);
    EXPECT_EQ(world.Find("/N"), nullptr);
    operation->allowSceneActivation = true;
    world.Frames(1);
    EXPECT_TRUE(operation->isDone);
    EXPECT_FLOAT_EQ(operation->progress, 1.0f);
    EXPECT_NE(world.Find("/N"), nullptr);
}

TEST_F(SceneFiles, AdditiveLoadsKeepTheOthersAndSingleLoadsReplaceThem)
{
    ASSERT_TRUE(world.Load("Main", R"({"objects": [{"name": "M"}]})"));
    world.WriteScene("Extra", R"({"objects": [{"name": "X"}]})");
    auto additive = e.scenes.LoadSceneAsync("Extra", engine::LoadSceneMode::Additive);
    world.Frames(3);
    ASSERT_TRUE(additive->isDone);
    EXPECT_EQ(e.loadedScenes().size(), 2u);
    EXPECT_NE(world.Find("/M"), nullptr);
    auto unload = e.scenes.UnloadSceneAsync("Extra");
    // A single frame is enough for the unload, while the loads in this test are given three.
    world.Frames(1);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(world.Find("/X"), nullptr);

    auto bad = e.scenes.LoadSceneAsync("Missing");
    world.Frames(3);
    // A failed operation still ends with isDone set, so code that waits on isDone has to ask
    // failed() before it relies on the scene.
    EXPECT_TRUE(bad->isDone);
    EXPECT_TRUE(bad->failed());
    EXPECT_NE(world.Find("/M"), nullptr);  // a failed load leaves the current scene alone
}

TEST_F(SceneFiles, InstantiateCopiesATemplateObjectWithItsInnerReferences)
{
    ASSERT_TRUE(world.Load("T", R"({"objects": [
      {"name": "Prefab", "active": false, "components": [{"type": "Probe", "fields": {"other": {"ref": "/Prefab/Part"}}}],
       "children": [{"name": "Part"}]},
      {"name": "Anchor", "transform": {"position": [5, 0, 0]}}]})"));
    engine::GameObject* original = world.Find("/Prefab");
    engine::GameObject* copy = e.Instantiate(*original, {1, 2, 3}, engine::Quat::identity);
    ASSERT_NE(copy, nullptr);
    // The original was loaded inactive, yet its copy is active, and the journal entry below shows
    // that a Probe has woken under the name Prefab.
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* probe = copy->GetComponent<Probe>();
    EXPECT_EQ(probe->other.get(), copy->FindChild("Part"));  // points into the copy, not the original
    EXPECT_TRUE(probe->journal->Has("Prefab.Awake"));
    EXPECT_FLOAT_EQ(copy->transform().position().y, 2.0f);

    world.WriteTemplate("Dust", R"({"name": "Dust", "components": [{"type": "Probe", "fields": {"value": 3}}]})");
    // The root of the template becomes a child of the transform passed in and keeps its plain
    // name, which gives /Anchor/Dust.
    engine::GameObject* dust = e.InstantiateTemplate("Dust", &world.Find("/Anchor")->transform());
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->path(), "/Anchor/Dust");
    EXPECT_EQ(dust->GetComponent<Probe>()->value, 3);

    engine::GameObject& made = e.CreateGameObject("Made");
    // An object made in code yields null here, unlike Prefab, which came from a scene file. The
    // log count after it covers the whole test, so a stray message from an earlier step would
    // break it too.
    EXPECT_EQ(e.Instantiate(made), nullptr);
    EXPECT_EQ(world.log->lines.size(), 1u);
}
