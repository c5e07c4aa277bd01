// Scene files that ask for what the game cannot hold: numbers past float range, counts that would
// allocate absurd memory, nesting past the loader's depth, siblings a path cannot tell apart. Each
// fails the load with one line naming where, and nothing of the scene is loaded.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

namespace {

// {"name": "L1", "children": [{"name": "L2", ... }]}: `depth` levels in one chain.
std::string Chain(int depth)
{
    std::string text;
    // One loop opens the levels and the next closes them, so a very deep chain needs no recursion
    // here. The innermost object still has an empty children list: Chain(2) gives L1 holding L2
    // holding nothing.
    for (int i = 1; i <= depth; ++i)
        text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 1; i <= depth; ++i)
        text += "]}";
    return R"({"objects": [)" + text + "]}";
}

std::string Components(const std::string& components)
{
    // `components` is a bare comma-separated list without brackets. The object is named A, which
    // is why the expected errors start with "/A: ".
    return R"({"objects": [{"name": "A", "components": [)" + components + "]}]}";
}

struct BadScene {
    const char* what;
    std::string json;
    std::string error;  // the whole error, after "<folder>/Bad.scene.json: "
};

void PrintTo(const BadScene& scene, std::ostream* out)
{
    *out << scene.what;
}

class SceneFileLimits : public ::testing::TestWithParam<BadScene> {};

}  // namespace

TEST_P(SceneFileLimits, FailTheLoadWithOneLineNamingWhere)
{
    const BadScene& bad = GetParam();
    TestWorld world;
    world.engine.registry.Add<Probe>("Probe");
    EXPECT_FALSE(world.Load("Bad", bad.json));
    const std::string prefix = "Bad.scene.json: ";
    // The text before the file name holds a folder that differs from run to run. The search skips
    // it, and everything after the prefix is compared in full, so added or missing words fail the
    // test.
    const std::size_t at = world.lastError.find(prefix);
    ASSERT_NE(at, std::string::npos) << world.lastError;
    EXPECT_EQ(world.lastError.substr(at + prefix.size()), bad.error);
    EXPECT_EQ(world.lastError.find('\n'), std::string::npos);
    EXPECT_TRUE(world.engine.loadedScenes().empty());
}

