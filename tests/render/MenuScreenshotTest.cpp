// The level selection and the loading screen in the window: the game's own menu scene with the
// level selection opened (a copy whose screens start switched), on a first launch and with every
// level open and some bests kept, and the loading screen half way through its wait.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Debug.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/render/WindowShots.h"

namespace fs = std::filesystem;

namespace {

class MenuShots : public WindowShots<> {
protected:
    void SetUp() override
    {
        WindowShots::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        LinkContentButScenes(folder_ / "content");
    }

    // The menu scene with the level selection showing instead of the main menu; `load` > 0 also
    // presses that level's tile as the scene starts, so the loading screen runs.
    void WriteMenu(int load = -1)
    {
        nlohmann::json scene;
        std::ifstream(fs::path(QM_CONTENT) / "scenes" / "MainMenu.scene.json") >> scene;
        for (auto& root : scene["objects"]) {
            if (root.value("name", "") != "Canvas")
                continue;
            for (auto& screen : root["children"]) {
                if (screen["name"] == "MainMenu")
                    screen["active"] = false;
                if (screen["name"] == "LevelSelection")
                    screen["active"] = true;
            }
        }
        if (load >= 0) {
            scene["objects"].push_back(nlohmann::json::parse(
                R"({"name": "Press", "components": [{"type": "EventTriggers", "fields": {"OnStartEvent": [
                     {"target": "/Canvas/LevelSelection", "call": "playLevel", "arg": )" + std::to_string(load) + "}]}}]}"));
        }
        std::ofstream(folder_ / "content" / "scenes" / "MainMenu.scene.json") << scene.dump();
    }
    void SetKeys(std::initializer_list<std::pair<const char*, int>> keys)
    {
        engine::Debug debug;
        fs::create_directories(folder_ / "data");
        auto store = engine::SqlitePreferenceStore::Open((folder_ / "data" / "prefs.sqlite3").string(), debug);
        for (const auto& [key, value] : keys)
            store->SetInt(key, value);
    }
    Picture Shot(const std::string& name, double seconds)
    {
        return ShotOfRun(folder_ / "data",
                         "--content " + (folder_ / "content").string() + " --scene MainMenu --seconds " +
                             std::to_string(seconds),
                         folder_ / (name + ".png"));
    }

};

bool Green(const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool Grey(const Rgb& c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 14 && c.r > 60 && c.r < 110; }
bool LockGrey(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Yellow(const Rgb& c) { return c.r > 200 && c.g > 160 && c.b < 110; }

// Tile i's rectangle in window fractions: 190 px squares 220 px apart around the middle.
double TileLeft(int i) { return (640.0 + (i - 2) * 220.0 - 90.0) / 1280.0; }
double TileRight(int i) { return (640.0 + (i - 2) * 220.0 + 90.0) / 1280.0; }

TEST_F(MenuShots, AFirstLaunchShowsLevelOneOpenTheOthersLockedAndTheHintOverIt)
{
    WriteMenu();
    const Picture picture = Shot("first", 1.0);
    EXPECT_GT(picture.Share(TileLeft(0), 0.38, TileRight(0), 0.62, Green), 0.5) << "level 1 is open";
    for (int i = 1; i < 5; ++i) {
        EXPECT_GT(picture.Share(TileLeft(i), 0.38, TileRight(i), 0.52, Grey), 0.5) << "tile " << i << " is locked";
        // The padlock: its body sits low in the tile.
        const double middle = (TileLeft(i) + TileRight(i)) / 2.0;
        EXPECT_GT(picture.Share(middle - 0.012, 0.575, middle + 0.012, 0.6, LockGrey), 0.5) << "tile " << i << "'s lock";
    }
    EXPECT_GT(picture.Share(TileLeft(0), 0.29, TileRight(0), 0.33, Yellow), 0.5) << "the first-level hint";
}

TEST_F(MenuShots, WithEveryLevelOpenTheHintGoesAndTheBestsShow)
{
    SetKeys({{"UnlockLevel", 5}, {"Tutorial", 1}, {"BestStrikes0", 3}, {"BestTime4", 18400}});
    WriteMenu();
    const Picture picture = Shot("open", 1.0);
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(picture.Share(TileLeft(i), 0.38, TileRight(i), 0.52, Green), 0.5) << "tile " << i << " is open";
    EXPECT_LT(picture.Share(TileLeft(0), 0.29, TileRight(0), 0.33, Yellow), 0.05) << "no hint once more is open";
    const auto bright = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(picture.Share(TileLeft(0), 0.555, TileRight(0), 0.6, bright), 0.03) << "level 1's best";
    EXPECT_GT(picture.Share(TileLeft(4), 0.555, TileRight(4), 0.6, bright), 0.03) << "level 5's best";
    EXPECT_LT(picture.Share(TileLeft(1), 0.555, TileRight(1), 0.6, bright), 0.005) << "level 2 keeps none";
}

// 1.5 s into the 2.5 s wait the bar is filled to 48%: green to just short of the middle.
TEST_F(MenuShots, TheLoadingScreenFillsItsBarWithTheWait)
{
    WriteMenu(0);
    const Picture picture = Shot("loading", 1.5);
    EXPECT_GT(picture.Share(0.26, 0.545, 0.46, 0.565, Green), 0.8) << "the filled part";
    EXPECT_LT(picture.Share(0.52, 0.545, 0.74, 0.565, Green), 0.05) << "the part still to fill";
}

}  // namespace
