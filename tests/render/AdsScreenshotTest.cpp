// The simulated mediation ads in the window: a rewarded ad asked for 2 s after start covers the
// splash screen with its card, and without an SDK key nothing loads, so the splash stays in view.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/render/WindowShots.h"

namespace {

namespace fs = std::filesystem;

class AdsScreenshot : public WindowShots<> {
protected:
    void SetUp() override
    {
        WindowShots::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::create_directories(folder_ / "data");
        MakeContent();
    }

    // The game's content, with a splash scene that asks the facade for a rewarded ad after 2 s.
    void MakeContent()
    {
        const fs::path content = folder_ / "content";
        LinkContentButScenes(content);
        nlohmann::json scene;
        std::ifstream(fs::path(QM_CONTENT) / "scenes" / "Splash.scene.json") >> scene;
        scene["objects"].push_back(
            {{"name", "AskForAnAd"},
             {"components",
              {{{"type", "EventTriggersDelay"},
                {"fields",
                 {{"EnableDelay", 2},
                  {"OnEnableEvent", {{{"target", "/Adds"}, {"component", "AddsCalling"}, {"call", "ShowRewardedAds"}}}}}}}}}});
        std::ofstream(content / "scenes" / "Splash.scene.json") << scene.dump();
    }

    Picture Shot(const std::string& settings)
    {
        std::ofstream(folder_ / "data" / "settings.json") << settings;
        return ShotOfRun(folder_ / "data", "--content " + (folder_ / "content").string() + " --seconds 3",
                         folder_ / "shot.png");
    }
    static bool Near(const Rgb& c, double r, double g, double b)
    {
        return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
    }
    // The splash valley's grass: green well above red and blue (neither the ad nor a blank window).
    static bool Meadow(const Rgb& c) { return c.g > c.r + 10 && c.g > c.b + 15; }
};

TEST_F(AdsScreenshot, ALoadedRewardedAdCoversTheScreenAndWithoutAKeyNothingDoes)
{
    const Picture ad = Shot(R"({"AppLovinSdkKey": ")" + std::string(86, 'k') + R"("})");
    // The ad's card in the middle, its dark backdrop in the corners.
    EXPECT_TRUE(Near(ad.Mean(0.45, 0.55, 0.55, 0.65), 46, 92, 158));
    EXPECT_TRUE(Near(ad.Mean(0.02, 0.85, 0.2, 0.98), 20, 26, 41));

    // Without a key the splash's meadow shows where the card and its backdrop would be.
    const Picture splash = Shot("{}");
    for (const Rgb& region : {splash.Mean(0.45, 0.55, 0.55, 0.65), splash.Mean(0.02, 0.85, 0.2, 0.98)})
        EXPECT_TRUE(Meadow(region)) << region.r << " " << region.g << " " << region.b;
}

}  // namespace
