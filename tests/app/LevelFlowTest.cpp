// The road from a first launch to finished levels, run through the quillmoss executable with the
// game's own scenes and the input scripts in content/scripts, across restarts that share one
// data folder.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/support/CommandRun.h"

namespace {

namespace fs = std::filesystem;

struct Launches : ::testing::Test {
    fs::path folder;

    Launches()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-flow-" + std::to_string(seed()));
        fs::create_directories(folder / "data");
    }
    ~Launches() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // One launch of the game on the shared data folder; the output is stdout and stderr together.
    std::string Launch(const std::string& script, const std::string& arguments = "", int seed = 1)
    {
        const std::string command = std::string(QM_EXE) + " --headless --seed " + std::to_string(seed) +
                                    " --content " + QM_CONTENT +
                                    " --data-dir " + (folder / "data").string() + " --script " + script + " " +
                                    arguments + " 2>&1";
        const CommandResult run = RunCommand(command);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.output;
    }
    std::string Script(const std::string& name) { return std::string(QM_CONTENT) + "/scripts/" + name; }
    std::string WriteScript(const std::string& name, const std::string& lines)
    {
        const fs::path path = folder / name;
        std::ofstream(path) << lines;
        return path.string();
    }
    void SeedKey(const char* key, int value)
    {
        engine::Debug debug;
        auto store = engine::SqlitePreferenceStore::Open((folder / "data" / "prefs.sqlite3").string(), debug);
        store->SetInt(key, value);
    }
    int Key(const char* key)
    {
        engine::Debug debug;
        return engine::SqlitePreferenceStore::Open((folder / "data" / "prefs.sqlite3").string(), debug)->GetInt(key);
    }
};

// The active flag of the last watch line printed for `path` at or before `frame`; "missing" when
// the object was not there, "" when it was never watched.
std::string WatchedAt(const std::string& output, const std::string& path, long frame)
{
    const std::regex watch("^(\\d+) \\S+ WATCH " + path + " (?:.* (true|false)|(missing))$");
    std::string state;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, watch))
            continue;
        if (std::stol(match[1]) > frame)
            break;
        state = match[2].matched ? match[2].str() : match[3].str();
    }
    return state;
}

// The frame of the first log line with exactly `text` after frame `after`, or -1.
long FrameOf(const std::string& output, const std::string& text, long after = -1)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find(' ');
        const std::size_t second = line.find(' ', first + 1);
        const std::size_t third = line.find(' ', second + 1);
        if (third != std::string::npos && line.substr(third + 1) == text && std::stol(line.substr(0, first)) > after)
            return std::stol(line.substr(0, first));
    }
    return -1;
}

int Count(const std::string& output, const std::string& text)
{
    int count = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(' ', line.find(' ', line.find(' ') + 1) + 1);
        count += at != std::string::npos && line.substr(at + 1) == text;
    }
    return count;
}

std::string Watches(const std::vector<std::string>& paths)
{
    std::string arguments;
    for (const std::string& path : paths)
        arguments += " --watch " + path;
    return arguments + " --watch-every 10";
}

const std::string kLevels = "/Canvas/LevelSelection/Levels/Level";

// A script from the splash that opens the level selection, plays `level`, skips it and presses next
// on its complete panel; the caller adds what follows (at 20 s or later).
std::string PlaySkipNext(int level)
{
    return std::string(R"({"at": 10.5, "click": "/Canvas/MainMenu/Play"})") + "\n" +
           R"({"at": 11.0, "click": ")" + kLevels + std::to_string(level) + "\"}\n" +
           R"({"at": 16.0, "click": "/HUD/Skip"})" + "\n" + R"({"at": 19.0, "click": "/HUD/MissionComplete/Next"})" + "\n";
}

}  // namespace