// A float ends near 3.4e38, so 1e39 is a valid JSON number that does not fit one. Index numbers in
// the errors count from 0, and in the first duplicate case the pair is 0 and 2 because B stands
// between the two.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneFileLimits,
    ::testing::Values(
        BadScene{"position past float range", R"({"objects": [{"name": "A", "transform": {"position": [0, 1e39, 0]}}]})",
                 "/A: Transform: position: number out of range at index 1: 1e+39"},
        BadScene{"rotation past float range", R"({"objects": [{"name": "A", "transform": {"rotation": [-1e39, 0, 0]}}]})",
                 "/A: Transform: rotation: number out of range at index 0: -1e+39"},
        BadScene{"scale past float range", R"({"objects": [{"name": "A", "transform": {"scale": [1, 1, 1e300]}}]})",
                 "/A: Transform: scale: number out of range at index 2: 1e+300"},
        BadScene{"vector field past float range", Components(R"({"type": "BoxCollider", "fields": {"center": [1e39, 0, 0]}})"),
                 "/A: BoxCollider: center: number out of range at index 0: 1e+39"},
        BadScene{"float event argument past float range",
                 Components(R"({"type": "Slider"}, {"type": "Button", "fields": {"onClick": [{"target": "/A", "call": "SetValue", "arg": 1e39}]}})"),
                 "/A: Button: onClick: number out of range: 1e+39"},
        BadScene{"particle ring past its bound", Components(R"({"type": "ParticleSystem", "fields": {"maxParticles": 2147483647}})"),
                 "/A: ParticleSystem: maxParticles: out of range 0 to 100000: 2147483647"},
        BadScene{"negative particle ring", Components(R"({"type": "ParticleSystem", "fields": {"maxParticles": -1}})"),
                 "/A: ParticleSystem: maxParticles: out of range 0 to 100000: -1"},
        BadScene{"two roots of one name", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})",
                 "/A: objects 0 and 2 of the roots are both named \"A\""},
        BadScene{"two children of one name",
                 R"({"objects": [{"name": "A", "children": [{"name": "Foot"}, {"name": "Foot"}]}]})",
                 "/A/Foot: objects 0 and 1 of the children of /A are both named \"Foot\""},
        BadScene{"nesting one past the bound", Chain(engine::SceneLoader::kMaxDepth + 1),
                 [] {
                     // The path ends at the last level allowed, whose children list holds the
                     // object that is one too deep. It is built from kMaxDepth while the message
                     // spells out 1000, so the two have to agree.
                     std::string path;
                     for (int i = 1; i <= engine::SceneLoader::kMaxDepth; ++i)
                         path += "/L" + std::to_string(i);
                     return path + ": children: nested deeper than 1000 levels";
                 }()},
        BadScene{"nesting a hundred thousand deep", Chain(100000),
                 [] {
                     // The same path as for one level too many: loading has to stop at the bound
                     // however much deeper the text goes on.
                     std::string path;
                     for (int i = 1; i <= engine::SceneLoader::kMaxDepth; ++i)
                         path += "/L" + std::to_string(i);
                     return path + ": children: nested deeper than 1000 levels";
                 }()}),
    [](const ::testing::TestParamInfo<BadScene>& info) {
        std::string name;
        // Characters gtest does not accept in test names become underscores: "two roots of one
        // name" turns into two_roots_of_one_name.
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(SceneFileLimitsEdges, TheBoundsThemselvesLoad)
{
    TestWorld world;
    ASSERT_TRUE(world.Load("Deep", Chain(engine::SceneLoader::kMaxDepth))) << world.lastError;
    std::string deepest;
    for (int i = 1; i <= engine::SceneLoader::kMaxDepth; ++i)
        deepest += "/L" + std::to_string(i);
    // Reaching the last object by its full path shows that the chain was loaded to its end and not
    // cut short.
    EXPECT_NE(world.Find(deepest), nullptr);

    // The values sit at or just inside the limits: 100000 is the highest particle count accepted,
    // and 3.4e38 is slightly below the largest float, with either sign.
    ASSERT_TRUE(world.Load("Big", R"({"objects": [
      {"name": "A", "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 100000}}],
       "transform": {"position": [3.4e38, -3.4e38, 0]}},
      {"name": "B", "children": [{"name": "A"}]}]})"))
        << world.lastError;  // equal names under different parents are fine
    EXPECT_EQ(world.Find("/A")->GetComponent<engine::ParticleSystem>()->maxParticles, 100000);
    EXPECT_NE(world.Find("/B/A"), nullptr);
}

TEST(SceneFileReferences, ResolveAcrossManyRootsToTheNamedObject)
{
    // Roots whose names share prefixes, and references from every root into others' children.
    std::string objects;
    const int roots = 300;
    for (int i = 0; i < roots; ++i) {
        // Since 7 and 300 share no factor, each root is the target of exactly one other, and none
        // refers to itself. Root 0 points ahead to R3, while root 43 gives 304 % 300 and points
        // back to R4, so references run to objects both later and earlier in the file.
        const int target = (i * 7 + 3) % roots;
        // The comma goes before each root but the first, since JSON allows none after the last.
        objects += std::string(i ? "," : "") + R"({"name": "R)" + std::to_string(i) +
                   R"(", "children": [{"name": "C"}], "components": [{"type": "Probe", "fields": {"other": {"ref": "/R)" +
                   std::to_string(target) + R"(/C"}}}]})";
    }
    TestWorld world;
    world.engine.registry.Add<Probe>("Probe");
    ASSERT_TRUE(world.Load("Many", R"({"objects": [)" + objects + "]}")) << world.lastError;
    for (int i = 0; i < roots; ++i) {
        const std::string target = "/R" + std::to_string((i * 7 + 3) % roots) + "/C";
        // Compares the objects themselves, not their names, because every target is called C.
        // Taking R1 for R10 or R100 would still find a C, but a different one.
        EXPECT_EQ(world.Find("/R" + std::to_string(i))->GetComponent<Probe>()->other.get(), world.Find(target)) << i;
    }
}
