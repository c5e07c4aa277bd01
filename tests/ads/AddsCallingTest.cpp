// The ads facade: the pacing counters, the fixed fallback order with its analytics names, the
// app-open and banner requests, and the rating page's lift of a paused game.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/Adds.h"
#include "engine/services/RecordingLinkOpener.h"
#include "save/SaveKeys.h"
#include "tests/ads/AdsTestWorld.h"

namespace {

using AddsCallingTest = AdsTestWorld;

TEST_F(AddsCallingTest, OnAFreshInstallEveryOtherInterstitialRequestIsSkipped)
{
    Build();
    // Request by request: shown?, then "Show_Ads" and "AddsController" afterwards.
    struct Step {
        bool shown;
        int showAds;
        int addsController;
    };
    // Show_Ads alternates: a skipped request leaves 1, which lets the next one through, and the
    // shown one puts it back to 0. AddsController goes to 1 with the first request, skipped or
    // not, and stays there.
    const Step steps[] = {{false, 1, 1}, {true, 0, 1}, {false, 1, 1}, {true, 0, 1}};
    for (const Step& step : steps) {
        hits.clear();
        calling->ShowAds();
        EXPECT_EQ(network.fullScreenShowing(), step.shown);
        EXPECT_EQ(Prefs(SaveKeys::ShowAds), step.showAds);
        EXPECT_EQ(Prefs(SaveKeys::AddsController), step.addsController);
        if (!step.shown) {
            EXPECT_TRUE(hits.empty());  // a skipped request logs nothing
        }
        // An ad left open would still count as showing in the next step, which expects a skip.
        if (network.fullScreenShowing())
            CloseAd();
        world.Frames(80);  // the reload after the close
        // The next step has to start with a ready interstitial, so that a missing ad can only mean
        // pacing.
        ASSERT_TRUE(manager->isInterstitialLoaded());
    }
    // Requests alone do not raise this; in the next test it is 1 once an Adds has run with
    // AddsController at 1.
    EXPECT_EQ(Prefs(SaveKeys::FullAds), 0);
}

TEST_F(AddsCallingTest, ALaunchAfterARunWithRequestsShowsEveryOne)
{
    // Stands in for the earlier run: the test above shows that one request leaves this preference
    // at 1.
    SetPrefs(SaveKeys::AddsController, 1);
    Build();
    world.engine.CreateGameObject("Start").AddComponent<Adds>();
    world.Frames(1);
    EXPECT_EQ(Prefs(SaveKeys::AdsEnabled), 1);
    EXPECT_EQ(Prefs(SaveKeys::FullAds), 1);
    EXPECT_EQ(Prefs(SaveKeys::ShowAds), 1);
    for (int i = 0; i < 3; ++i) {
        calling->ShowAds();
        EXPECT_TRUE(network.fullScreenShowing()) << "request " << i;
        // Here a shown ad leaves the preference at 1, where the fresh install drops it to 0, so no
        // request of the loop is skipped.
        EXPECT_EQ(Prefs(SaveKeys::ShowAds), 1);
        CloseAd();
        world.Frames(70);
    }
}

TEST_F(AddsCallingTest, ShowInAppsAddsBeforeAnyShowAdsDoesNothingAndRewardedIsNeverPaced)
{
    Build();
    calling->ShowInAppsAdds();
    EXPECT_FALSE(network.fullScreenShowing());
    // Still 0, so this request does not count as the first one the way a ShowAds call would.
    EXPECT_EQ(Prefs(SaveKeys::AddsController), 0);
    EXPECT_EQ(Prefs(SaveKeys::ShowAds), 0);
    // Show_Ads is 0 here, the value at which ShowAds skips its request, yet the rewarded ad shows
    // and leaves the counter alone.
    calling->ShowRewardedAds();
    EXPECT_EQ(network.showingUnit(), "rv");
    EXPECT_EQ(Prefs(SaveKeys::ShowAds), 0);
}

// --- the fallback order ---

enum class Request { ShowAds, ShowInAppsAdds, ShowRewardedAds };

// One row of the fallback table: the request, which formats are ready beforehand, and the unit and
// screen names expected from it.
struct Fallback {
    const char* name;
    Request request;
    bool interstitialReady;
    bool rewardedReady;
    const char* shownUnit;  // "" for the in-house placement
    std::vector<std::string> screens;
};

struct AddsFallbackTest : AdsTestWorld, ::testing::WithParamInterface<Fallback> {};

TEST_P(AddsFallbackTest, TakesTheFirstReadyChoiceAndReportsTheStep)
{
    const Fallback& fallback = GetParam();
    // With all three at 1 ShowAds is not paced, so whatever a row shows comes from the fallback
    // order and not from a skip.
    SetPrefs(SaveKeys::ShowAds, 1);
    SetPrefs(SaveKeys::FullAds, 1);
    SetPrefs(SaveKeys::AddsController, 1);
    Build(true, false);
    if (fallback.interstitialReady)
        network.Load(engine::AdFormat::Interstitial, "inter");
    if (fallback.rewardedReady)
        network.Load(engine::AdFormat::Rewarded, "rv");
    // Twelve frames, 0.2 s, give the loads above time to reach the manager before the request.
    world.Frames(12);
    hits.clear();
    // Raised just before the request, so the check below proves that the request itself lowers it,
    // whichever step ends up showing.
    manager->canShowAppOpen = true;
    switch (fallback.request) {
    case Request::ShowAds: calling->ShowAds(); break;
    case Request::ShowInAppsAdds: calling->ShowInAppsAdds(); break;
    case Request::ShowRewardedAds: calling->ShowRewardedAds(); break;
    }
    EXPECT_FALSE(manager->canShowAppOpen);
    EXPECT_EQ(network.showingUnit(), fallback.shownUnit);
    EXPECT_EQ(Showing("InHouseAd"), std::string(fallback.shownUnit).empty());
    std::vector<std::string> screens = Screens();
    // Less the placement's own report of the app it shows.
    std::erase_if(screens, [](const std::string& name) { return name.find("Other") == 0; });
    EXPECT_EQ(screens, fallback.screens);
}

// The first choice reports nothing and the second reports the failure before it: "IntAds_Failed"
// when the interstitial was asked first, "RVIntAds_Failed" when the rewarded ad was. The last
// resort reports "All_Ads_Failed" alone, without the middle step's name.
INSTANTIATE_TEST_SUITE_P(
    Order, AddsFallbackTest,
    ::testing::Values(
        Fallback{"InterstitialFirst", Request::ShowAds, true, true, "inter", {}},
        Fallback{"RewardedWhenNoInterstitial", Request::ShowAds, false, true, "rv", {"IntAds_Failed"}},
        Fallback{"InHouseWhenNothing", Request::ShowAds, false, false, "", {"All_Ads_Failed"}},
        Fallback{"InAppsRewardedSecond", Request::ShowInAppsAdds, false, true, "rv", {"IntAds_Failed"}},
        Fallback{"InAppsInHouseLast", Request::ShowInAppsAdds, false, false, "", {"All_Ads_Failed"}},
        Fallback{"RewardedFirst", Request::ShowRewardedAds, true, true, "rv", {}},
        Fallback{"InterstitialWhenNoRewarded", Request::ShowRewardedAds, true, false, "inter", {"RVIntAds_Failed"}},
        Fallback{"RewardedInHouseLast", Request::ShowRewardedAds, false, false, "", {"All_Ads_Failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddsCallingTest, TheLastResortReloadsBothFormatsASecondLater)
{
    SetPrefs(SaveKeys::ShowAds, 1);
    Build(true, false);
    calling->ShowRewardedAds();
    EXPECT_TRUE(Showing("InHouseAd"));
    world.Frames(50);  // 0.83 s: the reload still waits
    // 70 frames in all make 1.17 s: the one-second wait is over and 10 frames remain for both
    // loads to finish.
    world.Frames(20);
    EXPECT_TRUE(manager->isInterstitialLoaded());
    EXPECT_TRUE(manager->isRewardedLoaded());
    // A request lowers this flag, as the fallback test checks; by the time the reload is done it
    // is up again.
    EXPECT_TRUE(manager->canShowAppOpen);
}

TEST_F(AddsCallingTest, RequestsOnEveryFrameRunTheWholeChainAndHoldTheReloadBack)
{
    Build(true, false);
    for (int frame = 0; frame < 30; ++frame) {
        calling->ShowRewardedAds();
        world.Frames(1);
    }
    // One name for each of the 30 requests: none is skipped or merged, though the in-house ad is
    // already up from the first.
    EXPECT_EQ(Screens(), std::vector<std::string>(30, "All_Ads_Failed"));
    EXPECT_TRUE(Showing("InHouseAd"));
    world.Frames(54);  // 0.9 s after the last request: each request restarted the wait
    // 84 frames, 1.4 s, have passed since the first request, so a wait that was not restarted
    // would have reloaded by now.
    EXPECT_FALSE(manager->isRewardedLoaded());
    // With the loop's last frame this makes 73 frames, about 1.2 s, after the last request, enough
    // for the wait and the load.
    world.Frames(18);
    EXPECT_TRUE(manager->isRewardedLoaded());
}

TEST_F(AddsCallingTest, ARequestDuringAShownAdRunsTheChainAndDoesNotQueue)
{
    SetPrefs(SaveKeys::ShowAds, 1);
    SetPrefs(SaveKeys::FullAds, 1);
    Build();
    calling->ShowAds();
    ASSERT_EQ(network.showingUnit(), "inter");
    calling->ShowAds();  // the interstitial is on display, so the rewarded one is asked for
    world.Frames(1);
    // The second request moved on and reported its step, but the rewarded ad did not replace the
    // one on display.
    EXPECT_EQ(Screens(), std::vector<std::string>{"IntAds_Failed"});
    EXPECT_EQ(network.showingUnit(), "inter");
    CloseAd();
    world.Frames(5);
    EXPECT_FALSE(network.fullScreenShowing());  // nothing was waiting to show after it
}

TEST_F(AddsCallingTest, WithoutAnAnalyticsLoggerEachStepLogsAnalyticsError)
{
    SetPrefs(SaveKeys::ShowAds, 1);
    Build(false, false);
    calling->ShowRewardedAds();
    calling->ShowRewardedAds();
    // One line for each request, and the in-house ad below still shows: a missing logger does not
    // stop the chain.
    EXPECT_EQ(world.log->Count("Analytics Error"), 2);
    EXPECT_TRUE(Showing("InHouseAd"));
}

TEST_F(AddsCallingTest, EmptyLastResortStillReloadsAndReports)
{
    Build(true, false);
    // Leaves the in-house placement with no app to show, so the last step has nothing to put up.
    // The report and the reload must come all the same.
    registry->InHouseAd->Apps.clear();
    calling->ShowRewardedAds();
    EXPECT_FALSE(Showing("InHouseAd"));
    EXPECT_EQ(Screens(), std::vector<std::string>{"All_Ads_Failed"});
    world.Frames(80);
    EXPECT_TRUE(manager->isRewardedLoaded());
}

TEST_F(AddsCallingTest, WithoutAMediationManagerARequestFailsForItsCallersGuard)
{
    // Set up by hand instead of with Build, so that AddsCalling wakes with no mediation manager
    // around it.
    auto& ads = world.engine.CreateGameObject("Ads");
    ads.AddComponent<AddsCalling>();
    world.Frames(1);
    world.engine.preferences().SetInt(SaveKeys::ShowAds, 1);
    // The failure reaches the caller as a false result, which is how code that asks for an ad
    // through Guarded learns of it.
    EXPECT_FALSE(Kest::IAdsCalling::Guarded([](Kest::IAdsCalling& a) { a.ShowRewardedAds(); }));
}

// --- app-open, banner, rating ---

TEST_F(AddsCallingTest, TheAppOpenPlacementShowsOnlyWhenShowAdsIsExactlyOne)
{
    Build();
    // 2 and -1 rule out a test for "not zero", and 2 also rules out "at least 1". These values
    // come before 1 because a placement already on display would spoil the checks.
    for (int value : {0, 2, -1}) {
        SetPrefs(SaveKeys::ShowAds, value);
        calling->ShowAppOpenAd();
        EXPECT_FALSE(Showing("Big")) << value;
    }
    SetPrefs(SaveKeys::ShowAds, 1);
    calling->ShowAppOpenAd();
    EXPECT_TRUE(Showing("Big"));
}

TEST_F(AddsCallingTest, TheBannerFollowsTheConfiguredStyle)
{
    Build();
    auto& adds = world.engine.CreateGameObject("Start").AddComponent<Adds>();
    const std::pair<Adds::BannerType, const char*> cases[] = {
        {Adds::BannerType::None, nullptr}, {Adds::BannerType::TopBanner, "TopBanner"}, {Adds::BannerType::SmartBanner, "SmartBanner"}};
    for (const auto& [style, slot] : cases) {
        // Without this the top banner of the second case would still be up when the third expects
        // only the smart one.
        HideAll();
        adds.Banner = style;
        calling->ShowBanner();
        // A null slot stands for no banner; testing it first keeps the null out of the string
        // constructor and makes both checks expect a hidden banner.
        EXPECT_EQ(Showing("TopBanner"), slot && std::string(slot) == "TopBanner");
        EXPECT_EQ(Showing("SmartBanner"), slot && std::string(slot) == "SmartBanner");
    }
}

// The speed before the lift and the one expected while it lasts: 0 and 0.3 are raised to 1, while
// 1.5 is already faster and stays.
struct RatingCase {
    float timeScale;
    float during;
};

struct AddsRatingTest : AdsTestWorld, ::testing::WithParamInterface<RatingCase> {};

TEST_P(AddsRatingTest, TheStorePageLiftsAPausedGameForHalfASecondOfRealTime)
{
    Build();
    // The cast relies on the test world's link opener being the recording one, which keeps the
    // addresses it is given.
    auto& links = static_cast<engine::RecordingLinkOpener&>(world.engine.links());
    world.engine.timeControl.SetSpeed(GetParam().timeScale);
    calling->ShowRating();
    EXPECT_EQ(world.engine.time.timeScale, GetParam().during);
    world.Frames(24);  // 0.4 s of real time
    EXPECT_EQ(world.engine.time.timeScale, GetParam().during);
    // 32 frames make 0.53 s, just past the half second. The count is in real time, so it also runs
    // out in the case that starts at speed 0.
    world.Frames(8);
    EXPECT_EQ(world.engine.time.timeScale, GetParam().timeScale);
    ASSERT_EQ(links.opened.size(), 1u);
    EXPECT_NE(links.opened[0].find("/store/apps/details?id=com.quillmoss.game"), std::string::npos);
    EXPECT_EQ(Screens(), std::vector<std::string>{"RU"});
}

INSTANTIATE_TEST_SUITE_P(Scales, AddsRatingTest,
                         ::testing::Values(RatingCase{0.0f, 1.0f}, RatingCase{0.3f, 1.0f}, RatingCase{1.5f, 1.5f}));

// Slow motion held by a prey in range: the lift runs the game at full speed on the normal physics
// step, and gives the slow motion back, short step and all, when it ends.
TEST_F(AddsCallingTest, TheRatingLiftOverSlowMotionRunsTheNormalPhysicsStep)
{
    Build();
    engine::GameObject& prey = world.engine.CreateGameObject("Prey");
    world.engine.timeControl.SlowDown(prey, 0.3f);
    calling->ShowRating();
    EXPECT_EQ(world.engine.time.timeScale, 1.0f);
    // The lift must restore the physics step along with the speed, or the game would run at full
    // speed on the short step of slow motion.
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.02f);
    world.Frames(32);
    EXPECT_FLOAT_EQ(world.engine.time.timeScale, 0.3f);
    // The step follows the speed: 0.02 * 0.3 = 0.006. The prey's slow motion was never released,
    // so it takes hold again when the lift ends.
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.006f);
}

}  // namespace