TEST_F(Launches, AFirstLaunchShowsTheSplashThenTheMenuWithTheTutorialAndOnlyLevelZeroOpen)
{
    const std::string script = WriteScript("menu.jsonl", R"({"at": 10.6, "click": "/Canvas/MainMenu/Play"}
{"at": 11.0, "quit": true}
)");
    const std::string out = Launch(script, Watches({"/Canvas/Title", "/Canvas/MainMenu/Tutorial",
                                                    "/Canvas/LevelSelection/Tutorial", kLevels + "0/Unlocked",
                                                    kLevels + "1/Unlocked", kLevels + "1/Locked", kLevels + "4/Locked"}));
    EXPECT_EQ(WatchedAt(out, "/Canvas/Title", 590), "true");  // the splash, for ten seconds
    EXPECT_EQ(WatchedAt(out, "/Canvas/MainMenu/Tutorial", 590), "missing");
    EXPECT_EQ(WatchedAt(out, "/Canvas/Title", 620), "missing");
    EXPECT_EQ(WatchedAt(out, "/Canvas/MainMenu/Tutorial", 620), "true");  // the menu, first time
    EXPECT_EQ(WatchedAt(out, kLevels + "0/Unlocked", 650), "true");
    EXPECT_EQ(WatchedAt(out, kLevels + "1/Unlocked", 650), "false");
    EXPECT_EQ(WatchedAt(out, kLevels + "1/Locked", 650), "true");
    EXPECT_EQ(WatchedAt(out, kLevels + "4/Locked", 650), "true");
    EXPECT_EQ(WatchedAt(out, "/Canvas/LevelSelection/Tutorial", 650), "true");
    EXPECT_NE(out.find(" Log ulocked Level: 0\n"), std::string::npos) << out;
    EXPECT_EQ(Key("NewGame"), 1);
    EXPECT_EQ(Key("TotalLevels"), 5);
    EXPECT_EQ(Key("Tutorial"), 0);
}

struct LevelScript {
    const char* script;
    const char* ending;  // the log line of the mission's end
    const char* panel;   // the panel that shows it
    int unlockLevel;     // "UnlockLevel" afterwards
};

void PrintTo(const LevelScript& c, std::ostream* out)
{
    *out << c.script;
}

struct LevelScripts : Launches, ::testing::WithParamInterface<LevelScript> {};

