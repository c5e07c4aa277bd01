/*
 * Drives the mission sequence end to end through generated scenes: a table maps a stored level
 * number to an activity, and the tests check which activity starts, how it ends and what is saved.
 * The fixture stores the level, loads the scene and runs one frame, after which a test ends, skips
 * or restarts the mission through the manager or the activity. Results are read back from three
 * places: the fake HUD's call list, the debug log and the preferences. Since scene events log
 * through the same debug log as the activities, one filtered list proves the order of both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "missions/Activity.h"
#include "missions/ActivityManager.h"
#include "tests/missions/MissionWorld.h"

namespace {

// One activity per entry of `levels`, named A0, A1, ... in table order with LevelIndex levels[i].
// Each one's OnInit, OnComplete and OnFailed log "<name> OnInit" (and so on) through the game
// manager's analytics call, so the debug log shows them in order with the activity's own lines.
struct SceneSetup {
    // The position in this vector names the activity and the value is its level, so {1, 0} gives
    // A0 level 1 and A1 level 0.
    std::vector<int> levels;
    // Pasted unchecked after the OnFailed field, so it must be valid JSON members without a
    // leading or trailing comma; empty adds nothing.
    std::string activityFields;  // extra fields for every activity, e.g. R"("OnInitDelayTimer": 3)"
    bool activeInScene = true;
    // When false, the game manager's start does not begin the sequence and a test has to call
    // Init() itself.
    bool initFromGameManager = true;

    SceneSetup(std::vector<int> rows, std::string fields = "", bool active = true, bool broadcast = true)
        : levels(std::move(rows)), activityFields(std::move(fields)), activeInScene(active), initFromGameManager(broadcast)
    {
    }
};

// Builds the JSON for an event with a single call. Logged("A0", "OnInit") passes the text "A0
// OnInit", whose leading "A" and digit let activityLines() pick it up. Nothing is escaped, so
// neither argument may contain quotes or backslashes.
std::string Logged(const std::string& activity, const std::string& what)
{
    return R"([{"target": "/Manager", "call": "GoogleAnalytic", "arg": ")" + activity + " " + what + R"("}])";
}

// Builds the table rows and the activity objects in one loop, so that row i refers to the object
// named after i whatever its level is. For levels {4, 3} the rows are level 4 to /Activities/A0
// and level 3 to /Activities/A1.
std::string ActivityScene(const SceneSetup& setup)
{
    std::string rows;
    std::string activities;
    for (std::size_t i = 0; i < setup.levels.size(); ++i) {
        const std::string name = "A" + std::to_string(i);
        // The comma goes before each entry except the first, because JSON allows no trailing
        // comma.
        rows += std::string(i ? ", " : "") + R"({"LevelIndex": )" + std::to_string(setup.levels[i]) +
                R"(, "m_Activity": {"ref": "/Activities/)" + name + R"("}})";
        activities += std::string(i ? ", " : "") + R"({"name": ")" + name + R"(", "active": )" +
                      (setup.activeInScene ? "true" : "false") + R"(, "components": [{"type": "Kest::Activity",
            "fields": {"OnInit": )" + Logged(name, "OnInit") + R"(, "OnComplete": )" + Logged(name, "OnComplete") +
                      R"(, "OnFailed": )" + Logged(name, "OnFailed") +
                      (setup.activityFields.empty() ? "" : ", " + setup.activityFields) + "}}]}";
    }
    // The fixture's accessors and the event targets find these objects by path, so renaming or
    // nesting one means changing those strings too. Marker matters only to a scene whose extra
    // fields refer to it.
    return R"({"objects": [
      {"name": "Manager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Player"}}}]},
      {"name": "Player", "components": [{"type": "Animator"}]},
      {"name": "Marker", "transform": {"position": [4, 2, -3], "rotation": [0, 90, 0]}},
      {"name": "HUD", "components": [{"type": "FakeHud"}]},
      {"name": "Sequence", "components": [{"type": "Kest::ActivityManager", "fields": {"InitFromGameManager": )" +
           std::string(setup.initFromGameManager ? "true" : "false") + R"(, "Activity": [)" + rows + R"(]}}]},
      {"name": "Activities", "children": [)" +
           activities + "]}]}";
}

struct ActivityFixture : ::testing::Test {
    MissionWorld world;
    // Bound to a member of `world`, so it has to stay declared after it: members are initialised
    // in declaration order.
    engine::Engine& e = world.engine;

    // Stores `level` in "Activity", loads the scene and runs the frame in which the game manager starts.
    void Start(const SceneSetup& setup, int level)
    {
        // The level has to be stored before the frame below, since the selection made in that
        // frame reads it.
        e.preferences().SetInt("Activity", level);
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // without a loaded scene, so look at this failure first when later ones appear with it.
        ASSERT_TRUE(world.Load("Gameplay", ActivityScene(setup))) << world.lastError;
        world.Frames(1);
    }
    Kest::ActivityManager& manager() const { return world.Get<Kest::ActivityManager>("/Sequence"); }
    Kest::Activity& activity(int i) const { return world.Get<Kest::Activity>("/Activities/A" + std::to_string(i)); }
    // Reads the object's own flag, which is what the selection switches; the parent /Activities
    // stays active throughout.
    bool active(int i) const { return world.Find("/Activities/A" + std::to_string(i))->activeSelf(); }
    // Refers to the list inside the HUD component, so it must not be used once a test has
    // destroyed /HUD.
    const std::vector<std::string>& hud() const { return world.Get<FakeHud>("/HUD").calls; }
    int lines(const std::string& text) const { return world.log->Count(text); }
    // Debug-log lines that start with "A" (the activities' own lines), in order.
    std::vector<std::string> activityLines() const
    {
        std::vector<std::string> out;
        for (const auto& line : world.log->lines) {
            // The digit test keeps out other lines that merely begin with "A", and the length is
            // checked before the second character is read. The cast is needed because std::isdigit
            // is undefined for negative char values. Lines without a space, such as "A0Skip", pass
            // as well.
            if (line.text.size() > 1 && line.text[0] == 'A' && std::isdigit(static_cast<unsigned char>(line.text[1])))
                out.push_back(line.text);
        }
        return out;
    }
};

struct SelectionCase {
    const char* name;
    std::vector<int> levels;
    // The value stored under "Activity" before the scene loads; it is compared with the rows'
    // LevelIndex, not with their positions.
    int activityKey;
    int selected;  // table row whose activity runs; -1 for none
    // GoogleTest finds this by argument-dependent lookup and prints the case name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }
};

// Adds only the parameter interface, because the fixture already derives from ::testing::Test and
// TestWithParam would bring in a second copy of that base.
class Selection : public ActivityFixture, public ::testing::WithParamInterface<SelectionCase> {};

// Runs each table twice: with every activity active in the scene, the selection has to switch the
// others off; with all inactive, it has to switch the chosen one on.
TEST_P(Selection, ActivatesOnlyTheFirstMatchingRow)
{
    const SelectionCase& c = GetParam();
    for (bool activeInScene : {true, false}) {
        SCOPED_TRACE(activeInScene ? "active in the scene" : "inactive in the scene");
        // Both passes share one world, so without this the second would also see the first one's
        // lines and the exact comparison below would fail.
        world.log->Clear();
        Start(SceneSetup(c.levels, "", activeInScene), c.activityKey);
        world.Frames(1);  // the zero start wait ends on the next frame
        // A `selected` of -1 equals no index, so the same check then demands that every activity
        // is off.
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_EQ(active(static_cast<int>(i)), static_cast<int>(i) == c.selected) << "A" << i;
        if (c.selected < 0) {
            EXPECT_FALSE(manager().currentActivity);
            EXPECT_TRUE(activityLines().empty());
        } else {
            const std::string name = "A" + std::to_string(c.selected);
            EXPECT_EQ(manager().currentActivity.get(), &activity(c.selected));
            EXPECT_EQ(activityLines(), (std::vector<std::string>{name + " Activity Start", name + " OnInit"}));
        }
    }
}

// `selected` is a position, not a level: in {4, 3, 2, 1, 0} level 1 sits at position 3, so A3
// runs. With level 1 listed twice in {0, 1, 1, 3}, the earlier A1 wins. Level 2 is missing from
// {0, 1, 3} but lies inside its range, so nothing is chosen in its place.
INSTANTIATE_TEST_SUITE_P(
    LevelTable, Selection,
    ::testing::Values(SelectionCase{"ThirdOfFive", {0, 1, 2, 3, 4}, 2, 2},
                      SelectionCase{"FirstOfTwoWithTheSameLevel", {0, 1, 1, 3}, 1, 1},
                      SelectionCase{"TableOutOfOrder", {4, 3, 2, 1, 0}, 1, 3},
                      SelectionCase{"NoRowForALevelInsideTheTable", {0, 1, 3}, 2, -1},
                      SelectionCase{"FreshInstallPlaysLevelZero", {1, 0}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 1 starts A1, then level 2 finds no row. All three objects go inactive, yet currentActivity
// still points to A1, so a non-null selection does not mean that an activity is running.
TEST_F(ActivityFixture, NoMatchSwitchesEverythingOffAndKeepsTheLastSelection)
{
    Start(SceneSetup({0, 1, 3}), 1);
    e.preferences().SetInt("Activity", 2);
    manager().NextActivity();
    EXPECT_FALSE(active(0) || active(1) || active(2));
    EXPECT_EQ(manager().currentActivity.get(), &activity(1));
}

// A stored level below 0 or past the last one (a damaged or hand-edited preference) plays the
// nearest level open to the player, and is stored so that next and restart go on from it.
struct OutOfRangeCase {
    const char* name;
    int activityKey;
    int unlockLevel;
    // Serves as both the expected level and the expected table position, which works because this
    // suite's table is 0 to 4 in order.
    int played;
    friend void PrintTo(const OutOfRangeCase& c, std::ostream* os) { *os << c.name; }
};

class OutOfRange : public ActivityFixture, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRange, PlaysTheNearestOpenLevelWithOneWarning)
{
    const OutOfRangeCase& c = GetParam();
    // Set before Start because the replacement for a level past the end depends on it during that
    // first start.
    e.preferences().SetInt("UnlockLevel", c.unlockLevel);
    Start(SceneSetup({0, 1, 2, 3, 4}), c.activityKey);
    manager().NextActivity();  // a second start finds the stored level in range
    world.Frames(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(active(i), i == c.played) << "A" << i;
    EXPECT_EQ(e.preferences().GetInt("Activity"), c.played);
    // Counts warnings from any source over both starts, so a total of one also proves that the
    // second start, reading the corrected level, gave none.
    int warnings = 0;
    for (const auto& line : world.log->lines)
        warnings += line.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(lines("\"Activity\" " + std::to_string(c.activityKey) + " is no level (0 to 4); playing level " +
                    std::to_string(c.played)),
              1);
}

// Negative levels go to 0. Past the end, the unlock level decides within the table's bounds: 5
// with unlock 2 plays 2, 5 with unlock 5 is held to the last level 4, and 9 with unlock -3 plays
// 0. The smallest int is written as a subtraction because 2147483648 does not fit in an int
// literal.
INSTANTIATE_TEST_SUITE_P(
    StoredLevel, OutOfRange,
    ::testing::Values(OutOfRangeCase{"BelowZero", -1, 2, 0}, OutOfRangeCase{"FarBelowZero", -2147483647 - 1, 0, 0},
                      OutOfRangeCase{"PastTheLastLevel", 5, 2, 2},
                      OutOfRangeCase{"PastTheLastLevelWithAllFinished", 5, 5, 4},
                      OutOfRangeCase{"WithADamagedUnlockLevel", 9, -3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// NextActivity goes by the stored level and does not advance it, so with "Activity" still 1 it
// starts A1 again. The frame after each start lets the zero wait end; without it that start's
// OnInit line would be missing.
TEST_F(ActivityFixture, EveryNextActivityRunsTheStartAgain)
{
    Start(SceneSetup({0, 1}), 1);
    world.Frames(1);
    manager().NextActivity();
    world.Frames(1);
    EXPECT_EQ(activityLines(), (std::vector<std::string>{"A1 Activity Start", "A1 OnInit", "A1 Activity Start",
                                                          "A1 OnInit"}));
}

// The two steps straddle the 3-second wait, 2.9 s before it and 3.1 s after it, which leaves room
// for frame rounding.
TEST_F(ActivityFixture, StartWaitFollowsGameTimeAndStallsWhileTimeStands)
{
    Start(SceneSetup({0}, R"("OnInitDelayTimer": 3)"), 0);
    world.Seconds(2.9);
    EXPECT_EQ(lines("A0 OnInit"), 0);
    world.Seconds(0.2);
    EXPECT_EQ(lines("A0 OnInit"), 1);

    // Again with the clock stopped: nothing until time runs again.
    e.time.timeScale = 0.0f;
    // Restarts the wait directly on the activity, without a new selection, so the count of 1 from
    // the first half carries over and must reach 2.
    activity(0).OnActivityInit();
    world.Seconds(10);
    EXPECT_EQ(lines("A0 OnInit"), 1);
    e.time.timeScale = 1.0f;
    world.Seconds(3.1);
    EXPECT_EQ(lines("A0 OnInit"), 2);
}

// Checks on both sides of the 2-second delay, at 1.9 s and 2.1 s. The reported 100 is the amount
// for a scene that sets no Cash.
TEST_F(ActivityFixture, DelayedCompletionReportsAfterItsDelay)
{
    Start(SceneSetup({0}), 0);
    activity(0).ActivityComplete(2.0f);
    world.Seconds(1.9);
    EXPECT_TRUE(hud().empty());
    world.Seconds(0.2);
    EXPECT_EQ(hud(), (std::vector<std::string>{"MissionComplete 100"}));
}

// Switches the object off halfway through the 2-second delay, then runs well past its end. The two
// log checks show that the completion itself never ran, not just that the HUD was not told.
TEST_F(ActivityFixture, DelayedCompletionIsDroppedWhenTheActivityIsSwitchedOff)
{
    Start(SceneSetup({0}), 0);
    activity(0).ActivityComplete(2.0f);
    world.Seconds(1.0);
    activity(0).gameObject().SetActive(false);
    world.Seconds(3.0);
    EXPECT_TRUE(hud().empty());
    EXPECT_EQ(lines("A0 Activity Completed"), 0);
    EXPECT_EQ(lines("A0 OnComplete"), 0);
}

// The marker is away from the origin and turned 90 degrees, while the scene gives the player no
// transform of its own, so a start that left the player in place would fail both checks.
TEST_F(ActivityFixture, StartPlacesThePlayerOnItsMarker)
{
    Start(SceneSetup({0}, R"("PlayerInitPosition": {"ref": "/Marker"})"), 0);
    const engine::Transform& player = world.Find("/Player")->transform();
    const engine::Transform& marker = world.Find("/Marker")->transform();
    EXPECT_NEAR(glm::distance(player.position(), marker.position()), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::Quat::Angle(player.rotation(), marker.rotation()), 0.0f, 1e-3f);
}

// How each way of ending a mission reaches the HUD, the scene events and the analytics lines, in order.
struct EndingCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. Both objects are
    // passed so that a case can end the mission through either one.
    void (*end)(Kest::ActivityManager&, Kest::Activity&);
    std::vector<std::string> hud;
    std::vector<std::string> lines;  // after "A0 Activity Start" and "A0 OnInit"
    friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

class Ending : public ActivityFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Ending, ReportsInOrder)
{
    const EndingCase& c = GetParam();
    Start(SceneSetup({0}, R"("Cash": 250)"), 0);
    // Lets the zero start wait end, so that "A0 OnInit" is logged before the ending; the expected
    // list relies on it.
    world.Frames(1);
    c.end(manager(), activity(0));
    EXPECT_EQ(hud(), c.hud);
    std::vector<std::string> expected{"A0 Activity Start", "A0 OnInit"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(activityLines(), expected);
}

// The orders differ on purpose of the comparison: a completion logs its own line before OnComplete
// fires, while a skip fires OnComplete first and logs afterwards. Endings called on the manager
// add its own line last, "A0Skip" or "A0failed", with no space after the name.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Ending,
    ::testing::Values(
        EndingCase{"Complete", [](Kest::ActivityManager&, Kest::Activity& a) { a.ActivityComplete(); },
                   {"MissionComplete 250"}, {"A0 Activity Completed", "A0 OnComplete"}},
        EndingCase{"Failed", [](Kest::ActivityManager&, Kest::Activity& a) { a.ActivityFailed(); },
                   {"MissionFailed"}, {"A0 OnFailed"}},
        EndingCase{"Skipped", [](Kest::ActivityManager& m, Kest::Activity&) { m.SkipActivity(); },
                   {"MissionSkip 250"}, {"A0 OnComplete", "A0 Activity Skipped"}},
        EndingCase{"ManagerCompletes", [](Kest::ActivityManager& m, Kest::Activity&) { m.CurrentActivityComplete(); },
                   {"MissionComplete 250"}, {"A0 Activity Completed", "A0 OnComplete", "A0Skip"}},
        EndingCase{"ManagerFails", [](Kest::ActivityManager& m, Kest::Activity&) { m.CurrentActivityFailed(); },
                   {"MissionFailed"}, {"A0 OnFailed", "A0failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A mission reports one outcome per start: whatever ends it first is shown, and what comes after
// (the timer running out behind the complete panel, a second skip press) reaches neither the HUD
// nor the scene events nor analytics.
struct SecondEndingCase {
    // Used in the expected log line as well as in the test name, so it has to match the word the
    // activity logs for that outcome.
    const char* name;
    void (*end)(Kest::ActivityManager&, Kest::Activity&);
    friend void PrintTo(const SecondEndingCase& c, std::ostream* os) { *os << c.name; }
};

class SecondEnding : public ActivityFixture, public ::testing::WithParamInterface<SecondEndingCase> {};

TEST_P(SecondEnding, IsDroppedUntilTheMissionStartsAgain)
{
    Start(SceneSetup({0}), 0);
    world.Frames(1);
    manager().SkipActivity();
    // A copy taken after the skip, to which the one line about the dropped ending is added; any
    // other line from the second ending breaks the comparison.
    std::vector<std::string> expected = activityLines();
    GetParam().end(manager(), activity(0));
    // The completion case asks for a 0.1 s delay, so half a second is enough for a wrongly
    // scheduled report to show up.
    world.Seconds(0.5);  // a delayed completion's wait
    EXPECT_EQ(hud(), (std::vector<std::string>{"MissionSkip 100"}));
    expected.push_back("A0 has ended; a later " + std::string(GetParam().name) + " is not reported");
    EXPECT_EQ(activityLines(), expected);

    manager().NextActivity();  // started again, the mission can end again
    world.Frames(1);
    activity(0).ActivityFailed();
    // The HUD list is not cleared by a restart, so the earlier skip stays in front of the new
    // failure.
    EXPECT_EQ(hud(), (std::vector<std::string>{"MissionSkip 100", "MissionFailed"}));
}

INSTANTIATE_TEST_SUITE_P(
    AfterASkip, SecondEnding,
    ::testing::Values(
        SecondEndingCase{"completion", [](Kest::ActivityManager&, Kest::Activity& a) { a.ActivityComplete(0.1f); }},
        SecondEndingCase{"failure", [](Kest::ActivityManager& m, Kest::Activity&) { m.CurrentActivityFailed(); }},
        SecondEndingCase{"skip", [](Kest::ActivityManager& m, Kest::Activity&) { m.SkipActivity(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The skip comes while the 0.5 s wait is still running. Running on to 1 s passes its end, where
// the activity has to notice that it has ended and log that instead of firing OnInit.
TEST_F(ActivityFixture, AMissionEndedDuringItsStartWaitNeverOpens)
{
    Start(SceneSetup({0}, R"("OnInitDelayTimer": 0.5)"), 0);
    manager().SkipActivity();
    world.Seconds(1.0);
    EXPECT_EQ(lines("A0 OnInit"), 0);
    EXPECT_EQ(lines("A0 has ended; its opening steps do not start"), 1);
}

// Level 1 lies between 0 and 2 but has no row, so it is not corrected and currentActivity stays
// null. All three calls must cope with that and leave no trace.
TEST_F(ActivityFixture, WithoutASelectionTheManagerEndsNothing)
{
    Start(SceneSetup({0, 2}), 1);
    manager().CurrentActivityComplete();
    manager().CurrentActivityFailed();
    manager().SkipActivity();
    EXPECT_TRUE(hud().empty());
    EXPECT_TRUE(activityLines().empty());
}

// With the HUD object destroyed only the log can be checked: the completion line and the scene
// event must still come, each once.
TEST_F(ActivityFixture, WithoutAHudTheMissionStillEnds)
{
    Start(SceneSetup({0}), 0);
    world.engine.DestroyImmediate(*world.Find("/HUD"));
    activity(0).ActivityComplete();
    EXPECT_EQ(lines("A0 Activity Completed"), 1);
    EXPECT_EQ(lines("A0 OnComplete"), 1);
}

// The spare HUD is loaded additively, so the mission scene stays, and with RegisterOnWake false it
// does not register itself. It can therefore receive the report only if the restart searches for
// it.
TEST_F(ActivityFixture, WhenTheRegisteredHudIsGoneTheNextStartFindsAnother)
{
    Start(SceneSetup({0}), 0);
    ASSERT_TRUE(world.Load("Extra", R"({"objects": [{"name": "SpareHud", "components": [
        {"type": "FakeHud", "fields": {"RegisterOnWake": false}}]}]})",
                           engine::LoadSceneMode::Additive))
        << world.lastError;
    // Has to come before NextActivity, since it is the missing registered HUD that makes the start
    // look for another.
    world.engine.DestroyImmediate(*world.Find("/HUD"));
    manager().NextActivity();  // the start looks the HUD up again
    activity(0).ActivityComplete();
    EXPECT_EQ(world.Get<FakeHud>("/SpareHud").calls, (std::vector<std::string>{"MissionComplete 100"}));
}

// Two frames give the game manager time to start, and level 1 must still not open; a direct Init()
// then selects A1 at once, without a further frame.
TEST_F(ActivityFixture, WithoutTheBroadcastOnlyInitStartsTheSequence)
{
    Start(SceneSetup({0, 1}, "", true, false), 1);
    world.Frames(2);
    EXPECT_FALSE(active(0) || active(1));
    manager().Init();
    EXPECT_TRUE(active(1));
    EXPECT_EQ(lines("A1 Activity Start"), 1);
}

TEST_F(ActivityFixture, InstanceIsTheFirstManagerThatWoke)
{
    Start(SceneSetup({0}), 0);
    EXPECT_EQ(Kest::ActivityManager::Instance(), &manager());
}

struct UnlockCase {
    int activityKey;
    int unlockLevel;
    int unlockAfter;
    friend void PrintTo(const UnlockCase& c, std::ostream* os)
    {
        *os << "Activity " << c.activityKey << ", UnlockLevel " << c.unlockLevel;
    }
};

class Unlock : public ActivityFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, RaisesOnlyWhenTheFurthestLevelWasPlayed)
{
    const UnlockCase& c = GetParam();
    Start(SceneSetup({0, 1, 2, 3, 4}), c.activityKey);
    // Set after Start, so the value compared at the end can only have been changed by the unlock
    // call, not by the start.
    e.preferences().SetInt("UnlockLevel", c.unlockLevel);
    manager().NexActivityUnlock();
    EXPECT_EQ(e.preferences().GetInt("UnlockLevel"), c.unlockAfter);
    // Unlocking leaves the stored level alone; choosing the next level to play is a separate step.
    EXPECT_EQ(e.preferences().GetInt("Activity"), c.activityKey);
}

// The unlock level rises by one only when it equals the level played. Finishing 4 with unlock 4
// stores 5, one past the last level, which the level selection has to accept. Replaying 2 with
// unlock 4 changes nothing, and neither does playing 3 with unlock 1.
INSTANTIATE_TEST_SUITE_P(Keys, Unlock,
                         ::testing::Values(UnlockCase{0, 0, 1}, UnlockCase{4, 4, 5}, UnlockCase{2, 4, 4},
                                           UnlockCase{3, 1, 1}));

// Wiring faults are load errors naming the file, the object, the component and the field.
struct WiringCase {
    const char* name;
    // The whole JSON object for the manager's "fields", braces included, pasted into the scene as
    // it stands.
    const char* sequenceFields;
    // Searched for inside the error text rather than compared with all of it, so wording after the
    // field name may change freely.
    const char* expected;
    friend void PrintTo(const WiringCase& c, std::ostream* os) { *os << c.name; }
};

class Wiring : public ActivityFixture, public ::testing::WithParamInterface<WiringCase> {};

// The load itself must fail, so no frame is run and the scene needs neither game manager nor
// player. "Broken" is the scene name passed to Load, and finding it in the error shows that the
// file is named.
TEST_P(Wiring, FailsTheLoad)
{
    const WiringCase& c = GetParam();
    const std::string scene = std::string(R"({"objects": [
      {"name": "NotAnActivity"},
      {"name": "A0", "components": [{"type": "Kest::Activity"}]},
      {"name": "Sequence", "components": [{"type": "Kest::ActivityManager", "fields": )") +
                              c.sequenceFields + "}]}]}";
    EXPECT_FALSE(world.Load("Broken", scene));
    EXPECT_NE(world.lastError.find(c.expected), std::string::npos) << world.lastError;
    EXPECT_NE(world.lastError.find("Broken"), std::string::npos) << world.lastError;
}

// The path in the error goes as deep as the fault: a bad reference names Activity.m_Activity, an
// unknown key names that key, and a row that is no object at all can name only the Activity list.
INSTANTIATE_TEST_SUITE_P(
    Faults, Wiring,
    ::testing::Values(
        WiringCase{"RowToAnObjectWithoutActivity",
                   R"({"Activity": [{"LevelIndex": 0, "m_Activity": {"ref": "/NotAnActivity"}}]})",
                   "/Sequence: Kest::ActivityManager: Activity.m_Activity"},
        WiringCase{"RowToNoObject", R"({"Activity": [{"LevelIndex": 0, "m_Activity": {"ref": "/Gone"}}]})",
                   "/Sequence: Kest::ActivityManager: Activity.m_Activity"},
        WiringCase{"RowWithAnUnknownKey", R"({"Activity": [{"Level": 0}]})",
                   "/Sequence: Kest::ActivityManager: Activity.Level"},
        WiringCase{"RowThatIsNotAnObject", R"({"Activity": [3]})", "/Sequence: Kest::ActivityManager: Activity"}),
    [](const auto& info) { return std::string(info.param.name); });

// Event calls are checked when the scene loads, not when the event fires: first an operation the
// activity does not offer, then a known one whose "arg" is left out.
TEST_F(ActivityFixture, AnEventCallingAMissingOperationFailsTheLoad)
{
    EXPECT_FALSE(world.Load("Broken", R"({"objects": [
      {"name": "A0", "components": [{"type": "Kest::Activity", "fields": {
         "OnComplete": [{"target": "/A0", "call": "Finish"}]}}]}]})"));
    EXPECT_NE(world.lastError.find("/A0: Kest::Activity: OnComplete"), std::string::npos) << world.lastError;

    // The scene form of ActivityComplete carries its delay.
    EXPECT_FALSE(world.Load("Broken", R"({"objects": [
      {"name": "A0", "components": [{"type": "Kest::Activity", "fields": {
         "OnInit": [{"target": "/A0", "call": "ActivityComplete"}]}}]}]})"));
    EXPECT_NE(world.lastError.find("argument must be a number"), std::string::npos) << world.lastError;
}

}  // namespace
