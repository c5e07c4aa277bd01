/*
 * Checks how the per-frame animation pass treats animators that are switched off or that disappear
 * while it runs. The fixture's looping clip moves on by 0.125 a frame, so the normalised time
 * shows exactly how many frames an animator has played. Smasher, called by an animation event,
 * destroys another animator's object in the middle of the pass.
 */
#include "tests/engine/animation/AnimatorTestKit.h"

namespace engine::animtest {
namespace {

// Destroys another object when its animation event fires.
class Smasher : public Component {
public:
    Ref<GameObject> target;

    void Smash()
    {
        // A target that is no longer there is skipped. DestroyImmediate acts at once, which is
        // what puts the removal inside the pass.
        if (GameObject* object = target.get())
            engine().DestroyImmediate(*object);
    }

    // Publishes the method under the name that the animation event calls, so the two strings must
    // agree.
    static void describe(TypeBuilder<Smasher>& type) { type.operation("Smash", &Smasher::Smash); }
};

class AnimationSystemPass : public AnimatorFixture {
protected:
    // One looping state, with an event at 0.25 if a name is given; null leaves the clip without
    // events.
    AnimatorController Looping(const char* event = nullptr)
    {
        AnimatorController c;
        AnimationClip clip = Clip(1.0f);
        if (event) {
            AnimationEvent e;
            e.time = 0.25f;
            e.call = event;
            clip.events.push_back(e);
        }
        c.AddState("Loop", clip);
        return c;
    }
};

TEST_F(AnimationSystemPass, ADisabledAnimatorStandsStillAndResumesWhereItWas)
{
    Animator& a = Attach(Looping());
    Frames(2);
    a.setEnabled(false);
    Frames(3);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.25f);
    a.setEnabled(true);
    // One step from 0.25 to 0.375: the three frames spent disabled are not caught up.
    Frames(1);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.375f);
    bird->SetActive(false);
    Frames(1);
    bird->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.5f);
}

// After frame 2 the second animator no longer exists, so its reference must not be used from then
// on. The first one goes on to 0.5 at frame 4.
TEST_F(AnimationSystemPass, AnAnimatorDestroyedDuringThePassIsSkipped)
{
    e.registry.Add<Smasher>("Test::Smasher");
    Animator& a = Attach(Looping("Smash"));
    GameObject& other = e.CreateGameObject("Other");
    Animator& b = other.AddComponent<Animator>();
    b.SetController(a.runtimeController());
    bird->AddComponent<Smasher>().target = Ref<GameObject>(other);
    Frames(2);  // the event fires on frame 2, before the other animator's turn
    EXPECT_EQ(e.FindByPath("/Other"), nullptr);
    Frames(2);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.5f);
}

}  // namespace
}  // namespace engine::animtest
