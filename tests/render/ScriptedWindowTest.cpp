// An input script in the window: its clicks go through the window's own input path, so a scripted
// run is a player's, and --screenshot with --script shows the scripted moment.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/render/WindowShots.h"

namespace fs = std::filesystem;

namespace {

using ScriptedWindow = WindowShots<>;

// The dialogue box's dark panel along the bottom of the screen.
bool DarkPanel(const Rgb& c) { return c.r < 40 && c.g < 45 && c.b < 40; }

TEST_F(ScriptedWindow, TheScriptPlaysTheMenuIntoLevelZeroAndTheShotShowsItsBriefing)
{
    const fs::path script = folder_ / "menu.jsonl";
    std::ofstream(script) << R"({"at": 0.5, "click": "/Canvas/MainMenu/Play"}
{"at": 1.0, "click": "/Canvas/LevelSelection/Levels/Level0"}
)";
    std::string output;
    const Picture level = ShotOfRun(folder_ / "scripted", "--content " QM_CONTENT " --scene MainMenu --seconds 5.5 --script " +
                                                            script.string(),
                                    folder_ / "level.png", &output);
    EXPECT_NE(output.find("Level0 Activity Start"), std::string::npos) << output;
    EXPECT_EQ(output.find("Warning script line"), std::string::npos) << output;
    const Picture menu = ShotOfRun(folder_ / "plain", "--content " QM_CONTENT " --scene MainMenu --seconds 5.5",
                                   folder_ / "menu.png");
    EXPECT_GT(level.Share(0.3, 0.8, 0.7, 0.9, DarkPanel), 0.5) << "the briefing's box";
    EXPECT_LT(menu.Share(0.3, 0.8, 0.7, 0.9, DarkPanel), 0.1) << "the menu, without the script";
}

}  // namespace
