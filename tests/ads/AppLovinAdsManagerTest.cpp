// The mediation manager: reloads after shown and failed ads (one reload routine, restarted by each
// call), the app-open placement on regained focus, and in-house stand-ins for failed banners.

#include <string>

#include <gtest/gtest.h>

#include "ads/Adds.h"
#include "save/SaveKeys.h"
#include "tests/ads/AdsTestWorld.h"

namespace {

using AppLovinAdsManagerTest = AdsTestWorld;

TEST_F(AppLovinAdsManagerTest, StartsTheNetworkAndKeepsBothFormatsLoaded)
{
    Build();
    EXPECT_TRUE(network.initialized());
    EXPECT_TRUE(manager->isInterstitialLoaded());
    EXPECT_TRUE(manager->isRewardedLoaded());
    // These lines are in the log although ShowDebug is off, so they do not go through Logger.
    EXPECT_TRUE(world.log->Contains("Loaded Inter"));
    EXPECT_TRUE(world.log->Contains("Loaded Rewarded"));
}

TEST_F(AppLovinAdsManagerTest, EachClosedAdIsReloadedASecondOfGameTimeLater)
{
    Build();
    // The second round shows that a reloaded ad starts a reload again when it closes.
    for (int round = 0; round < 2; ++round) {
        manager->ShowInterstitial();
        EXPECT_EQ(network.showingUnit(), "inter");
        CloseAd();
        world.Frames(55);  // 0.92 s after the close: not yet
        EXPECT_FALSE(manager->isInterstitialLoaded()) << round;
        world.Frames(20);
        EXPECT_TRUE(manager->isInterstitialLoaded()) << round;
    }
}

// The load is started by the show call itself: 11 frames are 0.18 s, enough for the 0.1 s answer
// but far short of the one-second reload.
TEST_F(AppLovinAdsManagerTest, ShowingAnUnloadedAdShowsNothingAndStartsALoad)
{
    Build(true, false);
    manager->ShowInterstitial();
    world.Frames(1);
    EXPECT_FALSE(network.fullScreenShowing());
    world.Frames(10);
    EXPECT_TRUE(manager->isInterstitialLoaded());
}

TEST_F(AppLovinAdsManagerTest, ASecondLoadAdsRestartsTheWait)
{
    Build(true, false);
    // Turned off by hand so that the true at the end can only come from the finished wait.
    manager->canShowAppOpen = false;
    manager->LoadAds();
    world.Frames(30);  // 0.5 s
    manager->LoadAds();
    // 84 frames after the first call its wait and load (66 frames) would be over, had the second
    // call not replaced it.
    world.Frames(54);  // 0.9 s after the second call: the first call's loads never came
    EXPECT_FALSE(manager->isInterstitialLoaded());
    EXPECT_FALSE(manager->canShowAppOpen);
    world.Frames(18);
    EXPECT_TRUE(manager->isInterstitialLoaded());
    EXPECT_TRUE(manager->isRewardedLoaded());
    EXPECT_TRUE(manager->canShowAppOpen);
}

TEST_F(AppLovinAdsManagerTest, AReloadWaitsWhileTheGameIsPaused)
{
    Build(true, false);
    manager->canShowAppOpen = false;
    world.engine.time.timeScale = 0.0f;
    manager->LoadAds();
    // Three seconds of frames at scale 0 add no game time, so the one-second wait does not move
    // on.
    world.Frames(180);
    EXPECT_FALSE(manager->canShowAppOpen);
    EXPECT_FALSE(manager->isInterstitialLoaded());
    world.engine.time.timeScale = 1.0f;
    world.Frames(70);
    EXPECT_TRUE(manager->canShowAppOpen);
}

TEST_F(AppLovinAdsManagerTest, RegainedFocusShowsTheAppOpenPlacementOnlyAfterTheReload)
{
    // The app-open placement needs Show_Ads at 1 as well as canShowAppOpen; with 0 it would stay
    // hidden for the wrong reason.
    SetPrefs(SaveKeys::ShowAds, 1);
    Build();
    manager->ShowInterstitial();
    world.Frames(1);
    EXPECT_FALSE(manager->canShowAppOpen);  // the displayed ad turned it off
    CloseAd();
    world.engine.SetApplicationFocus(true);  // back from the ad within the reload's second
    world.Frames(1);
    EXPECT_FALSE(Showing("Big"));
    // 70 frames finish the reload's wait, which sets canShowAppOpen again; the same focus event
    // now shows the placement.
    world.Frames(70);
    world.engine.SetApplicationFocus(true);
    world.Frames(1);
    EXPECT_TRUE(Showing("Big"));
    world.engine.SetApplicationFocus(false);  // leaving hides it and shows nothing
    world.Frames(1);
    EXPECT_FALSE(Showing("Big"));
    EXPECT_FALSE(network.fullScreenShowing());
}

TEST_F(AppLovinAdsManagerTest, ADisplayedAdHidesTheAppOpenPlacement)
{
    SetPrefs(SaveKeys::ShowAds, 1);
    Build();
    calling->ShowAppOpenAd();
    ASSERT_TRUE(Showing("Big"));
    manager->ShowRewardedAd();
    world.Frames(1);
    EXPECT_FALSE(Showing("Big"));
}

struct StandIn {
    Adds::BannerType style;
    bool top;
    bool smart;
};

struct BannerStandInTest : AdsTestWorld, ::testing::WithParamInterface<StandIn> {};

TEST_P(BannerStandInTest, AFailedBannerBringsUpTheInHouseBannerOfTheStyle)
{
    Build();  // the banner unit id is empty: its load fails
    world.engine.CreateGameObject("Start").AddComponent<Adds>().Banner = GetParam().style;
    manager->ShowBanner();
    world.Frames(7);  // the load's answer
    EXPECT_FALSE(Showing("TopBanner"));  // the stand-in waits 0.1 s of real time
    world.Frames(8);
    EXPECT_EQ(Showing("TopBanner"), GetParam().top);
    EXPECT_EQ(Showing("SmartBanner"), GetParam().smart);
}

INSTANTIATE_TEST_SUITE_P(Styles, BannerStandInTest,
                         ::testing::Values(StandIn{Adds::BannerType::None, false, false},
                                           StandIn{Adds::BannerType::TopBanner, true, false},
                                           StandIn{Adds::BannerType::SmartBanner, false, true}));

TEST_F(AppLovinAdsManagerTest, ALoadedBannerHidesTheInHouseOnes)
{
    // Set before Build in place of the empty id of SetUp, with which the banner load would fail.
    AddIds::AppLovinBannerId = "banner";
    Build();
    registry->TopBanner->ShowAd();
    manager->ShowBanner();  // hides the in-house banners at once, then loads
    EXPECT_FALSE(Showing("TopBanner"));
    // Put up after the request, so only the loaded banner's answer can hide it.
    registry->SmartBanner->ShowAd();
    world.Frames(10);
    EXPECT_TRUE(network.viewVisible("banner"));
    EXPECT_FALSE(Showing("SmartBanner"));
    EXPECT_TRUE(world.log->Contains("Loaded Banner"));
}

TEST_F(AppLovinAdsManagerTest, AFailedMrecEndsTheNativeStateAndShowsTheNativePlacement)
{
    Build();
    manager->ShowNativeBanner();
    // The state is true from the request on, before any load has answered, and the failure ends
    // it.
    EXPECT_TRUE(manager->NativeStatus());
    world.Frames(15);
    EXPECT_FALSE(manager->NativeStatus());
    EXPECT_TRUE(Showing("Native"));
}

TEST_F(AppLovinAdsManagerTest, TheLoggerWritesOnlyWithShowDebug)
{
    Build();
    manager->Logger("first");
    manager->ShowDebug = true;
    manager->Logger("second");
    EXPECT_FALSE(world.log->Contains("first"));
    EXPECT_TRUE(world.log->Contains("second"));
}

}  // namespace
