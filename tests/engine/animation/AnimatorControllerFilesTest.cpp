/*
 * Tests how a controller file becomes a running state machine, and what is reported when it
 * cannot. Most tests set Animator::controller to a name and run frames, because the file is loaded
 * during evaluation rather than by the assignment; they then look at the animator's state, its
 * runtimeController and the captured log. The last test needs neither files nor animators: it
 * passes JSON text straight to AnimatorControllerReader through ErrorOf and compares whole
 * messages. On both paths a fault leaves no controller and a message that says where the fault is.
 */
#include "tests/engine/animation/AnimatorTestKit.h"

#include "engine/animation/AnimatorControllerReader.h"

namespace engine::animtest {
namespace {

class AnimatorControllerFiles : public AnimatorFixture {
protected:
    // The error for a document, or "" when it reads.
    std::string ErrorOf(const char* text)
    {
        std::string error;
        // The text is parsed before the reader sees it, and nlohmann::json::parse throws on
        // malformed JSON. Documents given to this helper must therefore be well-formed JSON that
        // is wrong only in its content.
        auto controller = AnimatorControllerReader::Read(e, system->behaviours, nlohmann::json::parse(text),
                                                         "Test.controller.json", "Test", error);
        // The reader returns either a controller or an error text, never both and never neither.
        // Checking that here covers every document of the table below without a line in each case.
        EXPECT_EQ(controller == nullptr, !error.empty());
        return error;
    }
};

TEST_F(AnimatorControllerFiles, AControllerFileDrivesTheAnimatorThatNamesIt)
{
    Animator& a = bird->AddComponent<Animator>();
    // The name is turned into contentRoot + "/animators/" + name + ".controller.json", with the
    // fixture directory as content root.
    a.controller = "Bird";
    auto& receiver = bird->AddComponent<EventReceiver>();
    Frames(1);  // loaded at the first evaluation, since the name came after AddComponent
    ASSERT_NE(a.runtimeController(), nullptr) << (log->lines.empty() ? "" : log->lines[0].text);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Locomotion"));
    EXPECT_FLOAT_EQ(a.GetFloat("Run"), 3.0f);
    EXPECT_TRUE(a.GetBool("OnGround"));

    a.SetFloat("Walk", 1.0f);
    // With the loading frame this makes five frames of 0.125 s. The event must have been delivered
    // once, not once for each frame after its time has passed.
    Frames(4);
    ASSERT_EQ(receiver.calls.size(), 1u);  // the walk clip's footstep at 0.5
    EXPECT_EQ(receiver.calls[0].number, 1);

    a.SetBool("IsFlying", true);
    Frames(1);
    // The change to Fly is a fade that is still under way after one frame, so Fly shows up as the
    // next state and not yet as the current one.
    EXPECT_TRUE(a.GetNextStateInfo().IsName("Fly"));

    a.Play("Roll");
    Frames(1);
    // SetBoolBehaviour by itself writes false to "StickToGround". Dash can only turn true through
    // it if both the bool's name and the value were taken from the file.
    EXPECT_TRUE(a.GetBool("Dash"));  // the registered behaviour with its fields from the file

    a.SetTrigger("Attack");
    Frames(1);
    EXPECT_TRUE(a.GetNextStateInfo().IsName("Attack"));
    // Errors() counts lines of level Error only, so a warning would not fail this check.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnimatorControllerFiles, AnimatorsNamingTheSameFileShareOneParsedController)
{
    Animator& first = bird->AddComponent<Animator>();
    first.controller = "Bird";
    Animator& second = e.CreateGameObject("Mate").AddComponent<Animator>();
    second.controller = "Bird";
    Frames(1);
    ASSERT_NE(first.runtimeController(), nullptr);
    // The pointers are compared, not the contents: two equal controllers parsed separately would
    // fail.
    EXPECT_EQ(first.runtimeController(), second.runtimeController());
}

TEST_F(AnimatorControllerFiles, ABadFileGivesEachAnimatorOneErrorAndLeavesItInert)
{
    // Serves as a probe: it records a move at each evaluation of an animator with a controller, so
    // an empty list later shows that none took place.
    bird->AddComponent<RootMotionTaker>();
    Animator& a = bird->AddComponent<Animator>();
    a.controller = "BadTransition";
    Animator& other = e.CreateGameObject("Other").AddComponent<Animator>();
    other.controller = "BadTransition";
    Frames(3);
    const std::string file = std::string(QM_FIXTURES) + "/animators/BadTransition.controller.json";
    // Three frames and two animators give two lines, so a failed load is reported once per
    // animator and not again on later frames. The assertion also guards the indexing below.
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_EQ(log->lines[0].text,
              "Animator \"Bird\": " + file + ": transition \"Idle\" -> \"Wlak\": no state \"Wlak\"");
    EXPECT_EQ(log->lines[0].level, LogLevel::Error);
    EXPECT_EQ(log->lines[1].text,
              "Animator \"Other\": " + file + ": transition \"Idle\" -> \"Wlak\": no state \"Wlak\"");
    EXPECT_EQ(a.runtimeController(), nullptr);
    EXPECT_TRUE(bird->GetComponent<RootMotionTaker>()->moves.empty());  // nothing evaluated
    // Setting a parameter on an animator whose load failed must stay silent, or game code that
    // does so every frame would bury the one useful error.
    a.SetFloat("Walk", 1.0f);
    EXPECT_EQ(log->lines.size(), 2u);
}

TEST_F(AnimatorControllerFiles, AMissingFileIsOneErrorNamingThePath)
{
    Animator& a = bird->AddComponent<Animator>();
    a.controller = "Nowhere";
    // The second frame would bring a second line if the failed open were reported again.
    Frames(2);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].text, "Animator \"Bird\": " + std::string(QM_FIXTURES) +
                                      "/animators/Nowhere.controller.json: cannot be opened");
}

// One row of the table: a JSON document and the exact message it must produce, with the
// "Test.controller.json" prefix that ErrorOf passes in as the file name.
struct BadDocument {
    const char* text;
    const char* error;
};

// Within a state, faults in keys, JSON types and behaviour entries are placed by position and
// name, as in states[0] "A". Faults in values or in links between named parts are placed by name
// alone, as in state "A" or transition "A" -> "A". Changing the wording of a message means
// changing its row here.
TEST_F(AnimatorControllerFiles, EveryFaultNamesItsPlace)
{
    // The first fault found is the one reported: the second document has no states list either,
    // but its bad parameter is named. Indices count from 0, so two children with threshold 1 are
    // reported at child 1, the first that fails to increase. A condition written as "is": true
    // appears in its message as "if", the mode it is read into.
    const BadDocument cases[] = {
        {R"({"states": [{"name": "A"}], "layers": []})", "Test.controller.json: unknown key \"layers\""},
        {R"({"parameters": {"Walk": 1}})", "Test.controller.json: parameters: \"Walk\": expected an object, got number"},
        {R"({"parameters": {"Walk": "double"}, "states": [{"name": "A"}]})",
         "Test.controller.json: parameters: \"Walk\": type must be \"float\", \"int\", \"bool\" or \"trigger\", got \"double\""},
        {R"({"parameters": {"Hit": {"type": "trigger", "default": true}}, "states": [{"name": "A"}]})",
         "Test.controller.json: parameters: \"Hit\": default: a trigger has no default"},
        {R"({"parameters": {}})", "Test.controller.json: needs a \"states\" list"},
        {R"({"states": [{"name": "A", "clip": {"length": "long"}}]})",
         "Test.controller.json: states[0] \"A\": clip: length: expected a number, got string"},
        {R"({"states": [{"name": "A", "clip": {"length": 0}}]})",
         "Test.controller.json: state \"A\": clip length must be above 0 seconds"},
        {R"({"states": [{"name": "A", "clip": {"velocity": [0, 1]}}]})",
         "Test.controller.json: states[0] \"A\": clip: velocity: expected a list of 3 numbers, got array"},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": 0.5, "call": "F", "when": 1}]}}]})",
         "Test.controller.json: states[0] \"A\": clip.events[0]: unknown key \"when\""},
        {R"({"states": [{"name": "A", "clip": {"events": [{"time": 1.5, "call": "F"}]}}]})",
         "Test.controller.json: state \"A\": event \"F\": time must be a normalised time from 0 to 1"},
        {R"({"states": [{"name": "A", "clip": {}, "blendTree": {}}]})",
         "Test.controller.json: states[0] \"A\": a state plays either a \"clip\" or a \"blendTree\""},
        {R"({"parameters": {"S": "bool"}, "states": [{"name": "A", "blendTree": {"parameter": "S", "children": [{"threshold": 0, "clip": {}}]}}]})",
         "Test.controller.json: state \"A\": blend tree: parameter \"S\" is not a float"},
        {R"({"parameters": {"S": "float"}, "states": [{"name": "A", "blendTree": {"parameter": "S", "children": [{"threshold": 1, "clip": {}}, {"threshold": 1, "clip": {}}]}}]})",
         "Test.controller.json: state \"A\": blend tree child 1: thresholds must be finite and strictly increasing"},
        {R"({"states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
         "Test.controller.json: states[0] \"A\": behaviours[0] \"Nope\": no state behaviour class of that name is registered"},
        {R"({"states": [{"name": "A", "behaviours": [{"type": "Test::SetBool", "fields": {"BoolString": 3}}]}]})",
         "Test.controller.json: states[0] \"A\": behaviours[0] \"Test::SetBool\": BoolString: expected a string, got number"},
        {R"({"states": [{"name": "A", "behaviours": [{"type": "Test::SetBool", "fields": {"Bool": true}}]}]})",
         "Test.controller.json: states[0] \"A\": behaviours[0] \"Test::SetBool\": Bool: unknown field"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "Walk"}]}]}]})",
         "Test.controller.json: transition \"A\" -> \"A\": condition on no parameter \"Walk\""},
        {R"({"parameters": {"Walk": "float"}, "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "Walk", "is": true}]}]}]})",
         "Test.controller.json: transition \"A\" -> \"A\": condition \"if\" cannot test the float parameter \"Walk\""},
        {R"({"parameters": {"Walk": "float"}, "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "Walk", "greater": 1, "less": 2}]}]}]})",
         "Test.controller.json: states[0] \"A\": transitions[0].conditions[0]: a condition makes one test: \"is\", \"greater\", \"less\", \"equals\" or \"notEqual\""},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "Test.controller.json: transition \"A\" -> \"A\": needs a condition or an exit time"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": 1, "duration": -1}]}]})",
         "Test.controller.json: transition \"A\" -> \"A\": duration must be 0 or more"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": 1, "canTransitionToSelf": true}]}]})",
         "Test.controller.json: states[0] \"A\": transitions[0]: canTransitionToSelf: only any-state transitions take this"},
        {R"({"states": [{"name": "A"}], "anyState": [{"to": "B", "exitTime": 1}]})",
         "Test.controller.json: transition from any state -> \"B\": no state \"B\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "Test.controller.json: state \"A\" is declared twice"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "Test.controller.json: default state: no state \"B\""},
        {R"({"states": []})", "Test.controller.json: a controller needs at least one state"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and printing the
    // document tells which row failed.
    for (const BadDocument& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

}  // namespace
}  // namespace engine::animtest
