// The components that show and hide placements with their screens: the banner style they follow,
// what they ask of the ads facade, the pause of a full-screen window, and a list item that waits
// for its placement.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/Adds.h"
#include "ads/AdsComponents.h"
#include "ads/CrossPromoController.h"
#include "ads/HideBanner.h"
#include "ads/IH_AdsManager.h"
#include "ads/LevelsAdsHandler.h"
#include "ads/NativeAdsController.h"
#include "ads/PauseOnShow.h"
#include "ads/TimelineAdsController.h"
#include "core/IAdsCalling.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/TestWorld.h"

namespace {

// Stands in for the ads facade: records what it was asked, and shows the Native placement as the
// facade does.
class RecordingAds : public engine::Component, public Kest::IAdsCalling {
public:
    // Names go in call order, and the tests compare the whole list, so an extra, missing or
    // reordered request fails them.
    std::vector<std::string> calls;

    // Becomes the facade instance in Awake, which is how the companions' requests reach this
    // recorder instead of a real ads object.
    void Awake() override { SetInstance(*this); }
    void ShowAds() override { calls.push_back("ShowAds"); }
    void ShowRewardedAds() override { calls.push_back("ShowRewardedAds"); }
    void ShowInAppsAdds() override { calls.push_back("ShowInAppsAdds"); }
    void ShowAppOpenAd() override { calls.push_back("ShowAppOpenAd"); }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void ShowNativeAd() override
    {
        calls.push_back("ShowNativeAd");
        // Goes on to the registry so that the Native window really opens. ShowBanner above only
        // records, so a banner that becomes visible in these tests was not shown by the facade.
        IH_AdsManager::ShowAd(&IH_AdsManager::Native);
    }
    // These requests leave no trace in calls, so the tests can't notice one being made.
    void ShowRating() override {}
    void MoreGames() override {}
    void RateAtAppstore() override {}
    void RateHere() override {}
    void GoogleAnalytic(const std::string&) override {}
};

// A registry whose four placements each have one app whose picture is in the cache, so ShowAd
// really shows their windows.
struct CompanionsTest : ::testing::Test {
    TestWorld world;
    // The three pointers refer to components owned by world; SetUp fills them before each test.
    RecordingAds* ads = nullptr;
    Adds* adds = nullptr;
    IH_AdsManager* registry = nullptr;

