#pragma once
// Shared pieces of the animation tests: an engine with the animation system and a "Bird" object,
// a behaviour that writes its calls to a shared journal, one that sets a bool like the game's own
// state behaviours do, and a component that receives animation events and root motion.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/registry/EngineComponents.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace engine::animtest {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Writes "<state>:enter|update|exit" for every call it gets.
class JournalBehaviour : public StateMachineBehaviour {
public:
    Journal journal;

    void OnStateEnter(Animator&, const AnimatorStateInfo& info) override { Write(info, "enter"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info) override { Write(info, "update"); }
    void OnStateExit(Animator&, const AnimatorStateInfo& info) override { Write(info, "exit"); }

private:
    void Write(const AnimatorStateInfo& info, const char* what)
    {
        journal->push_back(std::string(info.name) + ":" + what);
    }
};

// Sets an animator bool on enter, on every update and on exit, as the game's behaviours do.
class SetBoolBehaviour : public StateMachineBehaviour {
public:
    std::string BoolString = "StickToGround";
    bool BoolEnterValue = false;
    bool BoolUpdate = false;
    bool BoolExitValue = false;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override { animator.SetBool(BoolString, BoolEnterValue); }
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo&) override { animator.SetBool(BoolString, BoolUpdate); }
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override { animator.SetBool(BoolString, BoolExitValue); }

    static void describe(BehaviourBuilder<SetBoolBehaviour>& type)
    {
        type.field("BoolString", &SetBoolBehaviour::BoolString)
            .field("BoolEnterValue", &SetBoolBehaviour::BoolEnterValue)
            .field("BoolUpdate", &SetBoolBehaviour::BoolUpdate)
            .field("BoolExitValue", &SetBoolBehaviour::BoolExitValue);
    }
};

// Receives animation events by registered operation, and (when `takeRootMotion`) root motion.
class EventReceiver : public Component {
public:
    struct Call {
        std::string what;
        long frame;
        int number;
        std::string text;
    };
    std::vector<Call> calls;

    void Footstep(int foot) { calls.push_back({"Footstep", engine().time.frameCount, foot, {}}); }
    void Shout(std::string text) { calls.push_back({"Shout", engine().time.frameCount, 0, std::move(text)}); }
    void Flap() { calls.push_back({"Flap", engine().time.frameCount, 0, {}}); }

    static void describe(TypeBuilder<EventReceiver>& type)
    {
        type.operation("Footstep", &EventReceiver::Footstep)
            .operation("Shout", &EventReceiver::Shout)
            .operation("Flap", &EventReceiver::Flap);
    }
};

class RootMotionTaker : public Component {
public:
    std::vector<Vector3> moves;  // the animator's deltaPosition at each call

    void OnAnimatorMove() override { moves.push_back(GetComponent<Animator>()->deltaPosition()); }

    static void describe(TypeBuilder<RootMotionTaker>&) {}
};

inline AnimationClip Clip(float length, bool loop = true, Vector3 velocity = Vector3(0.0f))
{
    AnimationClip clip;
    clip.length = length;
    clip.loop = loop;
    clip.velocity = velocity;
    return clip;
}

class AnimatorFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;  // exact in binary, so normalised times land on round values

    AnimatorFixture()
    {
        EngineComponents::Register(e.registry);
        e.registry.Add<EventReceiver>("Test::EventReceiver");
        e.registry.Add<RootMotionTaker>("Test::RootMotionTaker");
        system = &e.AddSystem<AnimationSystem>();
        system->behaviours.Add<SetBoolBehaviour>("Test::SetBool");
        e.contentRoot = QM_FIXTURES;
        e.debug.AddSink(log);
        bird = &e.CreateGameObject("Bird");
    }

    // Compiles `controller` (failing the test on an error) and gives it to a new animator on the bird.
    Animator& Attach(AnimatorController controller)
    {
        std::string error;
        EXPECT_TRUE(controller.Compile(error)) << error;
        Animator& animator = bird->AddComponent<Animator>();
        animator.SetController(std::make_shared<const AnimatorController>(std::move(controller)));
        return animator;
    }

    // Puts a journal behaviour on every state of `controller`.
    void Watch(AnimatorController& controller)
    {
        for (AnimatorState& state : controller.states) {
            JournalBehaviour behaviour;
            behaviour.journal = journal;
            state.behaviours.push_back(BehaviourFactory::Of(behaviour));
        }
    }

    void Frames(int count, double seconds = kFrame)
    {
        for (int i = 0; i < count; ++i)
            e.Frame(seconds);
    }

    int Errors() const
    {
        int n = 0;
        for (const auto& line : log->lines)
            n += line.level == LogLevel::Error;
        return n;
    }

    Engine e;
    AnimationSystem* system = nullptr;
    GameObject* bird = nullptr;
    std::shared_ptr<CapturingSink> log = std::make_shared<CapturingSink>();
    Journal journal = std::make_shared<std::vector<std::string>>();
};

}  // namespace engine::animtest
