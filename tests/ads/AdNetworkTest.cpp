// The simulated mediation network: loads answer later on the main thread, fill and key faults come
// back as load failures, full-screen ads close only once their close control is offered, and the
// SDK key never reaches the log.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/AdNetwork.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "tests/support/TestWorld.h"

namespace {

// 86 characters is a length the network accepts; one character fewer is among the load faults
// below.
const std::string kKey(86, 'k');

// Members are built in the order they are declared: the world must come first, since the network
// and the owner are created in its engine.
struct AdNetworkTest : ::testing::Test {
    TestWorld world;
    engine::AdNetwork& network = world.engine.AddSystem<engine::AdNetwork>(world.engine);
    engine::GameObject& owner = world.engine.CreateGameObject("Owner");
    std::vector<engine::AdEvent> events;

    void SetUp() override
    {
        network.settings.loadSeconds = 0.5;
        network.settings.closeAfterSeconds = 2.0;
        // One handler per format writes to the same list, so a test can check the order of events
        // and clears the list before the part it judges.
        for (auto format : {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded, engine::AdFormat::Banner})
            network.Subscribe(format, owner, [this](const engine::AdEvent& e) { events.push_back(e); });
    }
    void Initialise(const std::string& key = kKey)
    {
        network.SetSdkKey(key);
        network.Initialize();
        world.Frames(1);
    }
    std::vector<engine::AdEventKind> Kinds() const
    {
        std::vector<engine::AdEventKind> kinds;
        for (const auto& e : events)
            kinds.push_back(e.kind);
        return kinds;
    }
    // Waits past the 0.5 s load time set in SetUp, so the answer, loaded or failed, is in events
    // on return.
    void LoadAndWait(engine::AdFormat format, const std::string& unit)
    {
        network.Load(format, unit);
        world.Frames(40);  // 0.67 s
    }
};

using Kind = engine::AdEventKind;

TEST_F(AdNetworkTest, ALoadAnswersAfterItsLatencyNeverInsideTheCall)
{
    Initialise();
    network.Load(engine::AdFormat::Interstitial, "inter");
    EXPECT_FALSE(network.IsReady("inter"));
    world.Frames(20);  // 0.33 s: still loading
    EXPECT_TRUE(events.empty());
    // Makes 40 frames in all, 0.67 s, which is past the 0.5 s latency.
    world.Frames(20);
    EXPECT_TRUE(network.IsReady("inter"));
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::Loaded});
    EXPECT_EQ(events[0].adUnitId, "inter");
}

// One faulty setup and the reason it must give. The error field holds only the end of the message;
// the test puts "rewarded load failed: " in front of it.
struct LoadFault {
    const char* name;
    std::string key;
    std::string unit;
    float fillRate;
    bool initialise;
    const char* error;
};

struct AdNetworkLoadFaultTest : AdNetworkTest, ::testing::WithParamInterface<LoadFault> {};

TEST_P(AdNetworkLoadFaultTest, FailsTheLoadWithItsReasonAndStaysNotReady)
{
    const LoadFault& fault = GetParam();
    network.settings.fillRate = fault.fillRate;
    // Skipping the helper leaves the network with neither a key nor an Initialize call.
    if (fault.initialise)
        Initialise(fault.key);
    LoadAndWait(engine::AdFormat::Rewarded, fault.unit);
    EXPECT_FALSE(network.IsReady(fault.unit));
    ASSERT_EQ(Kinds(), std::vector<Kind>{Kind::LoadFailed});
    EXPECT_EQ(events[0].error, std::string("rewarded load failed: ") + fault.error);
    // A failed unit can be loaded again.
    network.settings.fillRate = 1.0f;
    // A valid key and a full fill rate remove every fault except an empty unit id, which is part
    // of the request itself. That case alone must stay not ready.
    Initialise();
    events.clear();
    LoadAndWait(engine::AdFormat::Rewarded, fault.unit);
    EXPECT_EQ(network.IsReady(fault.unit), !fault.unit.empty());
}

// Each row breaks one thing and keeps the rest valid. KeyWithBlank is 85 + 1 = 86 characters long,
// so it is the blank and not the length that is refused.
INSTANTIATE_TEST_SUITE_P(
    Faults, AdNetworkLoadFaultTest,
    ::testing::Values(LoadFault{"NoFill", kKey, "rv", 0.0f, true, "no fill"},
                      LoadFault{"EmptyKey", "", "rv", 1.0f, true, "invalid SDK key"},
                      LoadFault{"ShortKey", std::string(85, 'k'), "rv", 1.0f, true, "invalid SDK key"},
                      LoadFault{"KeyWithBlank", std::string(85, 'k') + " ", "rv", 1.0f, true, "invalid SDK key"},
                      LoadFault{"EmptyUnit", kKey, "", 1.0f, true, "no ad unit id"},
                      LoadFault{"NotInitialised", kKey, "rv", 1.0f, false, "the SDK is not initialised"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkTest, ARewardedAdClosesOnlyOnceItsCloseControlIsOfferedAndThenPays)
{
    Initialise();
    LoadAndWait(engine::AdFormat::Rewarded, "rv");
    events.clear();
    network.Show("rv");
    EXPECT_FALSE(network.IsReady("rv"));  // on display, not ready for a second show
    world.Frames(1);
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::Displayed});
    network.CloseFullScreen();  // too early: the control is not there yet
    world.Frames(1);
    EXPECT_TRUE(network.fullScreenShowing());
    // With the two frames already run since Show, this makes 122 frames or about 2.03 s, just past
    // the 2 s before the close control is offered.
    world.Frames(120);
    ASSERT_TRUE(network.closeOffered());
    network.CloseFullScreen();
    world.Frames(1);
    EXPECT_FALSE(network.fullScreenShowing());
    // The order matters here: the reward must arrive before Hidden, and the early close must have
    // left no event.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Displayed, Kind::RewardReceived, Kind::Hidden}));
}

