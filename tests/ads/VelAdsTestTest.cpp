// The ads debug panel as the splash scene has it: off unless the setting asks for it; its toggles
// colour their buttons, switch unit ids between empty and the test units, and apply the banner style.

#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/Adds.h"
#include "ads/AdsComponents.h"
#include "ads/VelAdsTest.h"
#include "core/AddIds.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "save/SaveKeys.h"
#include "tests/support/TestWorld.h"

namespace {

// Scene path of the panel; the helpers append a child's name to reach its buttons.
constexpr const char* kPanel = "/Adds/AdsDebugPanel";

struct VelAdsTestTest : ::testing::Test {
    TestWorld world;
    // Both settings are static and outlive the test, so they are copied here, before any test body
    // can change them.
    int savedPanel = AddIds::AdsDebugPanel;
    std::string savedInterstitial = AddIds::AppLovinInterstitialId;

    // Runs even when a fatal assertion has ended the test body, so changed ids never leak into the
    // next test.
    void TearDown() override
    {
        AddIds::AdsDebugPanel = savedPanel;
        AddIds::AppLovinInterstitialId = savedInterstitial;
    }
    // The splash scene's ads object on its own, loaded with the panel setting `panel`.
    void LoadAdsObject(int panel, int bannerPreference = 0)
    {
        // The setting and the stored banner preference must be in place before the scene loads,
        // since the objects read them as they start.
        AddIds::AdsDebugPanel = panel;
        world.engine.preferences().SetInt(SaveKeys::Banner, bannerPreference);
        AdsComponents::Register(world.engine.registry);
        std::ifstream in(std::string(QM_CONTENT) + "/scenes/Splash.scene.json");
        // A missing or malformed scene file makes parse throw, which GoogleTest reports as a
        // failure.
        const nlohmann::json splash = nlohmann::json::parse(in);
        // The inner braces form a key and value pair, so this is an object with an empty "objects"
        // array, not a nested array.
        nlohmann::json scene = {{"objects", nlohmann::json::array()}};
        for (const auto& object : splash["objects"])
            if (object["name"] == "Adds")
                scene["objects"].push_back(object);
        // Catches the object being renamed or duplicated in the scene, either of which would make
        // the later checks meaningless.
        ASSERT_EQ(scene["objects"].size(), 1u);
        ASSERT_TRUE(world.Load("Splash", scene.dump())) << world.lastError;
        world.Frames(1);
    }
    // The name must be a direct child of the panel that carries a Button.
    engine::Button& ButtonAt(const std::string& name)
    {
        return *world.Find(std::string(kPanel) + "/" + name)->GetComponent<engine::Button>();
    }
    bool Green(const std::string& name)
    {
        // An exact match with the panel's own green; any other colour counts as off.
        return ButtonAt(name).GetComponent<engine::Image>()->color == VelAdsTest::kGreen;
    }
    VelAdsTest& Panel() { return *world.Find(kPanel)->GetComponent<VelAdsTest>(); }
};

struct PanelCase {
    int setting;  // AdsDebugPanel
    bool shown;
};

// GoogleTest finds this through the struct's namespace and prints the setting in failure messages
// instead of raw bytes.
void PrintTo(const PanelCase& c, std::ostream* out)
{
    *out << "AdsDebugPanel " << c.setting;
}

// Adds the parameter to the shared fixture through the interface, so plain TEST_F tests can go on
// using the same base.
struct VelAdsPanelTest : VelAdsTestTest, ::testing::WithParamInterface<PanelCase> {};

// Watched through the ads object's start-up (the app-open request at 7 s, the banner at 9 s).
TEST_P(VelAdsPanelTest, PlayersNeverMeetThePanelUnlessTheSettingShowsIt)
{
    const PanelCase c = GetParam();
    LoadAdsObject(c.setting);
    // The state is checked before each step, starting with the one left by loading. At 60 frames a
    // second, 600 frames make 10 s, just past the banner at 9 s.
    for (int frame = 0; frame < 600; ++frame) {
        ASSERT_EQ(world.Find(kPanel)->activeInHierarchy(), c.shown) << "frame " << frame;
        world.Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, VelAdsPanelTest, ::testing::Values(PanelCase{0, false}, PanelCase{1, true}));

// In each row below exactly one of the three flags is true: the button expected to be green for
// that preference.
struct BannerCase {
    int preference;
    bool top, smart, none;
    Adds::BannerType style;
};

struct VelAdsBannerTest : VelAdsTestTest, ::testing::WithParamInterface<BannerCase> {};

// The panel is loaded switched on, and one frame later the stored preference must have coloured
// its button and replaced the scene's style. Preference 2, for example, turns only ShowSmartBanner
// green and sets SmartBanner.
TEST_P(VelAdsBannerTest, TheStoredStyleColoursTheButtonsAndOverridesTheScene)
{
    const BannerCase& c = GetParam();
    LoadAdsObject(1, c.preference);
    EXPECT_EQ(Green("ShowTopBanner"), c.top);
    EXPECT_EQ(Green("ShowSmartBanner"), c.smart);
    EXPECT_EQ(Green("DisableBanner"), c.none);
    EXPECT_EQ(Adds::Instance()->Banner, c.style);
}

INSTANTIATE_TEST_SUITE_P(Styles, VelAdsBannerTest,
                         ::testing::Values(BannerCase{0, false, false, true, Adds::BannerType::None},
                                           BannerCase{1, true, false, false, Adds::BannerType::TopBanner},
                                           BannerCase{2, false, true, false, Adds::BannerType::SmartBanner}));

TEST_F(VelAdsTestTest, AStyleOutsideTheTableIsStoredAndChangesNothing)
{
    // Starts from style 1, so "unchanged" means TopBanner and can't be confused with the None that
    // preference 0 gives.
    LoadAdsObject(1, 1);
    // Known styles are 0 to 2. The 5 is still written to the preferences, but the colours and the
    // live style stay as they were.
    Panel().ToggleBanner(5);
    EXPECT_EQ(world.engine.preferences().GetInt(SaveKeys::Banner), 5);
    EXPECT_TRUE(Green("ShowTopBanner"));
    EXPECT_FALSE(Green("DisableBanner"));
    EXPECT_EQ(Adds::Instance()->Banner, Adds::BannerType::TopBanner);
}

// Goes through the real buttons, so it also checks that the scene connects each one to the right
// panel action. The banner preference starts at 0, so the 2 can only come from the press.
TEST_F(VelAdsTestTest, TheButtonsPressThePanel)
{
    LoadAdsObject(1);
    ASSERT_TRUE(ButtonAt("ShowSmartBanner").Press());
    EXPECT_EQ(world.engine.preferences().GetInt(SaveKeys::Banner), 2);
    EXPECT_TRUE(Green("ShowSmartBanner"));
    EXPECT_EQ(Adds::Instance()->Banner, Adds::BannerType::SmartBanner);

    ASSERT_TRUE(ButtonAt("InterstitialId").Press());
    EXPECT_TRUE(Green("InterstitialId"));
    EXPECT_EQ(AddIds::AppLovinInterstitialId, AddIds::AppLovinTestInterstitialId);
    // The second press leaves the id empty rather than putting back the one it had before, which
    // is why the fixture saves and restores it.
    ASSERT_TRUE(ButtonAt("InterstitialId").Press());
    EXPECT_FALSE(Green("InterstitialId"));
    EXPECT_EQ(AddIds::AppLovinInterstitialId, "");

    EXPECT_FALSE(world.Find(std::string(kPanel) + "/NativeAds")->activeSelf());
    ASSERT_TRUE(ButtonAt("NativeAdsToggle").Press());
    EXPECT_TRUE(world.Find(std::string(kPanel) + "/NativeAds")->activeSelf());

    // This toggle runs the other way: it starts green, and the press stores 1 and takes the green
    // away, so a stored 1 means off.
    EXPECT_TRUE(Green("AppOpen"));
    ASSERT_TRUE(ButtonAt("AppOpen").Press());
    EXPECT_EQ(world.engine.preferences().GetInt(SaveKeys::ToggleAO), 1);
    EXPECT_FALSE(Green("AppOpen"));
}

}  // namespace
