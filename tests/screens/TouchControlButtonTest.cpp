/*
 * Checks that pressing an on-screen button reaches the engine's input as a named button or, with
 * IsKey set, as a key.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/screens/ScreensWorld.h"

TEST(TouchControlButton, APressIsTheNamedButtonOrKeyGoingDownForOneFrame)
{
    ScreensWorld world;
    ASSERT_TRUE(world.Load("Hud", R"({"objects": [
      {"name": "Jump", "components": [{"type": "TouchControlButton", "fields": {"Input": "Jump"}},
         {"type": "Button", "fields": {"onClick": [{"target": "/Jump", "call": "Press"}]}}]},
      {"name": "Fly", "components": [{"type": "TouchControlButton", "fields": {"Input": "E", "IsKey": true}},
         {"type": "Button", "fields": {"onClick": [{"target": "/Fly", "call": "Press"}]}}]}]})"))
        << world.lastError;
    ASSERT_TRUE(world.Find("/Jump")->GetComponent<engine::Button>()->Press());
    ASSERT_TRUE(world.Find("/Fly")->GetComponent<engine::Button>()->Press());
    // Both presses were made between frames; this frame is the one in which they read as down.
    world.Frames(1);
    EXPECT_TRUE(world.engine.input.GetButtonDown("Jump"));
    EXPECT_TRUE(world.engine.input.GetKeyDown("E"));
    // Jump went in as a button, so the key of that name must stay up.
    EXPECT_FALSE(world.engine.input.GetKeyDown("Jump"));
    // No release is sent: the down state ends by itself with the next frame.
    world.Frames(1);
    EXPECT_FALSE(world.engine.input.GetButtonDown("Jump"));
    EXPECT_FALSE(world.engine.input.GetKeyDown("E"));
}
