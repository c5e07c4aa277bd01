// The rating prompt and the no-connection notice: silent on the first start, the rating dialog
// and "RUR" 3 s of game time after every later start, its store link, the logged answers, and the
// no-connection message once per run at the first frame without a connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/AddIds.h"
#include "engine/device/Device.h"
#include "engine/device/FixedNetworkState.h"
#include "engine/dialogs/ModalDialogs.h"
#include "engine/net/WebRequests.h"
#include "engine/scene/GameObject.h"
#include "services/PopupView.h"
#include "services/ServicesComponents.h"
#include "tests/support/TestWorld.h"

namespace {

// A web layer whose requests get an answer, or none at all (a server that is down).
class PopupViewNetwork : public engine::WebClient {
public:
    // Read anew at each Start, so a test can flip it between requests through the fixture's
    // network pointer.
    bool up = true;

    // Finishes the request inside the call itself. Nothing is ever left pending, which is why Poll
    // has no work and running() can report 0.
    void Start(const std::shared_ptr<engine::WebRequest>& request) override
    {
        if (up)
            request->Succeed(200);
        else
            request->Fail(engine::WebRequest::Failure::Network, "no route to host");
    }
    void Poll() override {}
    int running() const override { return 0; }
};

// The object sits at the root under the name Popup; the test that looks up "/Popup" depends on
// that name.
constexpr const char* kMenu = R"({"objects": [{"name": "Popup", "components": [{"type": "PopupView"}]}]})";

struct PopupViewTest : ::testing::Test {
    TestWorld world;
    // Non-owning: SetUp hands the client itself to the WebRequests system and keeps only this
    // pointer for ServerAnswers.
    PopupViewNetwork* network = nullptr;
    engine::FixedNetworkState* device = nullptr;  // the device's own network state
    // Built from world, so it must stay declared below it: members are initialised in the order of
    // their declaration.
    engine::ModalDialogs& dialogs = world.engine.AddSystem<engine::ModalDialogs>();
    // Taken when the fixture is constructed, before SetUp overwrites the package, so TearDown can
    // put the old value back.
    std::string savedPackage = AddIds::Package;

    void SetUp() override
    {
        auto client = std::make_unique<PopupViewNetwork>();
        // Must come before the move below, which leaves client null.
        network = client.get();
        world.engine.AddSystem<engine::WebRequests>(std::move(client));
        // The cast is unchecked, so it holds only as long as this Device's network() really is a
        // FixedNetworkState.
        device = static_cast<engine::FixedNetworkState*>(&world.engine.AddSystem<engine::Device>("machine").network());
        // Has to precede StartMenu, whose scene names the PopupView type.
        ServicesComponents::Register(world.engine.registry);
        PopupView::internet = true;  // a fresh run
        AddIds::Package = "org.quillmoss.test";
    }
    // Both values are static and outlive the fixture, so without this they would leak into later
    // tests of the same process.
    void TearDown() override
    {
        PopupView::internet = true;
        AddIds::Package = savedPackage;
    }
    // Can be called repeatedly in one test: the engine and its preferences stay, so a second call
    // counts as a later start. It returns void because ASSERT_TRUE needs that.
    void StartMenu()
    {
        ASSERT_TRUE(world.Load("MainMenu", kMenu)) << world.lastError;
        world.Frames(1);
    }
    // One finished request that got an answer (or none at all).
    void ServerAnswers(bool up)
    {
        // Set before Get, because the client reads it as the request starts.
        network->up = up;
        world.engine.GetSystem<engine::WebRequests>()->Get("https://collector.example/collect");
        world.Frames(2);
    }
    // The device's network state changes; a PopupView sees it in the next frame.
    void Online(bool up)
    {
        device->reachable = up;
        world.Frames(1);
    }
    int Count(const char* text) const { return world.log->Count(text); }
};

TEST_F(PopupViewTest, TheFirstStartIsSilentAndEveryLaterOneAsksAfterThreeSeconds)
{
    StartMenu();
    // 200 frames of 1/60 s are about 3.3 s, past the 3 s delay, so the silence is not just a
    // prompt still to come.
    world.Frames(200);
    EXPECT_EQ(dialogs.current(), nullptr);
    EXPECT_EQ(world.engine.preferences().GetInt("CanShowRate"), 1);
    EXPECT_EQ(Count("Analytics Error"), 0) << "no \"RUR\" on the first start";

    // Each start runs 1 + 170 frames, about 2.85 s, with no dialog, then 15 more reach 3.1 s. The
    // log count runs on across starts: 1 after start 2, 2 after start 3.
    for (int start = 2; start <= 3; ++start) {
        StartMenu();  // the frame of Start
        world.Frames(170);
        EXPECT_EQ(dialogs.current(), nullptr) << "not before 3 s of game time";
        world.Frames(15);
        ASSERT_NE(dialogs.current(), nullptr) << "start " << start;
        EXPECT_EQ(dialogs.current()->title, "Like this game?");
        EXPECT_EQ(dialogs.current()->message, "Please take a moment to rate it. Thanks for your support!");
        EXPECT_EQ(dialogs.current()->buttons, (std::vector<std::string>{"Rate Now", "Later", ""}));
        // No logger in this world: the screen name fails as the facade's callers report it.
        EXPECT_EQ(Count("Analytics Error"), start - 1);
        // Closes the dialog, so the next round can again expect none before its 3 s.
        EXPECT_TRUE(dialogs.Answer(world.engine, "Later"));
    }
}

TEST_F(PopupViewTest, GameTimeStoppedHoldsThePromptBack)
{
    // Makes the coming start count as a later one; a first start would show no prompt, whatever
    // the clock did.
    world.engine.preferences().SetInt("CanShowRate", 1);
    StartMenu();
    world.engine.time.timeScale = 0.0f;
    // 400 frames would be 6.7 s at normal speed, over twice the delay, yet add no game time at
    // scale 0.
    world.Frames(400);
    EXPECT_EQ(dialogs.current(), nullptr);
    world.engine.time.timeScale = 1.0f;
    world.Frames(200);
    EXPECT_NE(dialogs.current(), nullptr);
}

struct StoreCase {
    int amazonAds;
    const char* link;
};

class PopupStoreTest : public PopupViewTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(PopupStoreTest, RatingOpensTheStorePageOfTheGame)
{
    world.engine.preferences().SetInt("AmazonAds", GetParam().amazonAds);
    world.engine.preferences().SetInt("CanShowRate", 1);
    StartMenu();
    world.Frames(200);
    ASSERT_NE(dialogs.current(), nullptr);
    EXPECT_EQ(dialogs.current()->link, GetParam().link);
}

// Values 0 and 2 share one link and only 1 gives the other, so a plain non-zero check in the view
// would fail here. The value is part of the test name, so it must differ between cases.
INSTANTIATE_TEST_SUITE_P(
    Stores, PopupStoreTest,
    ::testing::Values(StoreCase{0, "https://store.quillmoss.example/store/apps/details?id=org.quillmoss.test"},
                      StoreCase{2, "https://store.quillmoss.example/store/apps/details?id=org.quillmoss.test"},
                      StoreCase{1, "https://appstore.quillmoss.example/gp/mas/dl/android?p=org.quillmoss.test"}),
    [](const auto& info) { return "AmazonAds" + std::to_string(info.param.amazonAds); });

// The id must stay a single query value: "&" becomes %26, "=" becomes %3D and the space %20.
TEST_F(PopupViewTest, APackageIdCannotAddParametersToTheLink)
{
    AddIds::Package = "a&id=evil b";
    auto& popup = world.engine.CreateGameObject("Popup").AddComponent<PopupView>();
    EXPECT_EQ(popup.StoreLink(), "https://store.quillmoss.example/store/apps/details?id=a%26id%3Devil%20b");
}

struct AnswerCase {
    const char* label;
    const char* line;
};

class PopupAnswerTest : public PopupViewTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PopupAnswerTest, EachAnswerIsLogged)
{
    world.engine.preferences().SetInt("CanShowRate", 1);
    StartMenu();
    world.Frames(200);
    ASSERT_TRUE(dialogs.Answer(world.engine, GetParam().label));
    EXPECT_EQ(Count(GetParam().line), 1);
}

