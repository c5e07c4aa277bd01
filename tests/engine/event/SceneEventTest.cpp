#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/event/SceneEvent.h"
#include "engine/ui/Button.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

TEST(SceneEvent, WiredCallsRunBeforeListenersAndGoneTargetsAreSkipped)
{
    TestWorld world;
    world.engine.registry.Add<Probe>("Probe");
    ASSERT_TRUE(world.Load("E", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe"}]},
      {"name": "B", "components": [{"type": "Probe"}]},
      {"name": "Go", "components": [{"type": "Button", "fields": {"onClick": [
         {"target": "/A", "call": "Poke"}, {"target": "/B", "call": "Poke"}]}}]}]})"))
        << world.lastError;
    auto& event = world.Find("/Go")->GetComponent<engine::Button>()->onClick;
    auto journal = std::make_shared<Journal>();
    world.Find("/A")->GetComponent<Probe>()->journal = journal;
    world.Find("/B")->GetComponent<Probe>()->journal = journal;
    event.AddListener([&] { journal->lines.push_back("listener"); });

    event.Invoke();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"A.Poke", "B.Poke", "listener"}));

    world.engine.DestroyImmediate(*world.Find("/A"));
    event.RemoveAllListeners();  // runtime listeners only
    journal->lines.clear();
    event.Invoke();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"B.Poke"}));
    EXPECT_EQ(event.GetPersistentEventCount(), 2);
}

TEST(SceneEvent, AListenerCanBeRemovedById)
{
    engine::SceneEvent event;
    int a = 0;
    int b = 0;
    const auto first = event.AddListener([&] { ++a; });
    event.AddListener([&] { ++b; });
    event.RemoveListener(first);
    event.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}
