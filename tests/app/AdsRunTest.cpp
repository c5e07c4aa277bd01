// Two headless launches from the splash through a completed level, sharing one data folder, with
// the simulated ad network's SDK key in the settings: the start-up sequence loads both formats; on
// the fresh install every other interstitial request is skipped (the level start shows one, the
// completed level's request is skipped), and from the second launch on every request shows. The
// level script is the one made without ads: the ads close after a second, and from the skipped
// level's next on its lines come a second later, so that each click comes after the ad before it
// closed, as a player's would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/CommandRun.h"

namespace {

namespace fs = std::filesystem;

struct AdsRun : ::testing::Test {
    fs::path folder;
    const std::string key = "Qm-" + std::string(83, 'k');

    AdsRun()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-ads-" + std::to_string(seed()));
        fs::create_directories(folder / "data");
        std::ofstream(folder / "data" / "settings.json")
            << R"({"AppLovinSdkKey": ")" << key << R"(", "AdCloseSeconds": 1, "AdAutoCloseSeconds": 1, "AdLoadMilliseconds": 500})";
    }
    ~AdsRun() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The level-1 script, its lines from 19.5 s on a second later.
    std::string Launch()
    {
        std::ifstream in(std::string(QM_CONTENT) + "/scripts/level1-build-the-nest.jsonl");
        std::string script;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] != '{') {
                script += line + "\n";
                continue;
            }
            nlohmann::json action = nlohmann::json::parse(line);
            if (action["at"].get<double>() >= 19.5)
                action["at"] = action["at"].get<double>() + 1.0;
            script += action.dump() + "\n";
        }
        std::ofstream(folder / "script.jsonl") << script;
        const std::string command = std::string(QM_EXE) + " --headless --seed 1 --content " + QM_CONTENT +
                                    " --data-dir " + (folder / "data").string() + " --script " +
                                    (folder / "script.jsonl").string() + " 2>&1";
        const CommandResult run = RunCommand(command);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.output;
    }
    static int Count(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(AdsRun, TheFreshInstallSkipsEveryOtherInterstitialAndTheNextLaunchShowsEach)
{
    const std::string first = Launch();
    for (const char* line : {"Ad network: initialising", "Loaded Inter", "Loaded Rewarded", "Level1_Activity_Completed"})
        EXPECT_NE(first.find(line), std::string::npos) << line << " in\n" << first;
    EXPECT_EQ(Count(first, "Ad network: showing interstitial ad"), 1) << first;
    EXPECT_EQ(Count(first, "Ad network: interstitial ad 4f7c2a9e1b3d8c60 closed"), 1) << first;

    const std::string second = Launch();
    EXPECT_EQ(Count(second, "Ad network: showing interstitial ad"), 2) << second;
    const auto completed = second.find("Level1_Activity_Completed");
    ASSERT_NE(completed, std::string::npos) << second;
    EXPECT_NE(second.find("Ad network: showing interstitial ad", completed), std::string::npos) << second;

    for (const std::string& output : {first, second}) {
        EXPECT_EQ(output.find("Ads Error"), std::string::npos) << output;
        EXPECT_EQ(output.find("Warning script line"), std::string::npos) << output;
        EXPECT_EQ(output.find(key), std::string::npos) << "the SDK key was logged";
    }
}

}  // namespace
