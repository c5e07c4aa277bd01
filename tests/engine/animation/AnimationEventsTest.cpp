/*
 * Checks when animation events fire and what they pass on. Each test builds a controller with
 * events in its clips, attaches it to the bird and steps fixed frames; an EventReceiver on the
 * bird records each call with its frame number. The tests then compare these records with frames
 * worked out from the clip length and the 1/8 s step. The last test leaves the receiver out and
 * reads the log instead.
 */
#include "tests/engine/animation/AnimatorTestKit.h"

namespace engine::animtest {
namespace {

class AnimationEvents : public AnimatorFixture {
protected:
    // Looks the component up on each call, so it stays correct after a receiver is destroyed and
    // replaced. One must have been added first.
    EventReceiver& receiver() { return *bird->GetComponent<EventReceiver>(); }
    // Keeps the order of the calls and any repeats, so an event that fires twice in one frame
    // shows up as two equal numbers.
    std::vector<long> FramesOf(const char* what)
    {
        std::vector<long> frames;
        for (const auto& call : receiver().calls) {
            if (call.what == what)
                frames.push_back(call.frame);
        }
        return frames;
    }
};

AnimationEvent Event(float time, const char* call, int number = 0, const char* text = "")
{
    AnimationEvent event;
    event.time = time;
    event.call = call;
    event.intArg = number;
    event.stringArg = text;
    return event;
}

// A 1 s clip at 1/8 s frames: normalised time 0.125 per frame, one loop every 8 frames.
struct EventCase {
    const char* name;
    float time;
    bool loop;
    // Counted from the attach, with the first frame as 1.
    std::vector<long> frames;  // of 24
};

// An event at 0.3 lies between frame 2 (0.25) and frame 3 (0.375), so it fires on 3 and, when
// looping, again 8 and 16 frames later.
TEST_F(AnimationEvents, FireOncePerLoopInTheFrameThatPassesTheirTime)
{
    const EventCase cases[] = {
        {"mid-clip, looping", 0.3f, true, {3, 11, 19}},
        {"at the start, looping: on entry and at each wrap", 0.0f, true, {1, 8, 16, 24}},
        {"at the end, looping", 1.0f, true, {8, 16, 24}},
        {"mid-clip, once", 0.3f, false, {3}},
        {"at the end, once", 1.0f, false, {8}},
        {"exactly on a frame", 0.5f, true, {4, 12, 20}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        bird->AddComponent<EventReceiver>();
        AnimatorController controller;
        AnimationClip clip = Clip(1.0f, c.loop);
        clip.events.push_back(Event(c.time, "Flap"));
        controller.AddState("Fly", clip);
        Animator& a = Attach(std::move(controller));
        // Read after attaching and before stepping, so that the subtraction below gives 1 for the
        // first frame whatever earlier cases have used up.
        const long start = e.time.frameCount;
        Frames(24);
        std::vector<long> frames = FramesOf("Flap");
        for (long& frame : frames)
            frame -= start;
        EXPECT_EQ(frames, c.frames);
        // Both components go before the next case, which would otherwise find the old receiver
        // with its recorded calls.
        e.DestroyImmediate(a);
        e.DestroyImmediate(receiver());
    }
}

TEST_F(AnimationEvents, ReachTheOperationWithItsArgumentInTimeOrder)
{
    bird->AddComponent<EventReceiver>();
    AnimatorController c;
    AnimationClip clip = Clip(1.0f);
    clip.events.push_back(Event(0.5f, "Shout", 0, "kee"));
    clip.events.push_back(Event(0.2f, "Footstep", 2));  // listed out of order
    c.AddState("Walk", clip);
    Attach(std::move(c));
    // Four frames reach exactly 0.5, so the later event must fire on the frame that lands on its
    // time. The earlier one passes on frame 2, at 0.25.
    Frames(4);
    const auto& calls = receiver().calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "Footstep");
    EXPECT_EQ(calls[0].number, 2);
    EXPECT_EQ(calls[1].what, "Shout");
    EXPECT_EQ(calls[1].text, "kee");
}

TEST_F(AnimationEvents, BothStatesOfACrossFadeFireTheirEvents)
{
    bird->AddComponent<EventReceiver>();
    AnimatorController c;
    AnimationClip walk = Clip(1.0f);
    walk.events.push_back(Event(0.5f, "Footstep", 1));
    AnimationClip run = Clip(1.0f);
    run.events.push_back(Event(0.25f, "Footstep", 2));
    c.AddState("Walk", walk);
    c.AddState("Run", run);
    Animator& a = Attach(std::move(c));
    Frames(1);
    a.CrossFadeInFixedTime("Run", 1.0f);
    // Walk is one frame ahead at 0.125. Run enters on the first of these frames without advancing,
    // so it needs the other two to reach 0.25. The outgoing state's event comes first.
    Frames(3);  // Walk reaches 0.5 and Run 0.25 in the same frame
    ASSERT_EQ(receiver().calls.size(), 2u);
    EXPECT_EQ(receiver().calls[0].number, 1);
    EXPECT_EQ(receiver().calls[1].number, 2);
    EXPECT_EQ(receiver().calls[0].frame, receiver().calls[1].frame);
}

TEST_F(AnimationEvents, AnEventWithoutReceiverWarnsOnceAndTheRestCarryOn)
{
    AnimatorController c;
    AnimationClip clip = Clip(0.5f);
    clip.events.push_back(Event(0.5f, "Screech"));
    c.AddState("Perch", clip);
    Attach(std::move(c));
    // The event's time is passed four times, yet the log must hold a single line.
    Frames(16);  // four loops
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].level, LogLevel::Warning);
    EXPECT_EQ(log->lines[0].text, "Animator \"Bird\": animation event \"Screech\" has no receiver");
}

}  // namespace
}  // namespace engine::animtest