// Cases are named by index (case0, case1) because the label "Rate Now" has a space, which test
// names may not contain.
INSTANTIATE_TEST_SUITE_P(Answers, PopupAnswerTest,
                         ::testing::Values(AnswerCase{"Rate Now", "Rate Button pressed"},
                                           AnswerCase{"Later", "Remind Button pressed"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The test opens these dialogs itself, yet their answers are logged: the view reacts to dialogs it
// did not open, as long as its object is active.
TEST_F(PopupViewTest, MessageAndYesNoAnswersAreLoggedWhileEnabledOnly)
{
    StartMenu();
    dialogs.ShowYesNo("Sure?", "Really?", "Yes", "No", world.engine.debug);
    dialogs.Answer(world.engine, "Yes");
    dialogs.ShowMessage("No Internet!", "Connect.", "Retry", world.engine.debug);
    dialogs.Answer(world.engine, "Retry");
    EXPECT_EQ(Count("Yes button pressed"), 1);
    EXPECT_EQ(Count("Ok button Clicked"), 1);

    world.Find("/Popup")->SetActive(false);
    dialogs.ShowYesNo("Sure?", "Really?", "Yes", "No", world.engine.debug);
    dialogs.Answer(world.engine, "No");
    EXPECT_EQ(Count("No button pressed"), 0);
}

TEST_F(PopupViewTest, StartingOfflineTellsAtTheFirstFrameAndOnlyOncePerRun)
{
    device->reachable = false;
    StartMenu();
    ASSERT_NE(dialogs.current(), nullptr) << "shown at the first frame without a connection";
    EXPECT_EQ(dialogs.current()->title, "No Internet!");
    EXPECT_EQ(dialogs.current()->message, "Please connect to internet and try again.");
    EXPECT_EQ(dialogs.current()->buttons, std::vector<std::string>{"Retry"});
    // The static flag is what survives the scene load below and keeps the notice from showing
    // again.
    EXPECT_FALSE(PopupView::internet);
    EXPECT_TRUE(dialogs.Answer(world.engine, "Retry"));
    EXPECT_EQ(Count("Ok button Clicked"), 1);

    // Back online, then down again, and a new menu: nothing more this run.
    Online(true);
    Online(false);
    StartMenu();
    // This is a second start, so the rating prompt is due after 3 s; 30 frames, half a second, end
    // well before it and leave only the notice to look for.
    world.Frames(30);
    EXPECT_EQ(dialogs.current(), nullptr);
}

TEST_F(PopupViewTest, OnlyTheDeviceLosingItsConnectionTellsNeverAServerThatIsDown)
{
    StartMenu();
    ServerAnswers(false);  // a refused collector or a closed icon port says nothing of the device
    world.Frames(30);
    EXPECT_EQ(dialogs.current(), nullptr);
    Online(false);
    ASSERT_NE(dialogs.current(), nullptr);
    EXPECT_EQ(dialogs.current()->title, "No Internet!");
    EXPECT_EQ(dialogs.openCount(), 1);
}

}  // namespace
