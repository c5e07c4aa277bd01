/*
 * Checks the order and limits of the calls a SceneEvent makes. An event holds calls wired in scene
 * text, as target and operation name, and listeners added at run time. Invoke() runs the wired
 * calls in their written order, then the listeners. The scene tests load JSON into a TestWorld,
 * find objects by path and give their probes one shared journal, so that lines from different
 * objects form a single sequence.
 */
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
    // The scene text names "Probe" as a type and "Poke" as a call, so the type has to be
    // registered before the load.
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

    // A's wired call stays in the event without a target; the next Invoke() must pass over it and
    // still reach B's.
    world.engine.DestroyImmediate(*world.Find("/A"));
    event.RemoveAllListeners();  // runtime listeners only
    journal->lines.clear();
    event.Invoke();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"B.Poke"}));
    // Still 2, because the count includes the wired call whose target is gone and clearing the
    // listeners does not touch wired calls.
    EXPECT_EQ(event.GetPersistentEventCount(), 2);
}

TEST(SceneEvent, AListenerCanBeRemovedById)
{
    engine::SceneEvent event;
    int a = 0;
    int b = 0;
    // The returned id is the handle for removal; a lambda cannot be compared, so there is nothing
    // else to find it by.
    const auto first = event.AddListener([&] { ++a; });
    event.AddListener([&] { ++b; });
    event.RemoveListener(first);
    event.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// Buttons whose clicks press each other: each click runs every call once and ends, and each event
// that was re-entered logs one error line naming its button, the first time only.
TEST(SceneEvent, AnEventThatLeadsBackToItselfIsRefusedWithOneErrorLine)
{
    struct Case {
        const char* what;
        const char* objects;
        std::vector<std::string> journal;  // after one click of /A
        const char* refused;               // the button named by the error line
    };
    // In the second case A pokes itself and presses B; B's press of A is refused, and B goes on to
    // its own Poke, giving A.Poke, B.Poke. In the ring, C pokes first and B only after its press
    // of C returns, giving C.Poke, B.Poke. A refused press thus skips one call, not the rest of
    // the list.
    const Case cases[] = {
        {"a button that presses itself",
         R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
             {"target": "/A", "call": "Poke"}, {"target": "/A", "call": "Press"}, {"target": "/A", "call": "Poke"}]}}]})",
         {"A.Poke", "A.Poke"}, "/A: Button: "},
        {"two buttons that press each other",
         R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
             {"target": "/A", "call": "Poke"}, {"target": "/B", "call": "Press"}]}}]},
           {"name": "B", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
             {"target": "/A", "call": "Press"}, {"target": "/B", "call": "Poke"}]}}]})",
         {"A.Poke", "B.Poke"}, "/A: Button: "},
        {"a ring of three",
         R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": "/B", "call": "Press"}]}}]},
           {"name": "B", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
             {"target": "/C", "call": "Press"}, {"target": "/B", "call": "Poke"}]}}]},
           {"name": "C", "components": [{"type": "Probe"}, {"type": "Button", "fields": {"onClick": [
             {"target": "/C", "call": "Poke"}, {"target": "/A", "call": "Press"}]}}]})",
         {"C.Poke", "B.Poke"}, "/A: Button: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.engine.registry.Add<Probe>("Probe");
        ASSERT_TRUE(world.Load("Loop", std::string(R"({"objects": [)") + c.objects + "]}")) << world.lastError;
        auto journal = std::make_shared<Journal>();
        for (const char* path : {"/A", "/B", "/C"}) {
            // The cases differ in their objects: the first has no /B or /C, and /A in the ring has
            // no Probe.
            if (engine::GameObject* object = world.Find(path); object && object->GetComponent<Probe>())
                object->GetComponent<Probe>()->journal = journal;
        }
        engine::Button& a = *world.Find("/A")->GetComponent<engine::Button>();
        // Drops whatever the load logged, so the counts below cover the clicks only.
        world.log->Clear();

        EXPECT_TRUE(a.Press());
        EXPECT_EQ(journal->lines, c.journal);
        ASSERT_EQ(world.log->lines.size(), 1u);
        EXPECT_EQ(world.log->lines.front().level, engine::LogLevel::Error);
        // rfind with position 0 can match only at the start, so this tests that the line begins
        // with the button's path.
        EXPECT_EQ(world.log->lines.front().text.rfind(c.refused, 0), 0u) << world.log->lines.front().text;

        journal->lines.clear();
        EXPECT_TRUE(a.Press());  // still works, and says nothing more
        EXPECT_EQ(journal->lines, c.journal);
        EXPECT_EQ(world.log->lines.size(), 1u);
    }
}