TEST_P(LevelScripts, FromAFirstLaunchTheScriptEndsTheLevelWithItsPanel)
{
    const LevelScript c = GetParam();
    const std::string out = Launch(Script(c.script), Watches({c.panel}));
    const long ended = FrameOf(out, c.ending);
    ASSERT_GT(ended, 0) << out;
    EXPECT_EQ(WatchedAt(out, c.panel, ended - 1), "false");
    EXPECT_EQ(WatchedAt(out, c.panel, ended + 10), "true");
    EXPECT_EQ(Key("UnlockLevel"), c.unlockLevel);
    EXPECT_EQ(Key("Tutorial"), 1);
    // The level button's load asks for an interstitial every frame; the ads facade takes each
    // request and, with no SDK key configured and so nothing loaded, falls back and has the
    // mediation manager load again a second after the last one: that load's failure is logged
    // soon after the level starts, long before anything in the level asks for an ad.
    const long started = FrameOf(out, "Level0 Activity Start");
    ASSERT_GT(started, 0);
    const long reloaded = FrameOf(out, "interstitial load failed: invalid SDK key", started);
    EXPECT_GT(reloaded, started) << out;
    EXPECT_LT(reloaded, started + 120) << out;
    EXPECT_EQ(Count(out, "Ads Error"), 0);
    EXPECT_EQ(out.find(" Error "), std::string::npos) << out;
    // Every scene change of the run (splash, menu, the levels) went through the mixer.
    EXPECT_NE(out.find(" Log Audio: sound device open ("), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Launches, LevelScripts,
    ::testing::Values(LevelScript{"level0-hunt-the-rabbit.jsonl", "Level0 Activity Completed", "/HUD/MissionComplete", 0},
                      LevelScript{"level1-build-the-nest.jsonl", "Level1 Activity Completed", "/HUD/MissionComplete", 1},
                      LevelScript{"level2-crack-the-egg.jsonl", "Level2 Activity Completed", "/HUD/MissionComplete", 2},
                      LevelScript{"level3-strike-the-crows.jsonl", "Level3 Activity Completed", "/HUD/MissionComplete", 3},
                      LevelScript{"level4-beat-the-clock.jsonl", "Level4 Activity Completed", "/HUD/MissionComplete", 4},
                      LevelScript{"level4-run-out-of-time.jsonl", "Time has run out!", "/HUD/MissionFailed", 4}));

TEST_F(Launches, NextUnlocksOnlyFromTheFurthestLevelAndTheKeysOutlastTheGame)
{
    Launch(Script("level1-build-the-nest.jsonl"));  // level 0 skipped and next, level 1 complete
    ASSERT_EQ(Key("UnlockLevel"), 1);

    // Replaying level 0 unlocks nothing; next goes on to level 1.
    const std::string replay = Launch(WriteScript("replay.jsonl", PlaySkipNext(0) + R"({"at": 20.0, "quit": true})"),
                                      Watches({kLevels + "1/Unlocked", kLevels + "2/Unlocked", "/Canvas/MainMenu/Tutorial"}));
    EXPECT_EQ(WatchedAt(replay, kLevels + "1/Unlocked", 650), "true");
    EXPECT_EQ(WatchedAt(replay, kLevels + "2/Unlocked", 650), "false");
    EXPECT_EQ(WatchedAt(replay, "/Canvas/MainMenu/Tutorial", 620), "false");  // gameplay was entered before
    EXPECT_NE(replay.find(" Log Next 1\n"), std::string::npos) << replay;
    EXPECT_EQ(Key("UnlockLevel"), 1);
    EXPECT_EQ(Key("Activity"), 1);

    // Level 1 is the furthest: skipping it and pressing next opens level 2, seen at the next launch.
    Launch(WriteScript("furthest.jsonl", PlaySkipNext(1) + R"({"at": 20.0, "quit": true})"));
    EXPECT_EQ(Key("UnlockLevel"), 2);
    EXPECT_EQ(Key("Activity"), 2);
    const std::string menu = Launch(WriteScript("look.jsonl", R"({"at": 10.5, "click": "/Canvas/MainMenu/Play"}
{"at": 11.0, "quit": true}
)"),
                                    Watches({kLevels + "2/Unlocked", kLevels + "3/Unlocked"}));
    EXPECT_EQ(WatchedAt(menu, kLevels + "2/Unlocked", 650), "true");
    EXPECT_EQ(WatchedAt(menu, kLevels + "3/Unlocked", 650), "false");
}

TEST_F(Launches, AfterTheLastLevelNextDrawsARandomLevelAndRestartPlaysTheSameOneAgain)
{
    const std::string script = WriteScript("last.jsonl", PlaySkipNext(4) + R"({"at": 21.0, "click": "/HUD/Skip"}
{"at": 24.0, "click": "/HUD/MissionComplete/Restart"}
{"at": 26.0, "quit": true}
)");
    // The same road under a few seeds: a draw that is always the same level is no random one.
    std::set<int> drawn;
    for (int seed = 1; seed <= 3; ++seed) {
        SeedKey("UnlockLevel", 4);
        const std::string out = Launch(script, "", seed);
        EXPECT_EQ(Key("UnlockLevel"), 5);
        const int random = Key("Activity");
        ASSERT_GE(random, 0);
        ASSERT_LT(random, 5);
        drawn.insert(random);
        EXPECT_EQ(out.find(" Log Next "), std::string::npos) << out;  // the random path writes no "Next" line
        const std::string started = "Level" + std::to_string(random) + " Activity Start";
        EXPECT_EQ(Count(out, started), random == 4 ? 3 : 2) << out;    // the drawn level, then its restart
        EXPECT_EQ(Count(out, "Level" + std::to_string(random) + " Activity Skipped"), random == 4 ? 2 : 1);
    }
    EXPECT_GT(drawn.size(), 1u) << "seeds 1 to 3 all drew level " << *drawn.begin();
}

// The rating prompt is the menu's: due 3 s after the menu starts on a later launch, it opens over
// the menu, but a level picked before then loads without it (the loading screen would have had it
// on top, and the game after it).
TEST_F(Launches, TheRatingPromptOpensOverTheMenuButNotOverALevelsLoading)
{
    const std::string prompt =
        "Dialog \"Like this game?\": Please take a moment to rate it. Thanks for your support! [Rate Now] [Later]";
    SeedKey("CanShowRate", 1);
    const std::string menu = Launch(WriteScript("stay.jsonl", R"({"at": 11.0, "click": "/Canvas/MainMenu/Play"}
{"at": 16.0, "quit": true}
)"));
    EXPECT_EQ(Count(menu, prompt), 1) << menu;
    const std::string play = Launch(WriteScript("play.jsonl", R"({"at": 11.0, "click": "/Canvas/MainMenu/Play"}
{"at": 12.0, "click": "/Canvas/LevelSelection/Levels/Level0"}
{"at": 20.0, "quit": true}
)"));
    EXPECT_GT(FrameOf(play, "Level0 Activity Start"), 0) << play;
    EXPECT_EQ(Count(play, prompt), 0) << play;
}
