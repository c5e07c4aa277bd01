#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "tests/player/PlayerWorld.h"

namespace {

// "A" raises "Flag" on entry, clears it on each update and raises it again on exit; "B" clears
// "Held" when it is left. The trigger "Go" moves A to B, "Back" B to A.
TEST(StateBehavioursTest, BoolsFollowEnterUpdateAndExit)
{
    PlayerWorld world;
    world.WriteAnimator("Flags", R"({
      "parameters": {"Flag": "bool", "Held": {"type": "bool", "default": true}, "Go": "trigger", "Back": "trigger"},
      "defaultState": "A",
      "states": [
        {"name": "A", "clip": {"length": 1},
         "behaviours": [{"type": "m_AnimatorSetBool", "fields": {"BoolString": "Flag", "BoolEnterValue": true,
                                                                  "BoolUpdate": false, "BoolExitValue": true}}],
         "transitions": [{"to": "B", "conditions": [{"param": "Go"}]}]},
        {"name": "B", "clip": {"length": 1},
         "behaviours": [{"type": "m_AnimatorExitBool", "fields": {"BoolString": "Held"}}],
         "transitions": [{"to": "A", "conditions": [{"param": "Back"}]}]}]})");
    ASSERT_TRUE(world.Load("Flags", R"({"objects": [{"name": "Bird",
        "components": [{"type": "Animator", "fields": {"controller": "Flags"}}]}]})"))
        << world.lastError;
    engine::Animator& animator = *world.Find("/Bird")->GetComponent<engine::Animator>();

    world.Frames(2);
    EXPECT_FALSE(animator.GetBool("Flag"));  // each update of A clears it
    animator.SetTrigger("Go");
    world.Frames(1);
    EXPECT_TRUE(animator.GetBool("Flag"));   // raised when A was left
    EXPECT_TRUE(animator.GetBool("Held"));
    animator.SetBool("Flag", false);
    animator.SetTrigger("Back");
    world.Frames(1);
    EXPECT_FALSE(animator.GetBool("Held"));  // cleared when B was left
    EXPECT_TRUE(animator.GetBool("Flag"));   // raised when A was entered
    world.Frames(1);
    EXPECT_FALSE(animator.GetBool("Flag"));
}

}  // namespace
