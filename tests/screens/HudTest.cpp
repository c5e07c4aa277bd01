/*
 * Drives the mission HUD, Kest::UIManager, in a small scene built from JSON and checks its panels,
 * fades, control lock and level changes. The Hud fixture writes the stored keys, loads a level
 * scene with a GameManager, a player with a fake control switch and the HUD, and then steps frames
 * by hand. Calls on the HUD are judged by which objects are active, by the stored keys and by the
 * arrival of a second scene that holds nothing but a marker object. Expected times are counted in
 * frames of 1/60 second.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "core/IControlSwitch.h"
#include "core/IHudControls.h"
#include "core/IMissionScreens.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/UIManager.h"
#include "tests/screens/ScreensWorld.h"

namespace {

// The player's control switch, as the input component offers it to the game manager.
class FakeInput : public engine::Component, public Kest::IControlSwitch {
public:
    bool canControl = true;
    bool GetCanControl() const override { return canControl; }
    void SetCanControl(bool value) override { canControl = value; }
    // Registers no fields, so a scene can name the type but not set canControl.
    static void describe(engine::TypeBuilder<FakeInput>&) {}
};

// Builds five level objects and the manager's table that refers to them by path. Row i has
// LevelIndex i and points to /Activities/Level followed by i, so the two lists must be built from
// the same name.
std::string Activities()
{
    std::string rows;
    std::string objects;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Level" + std::to_string(i);
        // The comma goes before each row except the first, which keeps the JSON free of a trailing
        // one.
        rows += std::string(i ? "," : "") + R"({"LevelIndex": )" + std::to_string(i) +
                R"(, "m_Activity": {"ref": "/Activities/)" + name + R"("}})";
        objects += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "components": [{"type": "Kest::Activity"}]})";
    }
    return R"({"name": "Activities", "components": [{"type": "Kest::ActivityManager", "fields": {
        "InitFromGameManager": true, "Activity": [)" + rows + R"(]}}], "children": [)" + objects + "]}";
}

// The refs are scene paths and must match the child names below. The panels start inactive and the
// Indicators and Hint groups start at alpha 0, so a test can see the HUD bring them up.
const char* kHud = R"({"name": "HUD", "components": [{"type": "Kest::UIManager", "fields": {
    "ActionButton": {"ref": "/HUD/Controls/Action"}, "ControlsGroup": {"ref": "/HUD/Controls"},
    "HUDIndicatorGroup": {"ref": "/HUD/Indicators"}, "HintPanel": {"ref": "/HUD/Hint"},
    "InfoButton": {"ref": "/HUD/Info"}, "HintTxt": {"ref": "/HUD/Hint/Text"},
    "MissionCompletePanel": {"ref": "/HUD/Complete"}, "MissionFailedPanel": {"ref": "/HUD/Failed"},
    "AdIsLoading": {"ref": "/HUD/AdLoading"}, "Loading": {"ref": "/HUD/Loading"},
    "LoadingSlider": {"ref": "/HUD/Loading/Bar"}, "LoadingText": {"ref": "/HUD/Loading/Text"}}}],
  "children": [
    {"name": "Controls", "components": [{"type": "CanvasGroup"}],
     "children": [{"name": "Action", "components": [{"type": "Button"}]}]},
    {"name": "Indicators", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}}]},
    {"name": "Hint", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
       {"type": "TweenAnimation", "fields": {"id": "Open", "endValueFloat": 1, "duration": 0.5, "autoPlay": false}}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "Info", "components": [{"type": "Button"}]},
    {"name": "Complete", "active": false}, {"name": "Failed", "active": false},
    {"name": "AdLoading", "active": false},
    {"name": "Loading", "active": false, "children": [
       {"name": "Bar", "components": [{"type": "Slider"}]}, {"name": "Text", "components": [{"type": "Text"}]}]}]})";

struct Hud : ::testing::Test {
    ScreensWorld world;
    Kest::UIManager* hud = nullptr;

    Hud()
    {
        world.engine.registry.Add<FakeInput>("FakeInput");
        // The scene that the HUD loads on leaving a level. Finding /Reloaded therefore proves that
        // the change of scene went through.
        world.WriteScene("Gameplay", R"({"objects": [{"name": "Reloaded"}]})");
        // Matches the five levels that Activities builds.
        world.SetKey("TotalLevels", 5);
    }
    void Open(int level = 0)
    {
        // Stored before the load, because the level scene picks its activity from this key while
        // it starts.
        world.SetKey("Activity", level);
        const bool loaded = world.Load("Level", std::string(R"({"objects": [
          {"name": "Manager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Player"}}}]},
          {"name": "Player", "components": [{"type": "Animator"}, {"type": "FakeInput"}]},)") +
                                          Activities() + "," + kHud + "]}");
        ASSERT_TRUE(loaded) << world.lastError;
        // Fetched again on each Open, since the scene just loaded brings its own UIManager.
        hud = Kest::UIManager::Instance(world.engine);
        world.Frames(1);
    }
    float ControlsAlpha() { return world.Find("/HUD/Controls")->GetComponent<engine::CanvasGroup>()->alpha; }
    bool CanControl() { return world.Find("/Player")->GetComponent<FakeInput>()->canControl; }
};

}  // namespace

TEST_F(Hud, ItRegistersAsTheMissionsScreensAndInitialisesFromTheGameManager)
{
    Open();
    EXPECT_EQ(Kest::IMissionScreens::Instance(world.engine), hud);
    EXPECT_FALSE(world.Active("/HUD/Controls/Action"));
    EXPECT_EQ(hud->GetActionButton(), world.Find("/HUD/Controls/Action")->GetComponent<engine::Button>());
    EXPECT_EQ(Kest::IHudControls::Instance(world.engine)->GetControlsGroup(),
              world.Find("/HUD/Controls")->GetComponent<engine::CanvasGroup>());
    // Open has run one frame, so the fade stands at 1/60. The 29 frames that follow make it 30/60,
    // or 0.5.
    EXPECT_NEAR(ControlsAlpha(), 1.0f / 60.0f, 1e-4f);  // set to 0 at start, then fading in
    world.Frames(29);
    EXPECT_NEAR(ControlsAlpha(), 0.5f, 1e-3f);
}

TEST_F(Hud, FocusTakesControlAndFadesTheControlsOutOverOneSecondOfGameTime)
{
    Open();
    world.Frames(60);
    hud->Focus(true);
    EXPECT_FALSE(CanControl());
    // The controls stop responding at once, while they are still fading out.
    EXPECT_FALSE(world.Find("/HUD/Controls")->GetComponent<engine::CanvasGroup>()->interactable);
    world.Frames(30);
    EXPECT_NEAR(ControlsAlpha(), 0.5f, 1e-3f);
    world.engine.time.timeScale = 0.0f;
    world.Frames(30);
    EXPECT_NEAR(ControlsAlpha(), 0.5f, 1e-3f);  // stalls while time stands
    world.engine.time.timeScale = 1.0f;
    hud->Focus(false);
    EXPECT_TRUE(CanControl());
    // Half the fade is left, which takes 30 frames; one more lets it reach exactly 1.
    world.Frames(31);
    EXPECT_EQ(ControlsAlpha(), 1.0f);
    EXPECT_EQ(world.Find("/HUD/Indicators")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
}

struct EndCase {
    const char* how;
    // Both ways of finishing a level take a reward, so one pointer type covers them. MissionFailed
    // takes none and has its own test.
    void (Kest::UIManager::*end)(int reward);
};

// GoogleTest finds this by the argument's type and prints the text for the parameter instead of
// its raw bytes.
void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.how;
}

struct LevelEnd : Hud, ::testing::WithParamInterface<EndCase> {};

TEST_P(LevelEnd, ShowsTheCompletePanelAndTheAdNoticeForTwoRealSecondsThenAsksForAnInterstitial)
{
    Open();
    (hud->*GetParam().end)(100);
    EXPECT_TRUE(world.Active("/HUD/Complete"));
    EXPECT_TRUE(world.Active("/HUD/AdLoading"));
    EXPECT_TRUE(hud->isFocus);
    EXPECT_FALSE(CanControl());
    // With game time stopped, the notice can only end if its wait runs on real time.
    world.engine.time.timeScale = 0.0f;
    // 119 frames are about 1.98 seconds, just short of the two; the two frames after them pass it
    // at 121.
    world.Frames(119);
    EXPECT_TRUE(world.Active("/HUD/AdLoading"));
    EXPECT_EQ(world.log->Count("Ads Error"), 0);
    world.Frames(2);
    EXPECT_FALSE(world.Active("/HUD/AdLoading"));
    EXPECT_EQ(world.log->Count("Ads Error"), 1);  // no facade yet: the request is logged as failed
    EXPECT_TRUE(world.Active("/HUD/Complete"));
}

INSTANTIATE_TEST_SUITE_P(Hud, LevelEnd,
                         ::testing::Values(EndCase{"completing", &Kest::UIManager::MissionComplete},
                                           EndCase{"skipping", &Kest::UIManager::MissionSkip}));

TEST_F(Hud, FailingShowsTheFailedPanelInFocus)
{
    Open();
    hud->MissionFailed();
    EXPECT_TRUE(world.Active("/HUD/Failed"));
    EXPECT_TRUE(hud->isFocus);
    EXPECT_FALSE(CanControl());
}

// A shot, a conversation or a cutscene that ends behind a result panel hands its focus back; the
// panel keeps it, so the bird cannot be moved under the panel.
TEST_F(Hud, AResultPanelKeepsFocusModeUntilTheSceneIsLeft)
{
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "failed panel" : "complete panel");
        Open();
        // Leaving focus is then asked for as a shot or conversation would do it, and has to be
        // refused.
        failed ? hud->MissionFailed() : hud->MissionSkip(100);
        hud->Focus(false);
        EXPECT_TRUE(hud->isFocus);
        EXPECT_FALSE(CanControl());
        EXPECT_FALSE(world.Find("/HUD/Controls")->GetComponent<engine::CanvasGroup>()->interactable);
    }
}

TEST_F(Hud, ANewHintHidesTheInfoButtonAndReopensThePanel)
{
    Open();
    hud->ChangeHint("Fly to the nest");
    EXPECT_FALSE(world.Active("/HUD/Info"));
    EXPECT_EQ(world.Find("/HUD/Hint/Text")->GetComponent<engine::Text>()->text, "Fly to the nest");
    EXPECT_TRUE(world.Find("/HUD/Hint")->GetComponent<engine::TweenAnimation>()->isPlaying());
    // The panel opens in 0.5 seconds, which is 30 frames, so after 40 the tween has ended.
    world.Frames(40);
    EXPECT_EQ(world.Find("/HUD/Hint")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
}

// One row: the level being played, the furthest level unlocked before Next, and both values
// expected after it.
struct NextCase {
    int activity;
    int unlock;
    int expectedUnlock;
    int expectedActivity;  // -1: a random level
};

void PrintTo(const NextCase& c, std::ostream* out)
{
    *out << "Activity " << c.activity << ", UnlockLevel " << c.unlock;
}

struct NextLevel : Hud, ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, NextUnlocksOnlyFromTheFurthestLevelAndAdvancesOrDrawsARandomLevel)
{
    const NextCase c = GetParam();
    // A random level is drawn under a few seeds: one that always comes out the same is no draw.
    const bool random = c.expectedActivity < 0;
    std::set<int> drawn;
    for (int seed = 1; seed <= (random ? 4 : 1); ++seed) {
        world.engine.random.Seed(static_cast<std::uint64_t>(seed));
        // Written again for each seed, because Next may have raised it in the pass before, for
        // example from 4 to 5.
        world.SetKey("UnlockLevel", c.unlock);
        Open(c.activity);
        hud->MissionComplete(100);
        hud->Next();
        EXPECT_EQ(world.Key("UnlockLevel"), c.expectedUnlock);
        const int activity = world.Key("Activity");
        drawn.insert(activity);
        if (!random) {
            EXPECT_EQ(activity, c.expectedActivity);
            EXPECT_TRUE(world.log->Contains("Next " + std::to_string(c.expectedUnlock)));
            EXPECT_FALSE(world.Active("/HUD/Complete"));
            EXPECT_FALSE(world.Active("/HUD/Loading"));  // straight to the scene, no loading bar
            // The next level's object is switched on in the scene that is still loaded, before any
            // frame has run.
            EXPECT_TRUE(world.Active("/Activities/Level" + std::to_string(c.expectedActivity)));
        } else {
            EXPECT_GE(activity, 0);
            EXPECT_LT(activity, 5);
            EXPECT_TRUE(world.Active("/HUD/Loading"));
        }
        EXPECT_LT(world.FramesUntil([&] { return world.Find("/Reloaded") != nullptr; }), 10);
    }
    if (random) {
        // The loop ran at least once, so the set has a first element to print.
        EXPECT_GT(drawn.size(), 1u) << "seeds 1 to 4 all drew level " << *drawn.begin();
    }
}

INSTANTIATE_TEST_SUITE_P(Hud, NextLevel,
                         ::testing::Values(NextCase{2, 4, 4, 3},   // replaying an earlier level unlocks nothing
                                           NextCase{0, 0, 1, 1},   // the furthest level opens the next
                                           NextCase{3, 3, 4, 4},
                                           NextCase{4, 4, 5, -1},  // after the last level, a random one
                                           NextCase{4, 5, 5, -1}));

TEST_F(Hud, RandomLevelsStayInsideTheLevelCount)
{
    // A fixed seed makes the fifty draws the same on each run.
    world.engine.random.Seed(1);
    Open(4);
    std::set<int> drawn;
    for (int i = 0; i < 50; ++i) {
        hud->RandomLevel();
        const int level = world.Key("Activity");
        ASSERT_GE(level, 0);
        ASSERT_LT(level, 5);
        drawn.insert(level);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4})) << "fifty draws from five levels meet each of them";
}

TEST_F(Hud, RestartKeepsTheLevelAndReloadsBehindTheLoadingBar)
{
    Open(2);
    // The pair belongs together: 0.3 of the normal 0.02 step is 0.006. Restart has to restore
    // both.
    world.engine.time.timeScale = 0.3f;
    world.engine.time.fixedDeltaTime = 0.006f;  // as a strike's slow motion leaves them
    hud->Restart();
    EXPECT_EQ(world.engine.time.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.02f) << "no slow-motion physics step at full speed";
    EXPECT_TRUE(world.Active("/HUD/Loading"));
    auto* bar = world.Find("/HUD/Loading/Bar")->GetComponent<engine::Slider>();
    auto* text = world.Find("/HUD/Loading/Text")->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "0%");
    ASSERT_TRUE(hud->operation);
    hud->operation->allowSceneActivation = false;  // hold the new scene back once it is built
    // The bar reads the load in the routine phase, before the frame moves the load on a stage.
    world.Frames(2);  // the file was read: 0.3 of the load, a third of the bar
    // The bar shows the load divided by 0.9, the value at which a held load stops: 0.3 / 0.9 is a
    // third, shown as 33%.
    EXPECT_NEAR(bar->value(), 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(text->text, "33%");
    world.Frames(2);  // built and held at 0.9: a full bar
    EXPECT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(text->text, "100%");
    hud->operation->allowSceneActivation = true;
    EXPECT_LT(world.FramesUntil([&] { return world.Find("/Reloaded") != nullptr; }), 10);
    // Restart reloads without moving on, so the stored level is still the 2 it was opened with.
    EXPECT_EQ(world.Key("Activity"), 2);
}

// Both helpers are static, so no scene is opened. BoolFloat gives its second argument for true and
// its third for false; FloatBool goes the other way and is true when the value equals the second
// argument.
TEST_F(Hud, BoolFloatPicksAValueAndFloatBoolComparesWithThePositiveOne)
{
    EXPECT_EQ(Kest::UIManager::BoolFloat(true, 2.0f, -1.0f), 2.0f);
    EXPECT_EQ(Kest::UIManager::BoolFloat(false, 2.0f, -1.0f), -1.0f);
    EXPECT_TRUE(Kest::UIManager::FloatBool(0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(Kest::UIManager::FloatBool(1.0f, 0.5f, 1.0f));
}