    void SetUp() override
    {
        AdsComponents::Register(world.engine.registry);
        auto& services = world.engine.CreateGameObject("Ads");
        ads = &services.AddComponent<RecordingAds>();
        adds = &services.AddComponent<Adds>();
        registry = &services.AddComponent<IH_AdsManager>();
        registry->Big = Placement("Big", InHouse::Big);
        registry->Native = Placement("Native", InHouse::Native);
        registry->TopBanner = Placement("TopBanner", InHouse::TopBanner);
        registry->SmartBanner = Placement("SmartBanner", InHouse::SmartBanner);
        // Runs only after all four placements are wired and their pictures written, so the first
        // frame already sees a complete registry.
        world.Frames(1);
    }
    engine::Ref<CrossPromoController> Placement(const std::string& name, InHouse kind)
    {
        auto& object = world.engine.CreateGameObject(name);
        auto& window = world.engine.CreateGameObject(name + "Window");
        // The window is a child object of its own, so it can be switched off while the placement's
        // object stays active and keeps working.
        window.transform().SetParent(&object.transform());
        auto& placement = object.AddComponent<CrossPromoController>();
        placement.inHouse = kind;
        placement.PromoWindow = engine::Ref<engine::GameObject>(&window);
        // The URL points back at this machine, at a port where normally nothing answers, so the
        // picture has to come from the cached file. The id must match the one in the file name
        // WritePicture builds.
        placement.Apps.push_back({"Fox", "http://127.0.0.1:1/fox.png", "org.fox"});
        WritePicture(kind);
        return engine::Ref<CrossPromoController>(&placement);
    }
    void WritePicture(InHouse kind)
    {
        // A 1 x 1 PNG.
        static const unsigned char png[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
            0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
            0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
            0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        // The name is the placement kind's name, then "Image", the app id and ".png"; if the
        // kind's name is "Big", that gives BigImageorg.fox.png. Binary mode keeps the bytes from
        // being altered as line ends, and the temporary stream closes at the end of the statement,
        // so the file is complete before any frame runs.
        std::ofstream(world.folder / "data" / (std::string(InHouseName(kind)) + "Imageorg.fox.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
    }
    // Reads the window's own flag, which is what showing and hiding change, whatever the state of
    // its parents.
    bool Shown(const engine::Ref<CrossPromoController>& placement) const { return placement->PromoWindow->activeSelf(); }
    // A screen object carrying companion T, inactive until the test activates it.
    template <class T>
    engine::GameObject& Screen()
    {
        auto& screen = world.engine.CreateGameObject("Screen");
        // Switched off before the companion is added; otherwise the companion would act at once,
        // before the test has set the banner style or shown the banners it wants to see hidden.
        screen.SetActive(false);
        screen.AddComponent<T>();
        return screen;
    }
};

// With style None, activating the screen asks the facade for the native ad, shows the smart banner
// and hides the top one. Deactivating it hides the native and smart windows and asks the facade
// for its banner again.
TEST_F(CompanionsTest, WithoutABannerStyleNativeAdsShowAndHideTheSmartBannerToo)
{
    adds->Banner = Adds::BannerType::None;
    // Shown by hand first, so that finding it hidden later proves the companion hid it.
    registry->TopBanner->ShowAd();
    auto& screen = Screen<NativeAdsController>();
    screen.SetActive(true);
    EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowNativeAd"});
    EXPECT_TRUE(Shown(registry->Native));
    EXPECT_TRUE(Shown(registry->SmartBanner));
    EXPECT_FALSE(Shown(registry->TopBanner));
    screen.SetActive(false);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowNativeAd", "ShowBanner"}));
    EXPECT_FALSE(Shown(registry->Native));
    EXPECT_FALSE(Shown(registry->SmartBanner));
}

// With a style set, neither companion touches the banners: the top one stays up and the smart one
// stays down. The same timeline screen then runs under None, where it does show and hide the smart
// banner.
TEST_F(CompanionsTest, WithABannerStyleTheBannersAreLeftToTheFacade)
{
    adds->Banner = Adds::BannerType::TopBanner;
    registry->TopBanner->ShowAd();
    auto& native = Screen<NativeAdsController>();
    native.SetActive(true);
    EXPECT_TRUE(Shown(registry->TopBanner));
    EXPECT_FALSE(Shown(registry->SmartBanner));
    // Switched off before the timeline screen comes in, so that what follows is the timeline
    // companion's doing alone.
    native.SetActive(false);
    auto& timeline = Screen<TimelineAdsController>();
    timeline.SetActive(true);
    EXPECT_FALSE(Shown(registry->SmartBanner));
    adds->Banner = Adds::BannerType::None;
    // Off and on again, because the companion acts on the style when its screen is activated;
    // changing the style alone isn't expected to show anything.
    timeline.SetActive(false);
    timeline.SetActive(true);
    EXPECT_TRUE(Shown(registry->SmartBanner));
    timeline.SetActive(false);
    EXPECT_FALSE(Shown(registry->SmartBanner));
}

// Hiding goes straight to the two windows, so no facade call is recorded on activation. The one
// ShowBanner request comes on deactivation.
TEST_F(CompanionsTest, HideBannerHidesBothBannersAndAsksForTheBannerWhenItGoes)
{
    registry->TopBanner->ShowAd();
    registry->SmartBanner->ShowAd();
    auto& screen = Screen<HideBanner>();
    screen.SetActive(true);
    EXPECT_FALSE(Shown(registry->TopBanner));
    EXPECT_FALSE(Shown(registry->SmartBanner));
    EXPECT_TRUE(ads->calls.empty());
    screen.SetActive(false);
    EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowBanner"});
}

TEST_F(CompanionsTest, WithoutAFacadeTheCompanionsSayAdsErrorAndCarryOn)
{
    // Removes just the facade component; the registry and its placements stay. The ads pointer
    // must not be used after this.
    world.engine.DestroyImmediate(*ads);
    auto& screen = Screen<HideBanner>();
    screen.SetActive(true);
    screen.SetActive(false);
    // One message, not two: HideBanner asks the facade for something only when its screen goes
    // away.
    EXPECT_EQ(world.log->Count("Ads Error"), 1);
}

TEST(PauseOnShow, StopsTimeAndSoundWhileShownAndPutsBackTheTimeScaleItFound)
{
    TestWorld world;
    AdsComponents::Register(world.engine.registry);
    // Half speed rather than 1, so that restoring the scale it found can be told from simply
    // resetting it to normal. 0.5 is exact in binary, so the comparisons below need no tolerance.
    world.engine.timeControl.SetSpeed(0.5f);
    auto& window = world.engine.CreateGameObject("Window");
    window.SetActive(false);
    window.AddComponent<PauseOnShow>();
    window.SetActive(true);
    EXPECT_EQ(world.engine.time.timeScale, 0.0f);
    EXPECT_TRUE(world.engine.audio.pause);
    window.SetActive(false);
    EXPECT_EQ(world.engine.time.timeScale, 0.5f);
    EXPECT_FALSE(world.engine.audio.pause);
}

// The handler takes its item out of the scroll content while the placement's window is hidden, and
// puts it back at its old index once the window shows.
TEST(LevelsAdsHandler, TheItemLeavesItsListUntilItsPlacementShowsThenReturnsToItsPlace)
{
    TestWorld world;
    AdsComponents::Register(world.engine.registry);
    auto& list = world.engine.CreateGameObject("List");
    auto& content = world.engine.CreateGameObject("Content");
    content.transform().SetParent(&list.transform());
    auto& scroll = list.AddComponent<engine::ScrollRect>();
    scroll.content = engine::Ref<engine::GameObject>(&content);
    // Filled in list order, so made[1] is "Ad", between the two levels; that is the index 1
    // expected at the end.
    engine::GameObject* made[3] = {};
    int at = 0;
    for (const char* name : {"Level0", "Ad", "Level1"}) {
        made[at] = &world.engine.CreateGameObject(name);
        made[at++]->transform().SetParent(&content.transform());
    }
    auto& item = *made[1];
    // Kept inactive until the placement, its window and the scale are all set, so the handler
    // starts with everything in place.
    item.SetActive(false);
    auto& window = world.engine.CreateGameObject("Window");
    window.transform().SetParent(&item.transform());
    auto& placement = item.AddComponent<CrossPromoController>();
    placement.PromoWindow = engine::Ref<engine::GameObject>(&window);
    item.AddComponent<LevelsAdsHandler>();
    // Any scale other than 1 would do: the last check shows that returning to the list sets it
    // back to 1.
    item.transform().localScale = engine::Vector3(2.0f);
    item.SetActive(true);
    world.Frames(1);
    EXPECT_EQ(item.parent(), nullptr);
    // The two levels remain, so the item has really left the content and isn't merely hidden.
    EXPECT_EQ(content.childCount(), 2);
    // Further frames with the window still hidden must not bring it back. The placement was given
    // no apps here, so the test opens the window itself.
    world.Frames(3);
    EXPECT_EQ(item.parent(), nullptr);
    window.SetActive(true);  // what ShowAd does once an app has arrived
    world.Frames(2);
    // Fatal on failure, because a sibling index means nothing under another parent.
    ASSERT_EQ(item.parent(), &content);
    EXPECT_EQ(item.siblingIndex(), 1);
    EXPECT_EQ(item.transform().localScale->x, 1.0f);
}

}  // namespace
