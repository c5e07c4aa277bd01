#include <gtest/gtest.h>

#include <string>

#include "effects/EffectsComponents.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "tests/support/TestWorld.h"

namespace {

// The game's own landscape: its surface must read the checked-in baked mesh (a stale one costs a
// second of building at every level load), and the places the levels send animals and the guidance
// path must be joined by complete routes. (Here beside the game, since the scene carries the
// effects' components besides the engine's.)
TEST(EnvironmentNavTest, TheBakedMeshFitsTheSceneAndJoinsTheLevelPlaces)
{
    TestWorld world;
    EffectsComponents::Register(world.engine.registry);
    auto& nav = world.engine.AddSystem<engine::NavigationSystem>();
    world.engine.contentRoot = QM_CONTENT;
    std::string error;
    ASSERT_TRUE(world.engine.scenes.LoadSceneNow("Environment", engine::LoadSceneMode::Single, error)) << error;
    const auto* surface = world.engine.FindObjectOfType<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->origin(), "baked")
        << "content/navmesh/Environment.navmesh no longer fits the Environment scene: run "
           "build/tools/navbake/navbake Environment and commit the file";

    const struct {
        const char* what;
        engine::Vector3 from, to;
    } routes[] = {
        {"level 0 start to the rabbit's meadow", {439.0f, 22.2f, 418.0f}, {442.0f, 22.0f, 443.0f}},
        {"the meadow to the rabbit's flee point", {442.0f, 22.0f, 443.0f}, {432.0f, 22.6f, 466.0f}},
    };
    for (const auto& route : routes) {
        engine::NavMeshPath path;
        EXPECT_TRUE(nav.CalculatePath(route.from, route.to, engine::NavigationSystem::kAllAreas, path)) << route.what;
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete) << route.what;
    }
}

}  // namespace