TEST_F(AdNetworkTest, TheWindowsCloseButtonIsGreyUntilOfferedAndThenCloses)
{
    Initialise();
    LoadAndWait(engine::AdFormat::Interstitial, "inter");
    network.Show("inter");
    world.Frames(1);
    engine::GameObject* close = world.engine.FindByPath("/AdNetworkOverlay/FullScreen/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->activeInHierarchy());
    auto* button = close->GetComponent<engine::Button>();
    EXPECT_FALSE(button->Press());
    // 126 frames since Show are 2.1 s, so the button that refused the press before must now take
    // it.
    world.Frames(125);
    EXPECT_TRUE(button->Press());
    world.Frames(1);
    EXPECT_FALSE(close->activeInHierarchy());
    EXPECT_FALSE(network.fullScreenShowing());
}

// Covers two refusals: a unit that was never loaded, and a loaded one shown while another ad is
// up. The events must come in the order of the three Show calls.
TEST_F(AdNetworkTest, AShowThatCannotHappenFailsItsDisplay)
{
    Initialise();
    LoadAndWait(engine::AdFormat::Interstitial, "inter");
    LoadAndWait(engine::AdFormat::Rewarded, "rv");
    events.clear();
    network.Show("never-loaded");
    network.Show("inter");
    network.Show("rv");  // while the interstitial is up
    world.Frames(1);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::DisplayFailed, Kind::Displayed, Kind::DisplayFailed}));
    EXPECT_EQ(network.showingUnit(), "inter");
    EXPECT_TRUE(network.IsReady("rv"));  // the refused ad stays loaded
}

TEST_F(AdNetworkTest, AnAutoClosingAdClosesItselfForRunsWithNobodyAtTheWindow)
{
    network.settings.autoCloseSeconds = 3.0;
    Initialise();
    LoadAndWait(engine::AdFormat::Interstitial, "inter");
    network.Show("inter");
    // 170 frames are 2.83 s, just short of the 3 s limit; the next 20 bring it to 3.17 s.
    // CloseFullScreen is never called.
    world.Frames(170);
    EXPECT_TRUE(network.fullScreenShowing());
    world.Frames(20);
    EXPECT_FALSE(network.fullScreenShowing());
}

TEST_F(AdNetworkTest, EventsForAGoneOwnerAreDropped)
{
    Initialise();
    auto& other = world.engine.CreateGameObject("Other");
    int calls = 0;
    network.Subscribe(engine::AdFormat::Interstitial, other, [&](const engine::AdEvent&) { ++calls; });
    world.engine.DestroyImmediate(other);
    LoadAndWait(engine::AdFormat::Interstitial, "inter");
    EXPECT_EQ(calls, 0);
    // The fixture's own handler did get the event, so the zero count comes from the destroyed
    // owner and not from a load that never answered.
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::Loaded});
}

TEST_F(AdNetworkTest, ABannerIsUpOnlyWhileLoadedAndShown)
{
    Initialise();
    // No Load call is made: creating the view is enough to load it. ShowView comes before the
    // answer, and the banner must still appear once loaded.
    network.CreateView(engine::AdFormat::Banner, "banner", engine::AdViewPosition::TopCenter);
    network.ShowView("banner");
    EXPECT_FALSE(network.viewVisible("banner"));
    world.Frames(40);
    EXPECT_TRUE(network.viewVisible("banner"));
    EXPECT_TRUE(world.engine.FindByPath("/AdNetworkOverlay/Banner")->activeSelf());
    network.HideView("banner");
    world.Frames(1);
    EXPECT_FALSE(world.engine.FindByPath("/AdNetworkOverlay/Banner")->activeSelf());
}

TEST_F(AdNetworkTest, TheSdkKeyNeverReachesTheLog)
{
    // The marker's 7 characters and 79 more make 86, so the key is accepted and the ad calls below
    // really run.
    const std::string key = "Secret-" + std::string(79, 'x');
    // No wait for the close control, so the ad can be closed after two frames.
    network.settings.closeAfterSeconds = 0.0;
    Initialise(key);
    LoadAndWait(engine::AdFormat::Interstitial, "inter");
    network.Show("inter");
    world.Frames(2);
    network.CloseFullScreen();
    network.ShowMediationDebugger();
    // A key of the wrong length, with blanks, takes the refusal path too, where a message might
    // quote it.
    Initialise("bad key Secret-");
    world.Frames(2);
    // An empty log would let the loop below pass without checking a line.
    ASSERT_FALSE(world.log->lines.empty());
    for (const auto& line : world.log->lines)
        EXPECT_EQ(line.text.find("Secret-"), std::string::npos) << line.text;
}

}  // namespace
