/*
 * Runs small scenes through the game manager and checks its per-frame callback list, its start-up
 * work and its operations on the world. In the fixture three Ticker components add themselves to
 * the list when enabled and write their names into one shared vector, which therefore shows order
 * and repetition across objects. The start-up tests load scenes of their own, in which the player,
 * the music or the tickers may be absent. The manager is reached through Instance, whose answer
 * must follow the scenes as they are replaced.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/IControlSwitch.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "tests/core/CoreWorld.h"

namespace {

// Stands in for the player's input component: the control switch and an initialisation hook.
class FakeInput : public engine::Component, public Kest::IControlSwitch {
public:
    bool canControl = true;
    // Null means calls to Init are not recorded; a test that sets it must keep the vector alive
    // while frames run.
    std::vector<std::string>* order = nullptr;

    bool GetCanControl() const override { return canControl; }
    void SetCanControl(bool value) override { canControl = value; }
    void Init()
    {
        if (order)
            order->push_back(gameObject().name());
    }
    static void describe(engine::TypeBuilder<FakeInput>&) {}
};

// `world` is declared before `e`, which refers into it. `ticks` is declared last but still exists
// before the constructor body hands it to the tickers, because member initialisers run first.
struct GameManagerFixture : ::testing::Test {
    CoreWorld world;
    engine::Engine& e = world.engine;
    Kest::GameManager* manager = nullptr;

    GameManagerFixture()
    {
        // The loader finds components by these names, so both types are registered before the
        // scene is loaded.
        e.registry.Add<Ticker>("Ticker");
        e.registry.Add<FakeInput>("FakeInput");
        const bool loaded = world.Load("Gameplay", R"({"objects": [
          {"name": "Manager", "components": [{"type": "Kest::GameManager",
             "fields": {"Player": {"ref": "/Player"}, "hintText": {"ref": "/Hint"}}}]},
          {"name": "Player", "components": [{"type": "Animator"}, {"type": "FakeInput"}]},
          {"name": "Hint", "components": [{"type": "Text"}]},
          {"name": "A", "components": [{"type": "Ticker"}]},
          {"name": "B", "components": [{"type": "Ticker"}]},
          {"name": "C", "components": [{"type": "Ticker"}]}]})");
        // A non-fatal check, because the ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(loaded) << world.lastError;
        manager = Kest::GameManager::Instance(e);
        // A Ticker starts with a vector of its own. Replacing it here, before the first frame,
        // puts the ticks of A, B and C into one sequence.
        for (const char* name : {"A", "B", "C"})
            ticker(name).ticks = ticks;
    }
    Ticker& ticker(const char* name) { return *world.Find(std::string("/") + name)->GetComponent<Ticker>(); }
    std::shared_ptr<std::vector<std::string>> ticks = std::make_shared<std::vector<std::string>>();
};

}  // namespace

TEST_F(GameManagerFixture, TicksRunInRegistrationOrderOncePerFrame)
{
    world.Frames(2);
    EXPECT_EQ(*ticks, (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
}

TEST_F(GameManagerFixture, EnableDisableEnableTicksOnceAndDoubleAddTicksTwice)
{
    Ticker& b = ticker("B");
    // Disabling calls RemoveUpdate and enabling calls AddUpdate, which appends: A, B, C becomes A,
    // C and then A, C, B.
    b.setEnabled(false);
    b.setEnabled(true);  // now last in the list, and only once
    world.Frames(1);
    EXPECT_EQ(*ticks, (std::vector<std::string>{"A", "C", "B"}));

    ticks->clear();
    // The list does not reject duplicates, so adds and removes have to be paired by the caller.
    b.AddUpdate();  // a second registration: ticked twice
    world.Frames(1);
    EXPECT_EQ(*ticks, (std::vector<std::string>{"A", "C", "B", "B"}));
    ticks->clear();
    b.RemoveUpdate();  // removes one copy
    world.Frames(1);
    EXPECT_EQ(*ticks, (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(GameManagerFixture, ChangesDuringARunTakeEffectFromTheNextRun)
{
    // Taking A out in place could shift B into its slot and skip it, and adding C in place would
    // tick C twice in this frame. Both changes must wait, leaving B, C, C for the next run.
    ticker("A").removeSelfOnTick = true;
    Ticker& b = ticker("B");
    b.addOtherOnTick = true;
    b.other = &ticker("C");  // C is added a second time while the list runs
    world.Frames(1);
    EXPECT_EQ(*ticks, (std::vector<std::string>{"A", "B", "C"}));  // A still followed by the rest
    ticks->clear();
    b.addOtherOnTick = false;
    world.Frames(1);
    EXPECT_EQ(*ticks, (std::vector<std::string>{"B", "C", "C"}));  // A gone, the new C there
}

TEST_F(GameManagerFixture, RemovingWhatIsNotThereChangesNothing)
{
    engine::CallbackList list;
    Ticker& a = ticker("A");
    // A callback built afresh from the same method and object equals the stored one, which is how
    // Remove finds its entry. The three removals cover an empty list, the same method on another
    // object, and a match.
    list.Remove(Kest::GameManager::TickUpdate::To<&Ticker::TickUpdate>(&a));
    EXPECT_TRUE(list.empty());
    list.Add(Kest::GameManager::TickUpdate::To<&Ticker::TickUpdate>(&a));
    list.Remove(Kest::GameManager::TickUpdate::To<&Ticker::TickUpdate>(&ticker("B")));
    EXPECT_EQ(list.size(), 1);
    list.Remove(Kest::GameManager::TickUpdate::To<&Ticker::TickUpdate>(&a));
    EXPECT_TRUE(list.empty());  // an emptied list is stored as no list
    // Running an emptied list must simply return.
    list.Run();
}

TEST(GameManagerStart, RunsTheInitialisationListOnceFindsTheControllerAndMarksTheTutorial)
{
    CoreWorld local;
    local.engine.registry.Add<FakeInput>("FakeInput");
    // Starts from 7 so that the 1 read at the end can only come from the manager's start-up.
    local.engine.preferences().SetInt("Tutorial", 7);
    ASSERT_TRUE(local.Load("Gameplay", R"({"objects": [
      {"name": "Manager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Player"}}}]},
      {"name": "Player", "components": [{"type": "Animator"}, {"type": "FakeInput"}]},
      {"name": "Music", "tag": "BGM", "components": [{"type": "AudioSource"}]}]})"))
        << local.lastError;
    auto* game = Kest::GameManager::Instance(local.engine);
    auto* input = local.Find("/Player")->GetComponent<FakeInput>();
    std::vector<std::string> order;
    input->order = &order;
    // Added after loading but before the first frame, in time for the start-up run. Three frames
    // follow, so a list run per frame would record the name three times.
    game->m_InitAllBehavior.Add(Kest::GameManager::m_InitAll::To<&FakeInput::Init>(input));
    local.Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"Player"}));  // once, at start
    EXPECT_EQ(local.engine.time.targetFrameRate, 60);
    // The scene sets only Player; the manager must find the control switch on that object itself.
    EXPECT_EQ(game->Controller.get(), input);
    EXPECT_TRUE(local.Find("/Music")->GetComponent<engine::AudioSource>()->mute);
    EXPECT_EQ(local.engine.preferences().GetInt("Tutorial"), 1);

    game->SetControlls(false);
    EXPECT_FALSE(input->canControl);
    game->SetControlls(true);
    EXPECT_TRUE(input->canControl);
}

TEST(GameManagerStart, ASceneWithoutMusicOrTickersStartsQuietly)
{
    CoreWorld local;
    ASSERT_TRUE(local.Load("Gameplay", R"({"objects": [{"name": "Manager", "components": [{"type": "Kest::GameManager"}]}]})"));
    // With no player, music or listeners there is nothing to find, yet start-up must log nothing
    // and still mark the tutorial.
    local.Frames(5);
    EXPECT_TRUE(local.log->lines.empty());
    EXPECT_EQ(local.engine.preferences().GetInt("Tutorial"), 1);
}

TEST_F(GameManagerFixture, SceneOperationsChangeTheWorld)
{
    // Additive loading keeps the first scene, so `manager` and the player stay valid while the
    // marker is added.
    world.Load("Gameplay2", R"({"objects": [{"name": "Marker", "transform": {"position": [4, 5, 6], "rotation": [0, 90, 0]}}]})",
               engine::LoadSceneMode::Additive);
    manager->SetPlayerPosition(world.Find("/Marker")->transform());
    const auto& player = world.Find("/Player")->transform();
    EXPECT_FLOAT_EQ(player.position().x, 4.0f);
    EXPECT_NEAR(player.eulerAngles().y, 90.0f, 1e-3f);
    manager->TimeScale(0.3f);
    EXPECT_FLOAT_EQ(e.time.timeScale, 0.3f);
    manager->changeHintText("Find the nest");
    EXPECT_EQ(world.Find("/Hint")->GetComponent<engine::Text>()->text, "Find the nest");
}

TEST_F(GameManagerFixture, InstanceIsFoundAgainAfterTheStoredOneIsDestroyed)
{
    EXPECT_EQ(Kest::GameManager::Instance(e), world.Find("/Manager")->GetComponent<Kest::GameManager>());
    // This load replaces the scene and destroys the first manager, so the stored pointer must be
    // dropped and the search repeated. The fixture's `manager` must not be used after this.
    world.Load("Other", R"({"objects": [{"name": "Second", "components": [{"type": "Kest::GameManager"}]}]})");
    EXPECT_EQ(Kest::GameManager::Instance(e), world.Find("/Second")->GetComponent<Kest::GameManager>());
    world.Load("Empty", R"({"objects": []})");
    // With no manager in the scene the answer is null; Instance does not create one.
    EXPECT_EQ(Kest::GameManager::Instance(e), nullptr);
}
