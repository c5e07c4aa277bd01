/*
 * Checks that a controller loaded by name can be saved, removed and given back, after which the
 * animator runs again from its default state with nothing logged.
 */
#include "tests/engine/animation/AnimatorTestKit.h"

namespace engine::animtest {
namespace {

// A character handed to a cutscene loses its state machine and gets it back afterwards.
class AnimatorHandOver : public AnimatorFixture {};

TEST_F(AnimatorHandOver, TheStateMachineOfAnAnimatorNotYetEvaluatedIsItsNamedAsset)
{
    Animator& a = bird->AddComponent<Animator>();
    a.controller = "Bird";
    const auto saved = a.stateMachine();
    ASSERT_NE(saved, nullptr) << "saved before the first evaluation, the asset is loaded then";
    EXPECT_EQ(saved->name, "Bird");

    a.SetController(nullptr);
    // The controller field still says "Bird" here, so a reload by name would show in either of
    // these frames.
    Frames(2);
    EXPECT_EQ(a.runtimeController(), nullptr) << "a removed state machine is not loaded again from the name";
    EXPECT_TRUE(a.GetCurrentStateInfo().name.empty());
    EXPECT_EQ(a.stateMachine(), nullptr);

    a.SetController(saved);
    Frames(1);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Locomotion")) << "restored in its default state";
    EXPECT_TRUE(log->lines.empty());
}

}  // namespace
}  // namespace engine::animtest
