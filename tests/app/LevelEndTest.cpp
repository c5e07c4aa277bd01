// A level that ends stops what it was running. Each case skips a level with the HUD's skip button in
// the middle of something (the clock running, the egg waiting for taps, the briefing being read),
// run headless through the quillmoss executable from a data folder where every level is open: from
// the press on, that piece is gone behind the complete panel, the skip button hides, and a second
// press of it changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/app/QuillmossRun.h"

namespace {

struct LevelEndCase {
    const char* name;
    int level;
    const char* play;                // script lines between the level's start and the skip press
    double skipAt;                   // seconds since launch
    const char* after;               // script lines after the second skip press
    double quitAt;
    std::vector<std::string> running;  // objects active just before the skip: the pieces at work
    std::vector<std::string> gone;   // objects inactive from the skip on
    std::vector<std::string> never;  // log lines that must not appear
    friend void PrintTo(const LevelEndCase& c, std::ostream* os) { *os << c.name; }
};

// The active flags of `path` watched after `from` (frame), in order.
std::vector<bool> ActiveAfter(const std::string& output, const std::string& path, long from)
{
    std::vector<bool> flags;
    std::istringstream lines(output);
    const std::string tag = " WATCH " + path + " ";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(tag);
        if (at == std::string::npos || std::stol(line.substr(0, line.find(' '))) <= from)
            continue;
        flags.push_back(line.compare(line.size() - 5, 5, " true") == 0);
    }
    return flags;
}

int LevelEndCount(const std::string& output, const std::string& text)
{
    int count = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        count += line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
    return count;
}

struct LevelEnd : QuillmossRun, ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(LevelEnd, TheSkipStopsTheLevelsPiecesAndCannotBeRepeated)
{
    const LevelEndCase& c = GetParam();
    {
        engine::Debug debug;
        std::filesystem::create_directories(folder / "data");
        engine::SqlitePreferenceStore::Open((folder / "data" / "prefs.sqlite3").string(), debug)
            ->SetInt("UnlockLevel", 4);
    }
    const std::string level = std::to_string(c.level);
    const std::string script = Write("end.jsonl", std::string(R"({"at": 11.0, "click": "/Canvas/MainMenu/Play"}
{"at": 12.0, "click": "/Canvas/LevelSelection/Levels/Level)") + level + R"("}
)" + c.play + R"({"at": )" + std::to_string(c.skipAt) + R"(, "click": "/HUD/Skip"}
{"at": )" + std::to_string(c.skipAt + 1.0) + R"(, "click": "/HUD/Skip"}
)" + c.after + R"({"at": )" + std::to_string(c.quitAt) + R"(, "quit": true}
)");
    std::string watches = " --watch /HUD/Skip --watch /HUD/MissionComplete";
    for (const std::string& path : c.gone)
        watches += " --watch " + path;
    for (const std::string& path : c.running)
        watches += " --watch " + path;
    const Result run = Run("--headless --seed 1 --script " + script + watches + " --watch-every 5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find(" Error "), std::string::npos) << run.output;
    ASSERT_EQ(LevelEndCount(run.output, "Level" + level + " Activity Skipped"), 1) << run.output;

    const long skipped = static_cast<long>(c.skipAt * 60.0) + 1;
    for (const std::string& path : c.running) {
        const std::vector<bool> flags = ActiveAfter(run.output, path, skipped - 10);
        ASSERT_FALSE(flags.empty()) << path;
        EXPECT_TRUE(flags.front()) << path << " before the skip";
    }
    const std::vector<bool> panel = ActiveAfter(run.output, "/HUD/MissionComplete", skipped);
    ASSERT_FALSE(panel.empty());
    EXPECT_TRUE(panel.back()) << "the complete panel stays";
    std::vector<std::string> gone = c.gone;
    gone.push_back("/HUD/Skip");
    for (const std::string& path : gone) {
        const std::vector<bool> flags = ActiveAfter(run.output, path, skipped);
        ASSERT_FALSE(flags.empty()) << path;
        EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 0) << path << " after the skip";
    }
    for (const std::string& line : c.never)
        EXPECT_EQ(LevelEndCount(run.output, line), 0) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEnd,
    ::testing::Values(
        // The clock runs from the end of the briefing's shot; it would run out 30 s later.
        LevelEndCase{"TheClockOfLevel4",
                     4,
                     R"({"at": 15.4, "click": "/HUD/Dialogue/Continue"}
{"at": 15.9, "click": "/HUD/Dialogue/Continue"}
)",
                     21.0,
                     "",
                     56.0,
                     {"/HUD/Clock", "/Level4/Rings/Ring0"},
                     {"/HUD/Clock", "/HUD/Rings", "/Level4/Rings", "/HUD/MissionFailed"},
                     {"Time has run out!", "Level4 Activity Completed"}},
        // The bird has reached the egg: it takes taps, and its gauge drains every frame.
        LevelEndCase{"TheEggOfLevel2",
                     2,
                     R"({"at": 15.4, "click": "/HUD/Dialogue/Continue"}
{"at": 15.9, "click": "/HUD/Dialogue/Continue"}
{"at": 21.0, "axis": "Vertical", "value": 1}
{"at": 25.5, "axis": "Vertical", "value": 0}
)",
                     26.5,
                     "",
                     30.0,
                     {"/Level2/Egg", "/HUD/EggGauge"},
                     {"/Level2/Egg", "/HUD/EggGauge", "/Level2/Reach"},
                     {"Level2 Activity Completed"}},
        // Skipped in the briefing's first sentence, then pressed on to its end: its close-up goes
        // with the skip, and nothing that its end starts (the counter, the shot) comes.
        LevelEndCase{"TheBriefingOfLevel1",
                     1,
                     "",
                     15.6,
                     R"({"at": 17.0, "click": "/HUD/Dialogue/Continue"}
{"at": 17.5, "click": "/HUD/Dialogue/Continue"}
{"at": 18.0, "click": "/HUD/Dialogue/Continue"}
)",
                     24.0,
                     {"/HUD/Dialogue", "/Level1/Story/Talk/Camera"},
                     {"/HUD/Dialogue", "/Level1/Story/Talk/Camera", "/HUD/Sticks", "/Level1/Focus/Camera"},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
