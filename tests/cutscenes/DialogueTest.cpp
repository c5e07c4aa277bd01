/*
 * Runs a small scripted story scene through conversations and checks what the player would see and
 * hear. The helpers build scene text, a world object loads it and runs one frame, and a test then
 * starts a conversation through its trigger and moves it on by presses and frames. Its state is
 * read back from the dialogue manager, the HUD's call log, the focus camera, the speaker's
 * animation state and the audio sources. Starting a conversation already types the first
 * character, so the frame counts below are one less than the characters shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/cutscenes/StoryWorld.h"

namespace {

// A conversation held by /Talk (its focus camera on /Talk/Camera); `fields` are the record's keys
// after "Focus", e.g. R"("dialogue": [{"sentences": "Hi."}])". `focus` false leaves the camera out.
std::string Talk(const std::string& fields, bool focus = true, const std::string& trigger = "")
{
    // Ends in a comma, as does the "Human" entry before it, so `fields` must hold at least one key
    // and must not begin with a comma.
    const std::string camera = focus ? R"("Focus": {"ref": "/Talk/Camera", "component": "VirtualCamera"}, )" : "";
    // The text opens with a comma because it continues a list of objects that has already begun.
    // /Flag starts inactive, so a sentence event that switches it on can be seen.
    return R"(, {"name": "Talk", "components": [{"type": "Kest::DialogueTrigger", "fields": {)" + trigger +
           R"("dialogues": {"Human": {"ref": "/Ranger"}, )" + camera + fields + R"(}}}],
       "children": [{"name": "Camera", "transform": {"position": [4, 1.6, 2]},
                     "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 0}}]}]},
       {"name": "Flag", "active": false})";
}

// /Flag follows the conversation: off at load, on with the second sentence, off again through the
// end event. The first sentence has no action or event, so changes seen at the second belong to
// that one.
const std::string kThreeSentences = R"("BlendModeEnd": {"style": "Linear", "time": 1},
    "DialogueEndEvent": [{"target": "/Flag", "call": "SetActive", "arg": false}],
    "dialogue": [{"sentences": "The nest fell."},
                 {"sentences": "Find five sticks.", "Actions": {"ref": "/Ranger/Point"},
                  "TriggerEvents": [{"target": "/Flag", "call": "SetActive", "arg": true}]},
                 {"sentences": "Go!", "Actions": {"ref": "/Ranger/Wave"}}])";

// A story scene with one conversation at /Talk and a count of how often it has ended. The
// accessors look objects up by path on each call, so they need a scene that loaded.
class TalkWorld : public StoryWorld {
public:
    explicit TalkWorld(const std::string& talk)
    {
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed load
        // is recorded and the constructor runs on. The check for /Talk below keeps it from using
        // an object that is not there.
        EXPECT_TRUE(LoadStory(talk)) << lastError;
        // Lets the components start before a test acts; the hidden focus camera at the start is
        // checked after this frame.
        Frames(1);
        if (Find("/Talk")) {
            // This listener joins the events written in the scene text rather than replacing them.
            // It captures `this`, so the world has to stay where it was built.
            trigger().dialogues.DialogueEndEvent.AddListener([this] { ++ends; });
        }
    }
    Kest::DialogueTrigger& trigger() const { return Get<Kest::DialogueTrigger>("/Talk"); }
    engine::VirtualCamera& focus() const { return Get<engine::VirtualCamera>("/Talk/Camera"); }
    float boxAlpha() const { return Get<engine::CanvasGroup>("/HUD/Dialogue").alpha; }
    // Includes one frame, so a new sentence stands at two characters afterwards: one typed by the
    // call and one by the frame. Tests that need the state straight after the call use
    // DisplayNextSentence() themselves.
    void Press()
    {
        dialogues().DisplayNextSentence();
        Frames(1);
    }
    // Frames until the line stops changing (the sentence is typed out).
    void TypeOut() { Frames(60); }

    int ends = 0;
};

// The start shows sentence one, presses one and two show sentences two and three, and press three
// ends the conversation. Each stage is typed out before the next press, so no press here cuts a
// sentence short.
TEST(Dialogue, ThreeSentencesTakeThreePressesAndTheLastEndsTheConversation)
{
    TalkWorld world(Talk(kThreeSentences));
    world.trigger().TriggerDialogue();
    world.TypeOut();
    EXPECT_TRUE(world.dialogues().isDialoging);
    EXPECT_EQ(world.name(), "Ranger");
    EXPECT_EQ(world.line(), "The nest fell.");
    EXPECT_TRUE(world.focus().IsLive());
    // The scene gives this camera priority 0, so 20 comes from starting the conversation; the end
    // must put 0 back.
    EXPECT_EQ(world.focus().m_Priority, 20);
    EXPECT_FLOAT_EQ(world.focus().m_FieldOfView, 22.0f);
    EXPECT_EQ(world.brain().ActiveVirtualCamera(), &world.focus());
    EXPECT_FLOAT_EQ(world.boxAlpha(), 1.0f) << "the box opened with its IsOpen tween";
    EXPECT_EQ(world.hud().calls, std::vector<std::string>{"Focus true"});

    world.Press();
    world.TypeOut();
    EXPECT_EQ(world.line(), "Find five sticks.");
    EXPECT_EQ(world.State("/Ranger"), "Point");
    EXPECT_TRUE(world.Find("/Flag")->activeSelf()) << "the sentence's events fire as it shows";

    world.Press();
    world.TypeOut();
    EXPECT_EQ(world.line(), "Go!");
    EXPECT_TRUE(world.dialogues().isDialoging) << "the last sentence stays until one more press";
    // Showing the last sentence in full is not the end: the end event waits for the press that
    // finds nothing left.
    EXPECT_EQ(world.ends, 0);

    world.Press();
    EXPECT_FALSE(world.dialogues().isDialoging);
    EXPECT_EQ(world.ends, 1);
    // The second sentence had switched the flag on, so finding it off shows that the end event
    // from the scene text ran, not just the listener added in code.
    EXPECT_FALSE(world.Find("/Flag")->activeSelf());
    EXPECT_FALSE(world.Find("/Talk/Camera")->activeSelf());
    EXPECT_EQ(world.focus().m_Priority, 0);
    EXPECT_EQ(world.hud().calls, (std::vector<std::string>{"Focus true", "Focus false"}));
    EXPECT_EQ(world.State("/Ranger"), "Idle") << "back to the default action";
    // Read one frame after the end, when a blend of one second has barely begun. The 60 frames of
    // TypeOut() come after it for that reason.
    EXPECT_EQ(world.brain().ActiveBlend(), engine::CameraBlendDefinition(engine::CameraBlendDefinition::Style::Linear, 1.0f))
        << "the blend back is the conversation's end blend";
    world.TypeOut();
    EXPECT_FLOAT_EQ(world.boxAlpha(), 0.0f) << "the box closed with its IsClose tween";
}

TEST(Dialogue, APressMidSentenceStopsItAndTypesTheNextFromAnEmptyLabel)
{
    TalkWorld world(Talk(R"("dialogue": [{"sentences": "A rather long first sentence, typed slowly."},
                                         {"sentences": "Second."}])"));
    world.trigger().TriggerDialogue();
    // The start types "A" and five frames add five more characters, blank included, which makes
    // the six of "A rath".
    world.Frames(5);
    EXPECT_EQ(world.line(), "A rath") << "one character at the start, one more each frame";
    // Called directly because Press() would run a frame and the label would already read "Se".
    world.dialogues().DisplayNextSentence();
    EXPECT_EQ(world.line(), "S");
    world.TypeOut();
    EXPECT_EQ(world.line(), "Second.") << "the first sentence typed no further";
}

// A sentence of n sixteen-bit units needs n - 1 frames, since the first unit is typed by the start
// itself.
struct TypingCase {
    const char* sentence;
    int framesAfterStart;  // frames after the start until the whole sentence shows
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

// The units are those of UTF-16, not bytes or characters. The accented word has five units and
// needs 4 frames; the bird between two letters makes 1 + 2 + 1 = 4 units and needs 3.
TEST_P(Typing, OneSixteenBitUnitPerFrame)
{
    const TypingCase& c = GetParam();
    // The sentence is pasted into the JSON as it stands, so a new case must not contain a double
    // quote or a backslash.
    TalkWorld world(Talk(std::string(R"("dialogue": [{"sentences": ")") + c.sentence + R"("}])"));
    world.trigger().TriggerDialogue();
    int frames = 0;
    // The cap of 200 ends the loop if the line never matches, so the test fails on the count
    // instead of hanging. A new case must need fewer frames than that.
    while (world.line() != c.sentence && frames < 200) {
        world.Frames(1, 1.0 / 30.0);
        ++frames;
    }
    EXPECT_EQ(frames, c.framesAfterStart);
}

INSTANTIATE_TEST_SUITE_P(Sentences, Typing,
                         ::testing::Values(
                             // 40 characters at 30 frames a second: the 40th shows in the 40th frame
                             // counting the start, 1.3 s in.
                             TypingCase{"Fly over the lake and find the old oaks.", 39},
                             TypingCase{"Caf\u00e9!", 4},            // a two-byte character is one unit
                             TypingCase{"A\U0001F985B", 3}));  // outside the basic plane: two units

// A missing focus camera stops the conversation before it touches the manager's state, the label,
// the name, the HUD or the box. The message is expected once even though two frames follow, so it
// belongs to the call and is not repeated per frame.
TEST(Dialogue, WithoutAFocusCameraNothingStarts)
{
    TalkWorld world(Talk(R"("dialogue": [{"sentences": "Hello."}])", false));
    world.trigger().TriggerDialogue();
    world.Frames(2);
    EXPECT_EQ(world.log->Count("There is No Focus For Dialogue"), 1);
    EXPECT_FALSE(world.dialogues().isDialoging);
    EXPECT_EQ(world.line(), "");
    EXPECT_EQ(world.name(), "");
    EXPECT_TRUE(world.hud().calls.empty());
    EXPECT_FLOAT_EQ(world.boxAlpha(), 0.0f);
}

// `atEnd` is raw JSON text, pasted in as the value of the key, which is why it is a string and not
// a bool.
struct EndStateCase {
    const char* atEnd;
    const char* stateAfter;
};

class EndState : public ::testing::TestWithParam<EndStateCase> {};

TEST_P(EndState, TheSpeakerReturnsToItsDefaultActionOnlyWhenAsked)
{
    // The key is always written here. The three-sentence conversation leaves it out and still ends
    // in "Idle", so a record without it behaves like `true`.
    TalkWorld world(Talk(std::string(R"("AtEndDefaultState": )") + GetParam().atEnd +
                         R"(, "dialogue": [{"sentences": "Hi.", "Actions": {"ref": "/Ranger/Wave"}}])"));
    world.trigger().TriggerDialogue();
    world.Frames(3);
    EXPECT_EQ(world.State("/Ranger"), "Wave");
    world.Press();
    EXPECT_FALSE(world.dialogues().isDialoging);
    EXPECT_EQ(world.State("/Ranger"), GetParam().stateAfter);
}

INSTANTIATE_TEST_SUITE_P(Flag, EndState, ::testing::Values(EndStateCase{"true", "Idle"}, EndStateCase{"false", "Wave"}));

// With no sentence to wait for, no press is needed. The checks run without a frame in between, so
// the HUD is focused and released, the camera hidden and the end event fired before
// TriggerDialogue() returns.
TEST(Dialogue, AConversationWithoutSentencesOpensAndEndsInTheSameCall)
{
    TalkWorld world(Talk(R"("dialogue": [])"));
    world.trigger().TriggerDialogue();
    EXPECT_FALSE(world.dialogues().isDialoging);
    EXPECT_EQ(world.ends, 1);
    EXPECT_EQ(world.hud().calls, (std::vector<std::string>{"Focus true", "Focus false"}));
    EXPECT_FALSE(world.Find("/Talk/Camera")->activeSelf());
}

// Both conversations share the camera under /Talk, so the second takes over a camera the first is
// still using. Replacing is not ending: the first conversation's counter must stay at 0.
TEST(Dialogue, ANewConversationReplacesTheRunningOneWithoutItsEndEvent)
{
    TalkWorld world(Talk(kThreeSentences) + R"(, {"name": "Other", "components": [{"type": "Kest::DialogueTrigger",
        "fields": {"dialogues": {"Human": {"ref": "/Bird"}, "Focus": {"ref": "/Talk/Camera", "component": "VirtualCamera"},
                                 "dialogue": [{"sentences": "Me now."}]}}}]})");
    int otherEnds = 0;
    world.Get<Kest::DialogueTrigger>("/Other").dialogues.DialogueEndEvent.AddListener([&] { ++otherEnds; });
    world.trigger().TriggerDialogue();
    // Moves the first conversation to its second sentence, leaving "Go!" unplayed when the other
    // one takes over.
    world.Press();
    world.Get<Kest::DialogueTrigger>("/Other").TriggerDialogue();
    world.TypeOut();
    EXPECT_EQ(world.name(), "Quill");
    EXPECT_EQ(world.line(), "Me now.");
    // One press has to end the new conversation, which has a single sentence. Had "Go!" stayed in
    // line, this press would show it and the conversation would still be running.
    world.Press();
    EXPECT_FALSE(world.dialogues().isDialoging) << "the first conversation's sentences were dropped";
    EXPECT_EQ(otherEnds, 1);
    EXPECT_EQ(world.ends, 0);
}

TEST(Dialogue, APressWhileNoConversationRunsLeavesTheHudAlone)
{
    TalkWorld world(Talk(kThreeSentences));
    world.Press();
    EXPECT_TRUE(world.hud().calls.empty());
    EXPECT_EQ(world.ends, 0);
}

// The record is written out because Talk() always names a speaker. A missing speaker, unlike a
// missing focus camera, does not stop the conversation.
TEST(Dialogue, AConversationWithoutASpeakerShowsNoNameAndEndsAsUsual)
{
    TalkWorld world(R"(, {"name": "Talk", "components": [{"type": "Kest::DialogueTrigger", "fields": {
        "dialogues": {"Focus": {"ref": "/Talk/Camera", "component": "VirtualCamera"}, "dialogue": [{"sentences": "Psst."}]}}}],
       "children": [{"name": "Camera", "components": [{"type": "VirtualCamera"}]}]})");
    world.trigger().TriggerDialogue();
    world.TypeOut();
    EXPECT_EQ(world.name(), "");
    EXPECT_EQ(world.line(), "Psst.");
    world.Press();
    EXPECT_FALSE(world.dialogues().isDialoging);
    EXPECT_EQ(world.hud().calls, (std::vector<std::string>{"Focus true", "Focus false"}));
}

// Differs from the test above in `isPlayer`: with it set and no speaker given, the name shown is
// the bird's instead of an empty one.
TEST(DialogueTrigger, HidesItsCameraAtStartAndLetsTheBirdSpeakWhenNoSpeakerIsSet)
{
    TalkWorld world(R"(, {"name": "Talk", "components": [{"type": "Kest::DialogueTrigger", "fields": {"isPlayer": true,
        "dialogues": {"Focus": {"ref": "/Talk/Camera", "component": "VirtualCamera"}, "dialogue": [{"sentences": "Hm."}]}}}],
       "children": [{"name": "Camera", "components": [{"type": "VirtualCamera"}]}]})");
    EXPECT_FALSE(world.Find("/Talk/Camera")->activeSelf());
    world.trigger().TriggerDialogue();
    EXPECT_EQ(world.name(), "Quill");
}

}  // namespace

namespace {

// The sound of a conversation: a music source that ducks under it, and the manager's word blips
// played on /Voice.
const std::string kSoundRoots = R"(, {"name": "Voice", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]},
     {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "Bed", "loop": true, "volume": 0.5}},
                                      {"type": "DialogueDucking", "fields": {"DuckedShare": 0.4, "FadeSeconds": 0.5}}]})";

// Adds the sound objects to a conversation and wires the voice into the manager after loading, so
// this must be built before the conversation is triggered for the first word to be heard.
struct SoundWorld : TalkWorld {
    explicit SoundWorld(const std::string& sentences) : TalkWorld(Talk(sentences) + kSoundRoots)
    {
        dialogues().WordSound = voice();
        dialogues().WordClip = "Blip";
    }
    engine::AudioSource* voice() const { return Find("/Voice")->GetComponent<engine::AudioSource>(); }
    float music() const { return Find("/Music")->GetComponent<engine::AudioSource>()->volume; }
};

}  // namespace

TEST(DialogueSound, EachWordBlipsOnceAsItsFirstLetterIsTyped)
{
    SoundWorld world(R"("dialogue": [{"sentences": "Stay low,  come in fast!"}, {"sentences": "Go now."}])");
    world.trigger().TriggerDialogue();
    EXPECT_EQ(world.voice()->oneShotCount(), 1) << "the first word starts with the sentence";
    EXPECT_EQ(world.voice()->lastOneShot().clip, "Blip");
    world.Frames(5);  // "Stay l": the second word has begun
    EXPECT_EQ(world.voice()->oneShotCount(), 2);
    world.TypeOut();
    EXPECT_EQ(world.voice()->oneShotCount(), 5) << "five words; the double blank starts none";
    world.Press();  // "Go" typed, "now." not yet
    EXPECT_EQ(world.voice()->oneShotCount(), 6);
    // Cleared while "now." is still untyped. The count staying at 6 shows that the clip is looked
    // at when a word begins, not once per sentence.
    world.dialogues().WordClip.clear();
    world.TypeOut();
    EXPECT_EQ(world.voice()->oneShotCount(), 6) << "no clip: silent";
}

TEST(DialogueSound, TheMusicTurnsDownWhileAConversationRunsAndBackAfterIt)
{
    SoundWorld world(R"("dialogue": [{"sentences": "Hi."}])");
    EXPECT_FLOAT_EQ(world.music(), 0.5f);
    world.trigger().TriggerDialogue();
    world.Frames(15);  // a quarter second of the half-second fade: half way down
    // The expected 0.25 is half of the source's full 0.5, not the midpoint 0.35 between 0.5 and
    // the ducked level.
    EXPECT_NEAR(world.music(), 0.5f - 0.25f * 1.0f, 0.02f);
    world.engine.time.timeScale = 0.0f;  // a stopped game does not hold the fade
    world.Frames(30);
    // The ducked level is the source's own volume times `DuckedShare`: 0.5 * 0.4 = 0.2. It is
    // reached with the time scale at 0, so the fade must run on real time.
    EXPECT_FLOAT_EQ(world.music(), 0.2f);
    world.engine.time.timeScale = 1.0f;
    world.Press();
    // Forty frames are about 0.67 s, longer than the half-second fade, so the volume has settled
    // when it is compared.
    world.Frames(40);
    EXPECT_FLOAT_EQ(world.music(), 0.5f) << "back to the source's own volume";
}
