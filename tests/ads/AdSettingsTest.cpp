// The ad settings in the data folder's settings.json: a good file sets the key, the units and the
// network's behaviour; a value of the wrong kind or out of range changes nothing (the other settings
// of the file included) and the error line never repeats the SDK key.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/AddIds.h"
#include "tests/support/TestWorld.h"

namespace {

struct AdSettingsTest : ::testing::Test {
    TestWorld world;
    std::string path = (world.folder / "data" / "settings.json").string();
    std::string savedKey = AddIds::AppLovinSdkKey, savedInterstitial = AddIds::AppLovinInterstitialId,
                savedName = AddIds::AppName;
    int savedFill = AddIds::AdFillPercent, savedPanel = AddIds::AdsDebugPanel;

    void TearDown() override
    {
        AddIds::AppLovinSdkKey = savedKey;
        AddIds::AppLovinInterstitialId = savedInterstitial;
        AddIds::AppName = savedName;
        AddIds::AdFillPercent = savedFill;
        AddIds::AdsDebugPanel = savedPanel;
    }
    void Load(const std::string& text)
    {
        std::ofstream(path) << text;
        AddIds::Load(path, world.engine.debug);
    }
};

TEST_F(AdSettingsTest, AGoodFileSetsTheKeyUnitsAndNetwork)
{
    Load(R"({"AppLovinSdkKey": "abc", "AppLovinInterstitialId": "0123456789abcdef", "AdFillPercent": 40,
             "AdsDebugPanel": 1})");
    EXPECT_EQ(AddIds::AppLovinSdkKey, "abc");
    EXPECT_EQ(AddIds::AppLovinInterstitialId, "0123456789abcdef");
    EXPECT_EQ(AddIds::AdFillPercent, 40);
    EXPECT_EQ(AddIds::AdsDebugPanel, 1);
    EXPECT_TRUE(world.log->lines.empty());
}

class AdSettingsFaultTest : public AdSettingsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AdSettingsFaultTest, ChangesNothingAndSaysWhyWithoutTheKey)
{
    Load(std::string(R"({"AppName": "Other", "AppLovinSdkKey": "Secret-Key-Value", )") + GetParam() + "}");
    EXPECT_EQ(AddIds::AppLovinSdkKey, savedKey);
    EXPECT_EQ(AddIds::AppName, savedName);
    EXPECT_EQ(AddIds::AdFillPercent, savedFill);
    ASSERT_EQ(world.log->lines.size(), 1u);
    EXPECT_EQ(world.log->lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(world.log->lines[0].text.find("Secret-Key-Value"), std::string::npos) << world.log->lines[0].text;
}

INSTANTIATE_TEST_SUITE_P(Faults, AdSettingsFaultTest,
                         ::testing::Values(R"("AdFillPercent": 150)", R"("AdFillPercent": -1)",
                                           R"("AdLoadMilliseconds": -5)", R"("AdFillPercent": "all")",
                                           R"("AppLovinRVId": 12)", R"("AdCloseSeconds": 2.5)"));

}  // namespace
