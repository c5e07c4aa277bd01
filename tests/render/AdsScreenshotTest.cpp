// The simulated mediation ads in the window: a rewarded ad asked for 2 s after start covers the
// splash screen with its card, and without an SDK key nothing loads, so the splash stays in view.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/render/Picture.h"
#include "tests/render/XvfbDisplay.h"
#include "tests/support/CommandRun.h"

namespace {

namespace fs = std::filesystem;

class AdsScreenshot : public ::testing::Test {
protected:
    fs::path folder;
    XvfbDisplay display;

    void SetUp() override
    {
        if (!XvfbDisplay::Installed())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs the xvfb package)";
        ASSERT_TRUE(display.Start()) << "Xvfb did not start";
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-ads-shot-" + std::to_string(seed()));
        fs::create_directories(folder / "data");
        MakeContent();
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The game's content, with a splash scene that asks the facade for a rewarded ad after 2 s.
    void MakeContent()
    {
        const fs::path content = folder / "content";
        fs::create_directories(content / "scenes");
        for (const auto& entry : fs::directory_iterator(QM_CONTENT)) {
            if (entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), content / entry.path().filename());
        }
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
        std::ofstream(folder / "data" / "settings.json") << settings;
        const fs::path png = folder / "shot.png";
        const std::string command =
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 DISPLAY=" +
            display.name() + " " + QM_EXE + " --data-dir " + (folder / "data").string() + " --seed 7 --content " +
            (folder / "content").string() + " --seconds 3 --screenshot " + png.string() + " 2>&1";
        const CommandResult run = RunCommand(command);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        Picture picture;
        EXPECT_TRUE(picture.Load(png.string())) << run.output;
        return picture;
    }
    static bool Near(const Rgb& c, double r, double g, double b)
    {
        return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
    }
};

TEST_F(AdsScreenshot, ALoadedRewardedAdCoversTheScreenAndWithoutAKeyNothingDoes)
{
    const Picture ad = Shot(R"({"AppLovinSdkKey": ")" + std::string(86, 'k') + R"("})");
    // The ad's card in the middle, its dark backdrop in the corners.
    EXPECT_TRUE(Near(ad.Mean(0.45, 0.55, 0.55, 0.65), 46, 92, 158));
    EXPECT_TRUE(Near(ad.Mean(0.02, 0.85, 0.2, 0.98), 20, 26, 41));

    const Picture splash = Shot("{}");
    EXPECT_FALSE(Near(splash.Mean(0.45, 0.55, 0.55, 0.65), 46, 92, 158));
    EXPECT_FALSE(Near(splash.Mean(0.02, 0.85, 0.2, 0.98), 20, 26, 41));
}

}  // namespace
