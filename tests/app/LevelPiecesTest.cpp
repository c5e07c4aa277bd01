// Pieces of single levels played headless through the quillmoss executable, from a data folder
// where the level is open: level 1's action button, armed only where its press acts, and level 4's
// clock, which waits for the bird to be free to move.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/app/QuillmossRun.h"

namespace {

// The active flags of `path`'s watch lines, by frame.
std::vector<std::pair<long, std::string>> PiecesWatches(const std::string& output, const std::string& path)
{
    std::vector<std::pair<long, std::string>> found;
    std::istringstream lines(output);
    const std::string tag = " WATCH " + path + " ";
    for (std::string line; std::getline(lines, line);) {
        if (line.find(tag) != std::string::npos)
            found.emplace_back(std::stol(line.substr(0, line.find(' '))), line.substr(line.rfind(' ') + 1));
    }
    return found;
}

// The flag of the last of `watches` at or before `frame`; "" when there is none.
std::string PiecesAt(const std::vector<std::pair<long, std::string>>& watches, long frame)
{
    std::string state;
    for (const auto& [at, flag] : watches) {
        if (at > frame)
            break;
        state = flag;
    }
    return state;
}

// The flag of `path` at `seconds` since launch.
std::string NestActiveAt(const std::string& output, const std::string& path, double seconds)
{
    return PiecesAt(PiecesWatches(output, path), std::lround(seconds * 60.0));
}

// The frame of the first log line ending in `text`, or -1.
long PiecesFrameOf(const std::string& output, const std::string& text)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
            return std::stol(line.substr(0, line.find(' ')));
    }
    return -1;
}

struct LevelPieces : QuillmossRun {
    void OpenLevels(int unlockLevel)
    {
        engine::Debug debug;
        std::filesystem::create_directories(folder / "data");
        engine::SqlitePreferenceStore::Open((folder / "data" / "prefs.sqlite3").string(), debug)
            ->SetInt("UnlockLevel", unlockLevel);
    }
};

// Entering a stick's volume shows the button, leaving hides it, and a press from 13 m away picks
// nothing up; the same at the nest with a stick carried.
TEST_F(LevelPieces, TheActionButtonIsArmedOnlyInsideTheVolumeOfTheStickOrOfTheNest)
{
    OpenLevels(1);
    // The camera looks along +z: Vertical runs north, Horizontal east. The first stick lies 9 m east
    // and 4 m north of the start, the nest 12 m north of the start.
    const std::string script = Write("nest.jsonl", R"({"at": 11.0, "click": "/Canvas/MainMenu/Play"}
{"at": 12.0, "click": "/Canvas/LevelSelection/Levels/Level1"}
{"at": 15.4, "click": "/HUD/Dialogue/Continue"}
{"at": 15.9, "click": "/HUD/Dialogue/Continue"}
{"at": 16.4, "click": "/HUD/Dialogue/Continue"}
{"at": 21.2, "press": "Run"}
{"at": 21.4, "axis": "Horizontal", "value": 0.907}
{"at": 21.4, "axis": "Vertical", "value": 0.421}
{"at": 23.38, "axis": "Horizontal", "value": 0}
{"at": 23.38, "axis": "Vertical", "value": 0}
{"at": 23.9, "axis": "Horizontal", "value": -1}
{"at": 26.5, "axis": "Horizontal", "value": 0}
{"at": 27.0, "click": "/HUD/Controls/Action"}
{"at": 27.5, "axis": "Horizontal", "value": 1}
{"at": 30.1, "axis": "Horizontal", "value": 0}
{"at": 30.6, "click": "/HUD/Controls/Action"}
{"at": 31.0, "axis": "Horizontal", "value": -0.768}
{"at": 31.0, "axis": "Vertical", "value": 0.640}
{"at": 33.35, "axis": "Horizontal", "value": 0}
{"at": 33.35, "axis": "Vertical", "value": 0}
{"at": 33.85, "axis": "Vertical", "value": -1}
{"at": 35.85, "axis": "Vertical", "value": 0}
{"at": 36.3, "click": "/HUD/Controls/Action"}
{"at": 37.0, "quit": true}
)");
    const Result run = Run("--headless --seed 1 --script " + script +
                           " --watch /HUD/Controls/Action --watch /Level1/Sticks/Stick0"
                           " --watch /Level1/Nest/Model/Placed0 --watch-every 5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string action = "/HUD/Controls/Action";
    EXPECT_EQ(NestActiveAt(run.output, action, 23.6), "true") << "at the first stick";
    EXPECT_EQ(NestActiveAt(run.output, action, 26.9), "false") << "13 m away from it";
    EXPECT_EQ(NestActiveAt(run.output, "/Level1/Sticks/Stick0", 27.5), "true") << "the press there picks nothing up";
    EXPECT_EQ(NestActiveAt(run.output, "/Level1/Sticks/Stick0", 31.0), "false") << "back at the stick, it does";
    EXPECT_EQ(NestActiveAt(run.output, action, 33.7), "true") << "at the nest with the stick";
    EXPECT_EQ(NestActiveAt(run.output, action, 36.2), "false") << "10 m from the nest";
    EXPECT_EQ(NestActiveAt(run.output, "/Level1/Nest/Model/Placed0", 37.0), "false")
        << "the press there delivers nothing";
    EXPECT_EQ(run.output.find(" Error "), std::string::npos) << run.output;
}

// Level 4's briefing ends with a 2 s shot of the first ring, during which the bird cannot move: the
// clock shows its full time with "Get ready" meanwhile, and its 30 s start as control comes back.
TEST_F(LevelPieces, TheClockStartsWhenTheShotGivesTheBirdBack)
{
    OpenLevels(4);
    const std::string script = Write("clock.jsonl", R"({"at": 11.0, "click": "/Canvas/MainMenu/Play"}
{"at": 12.0, "click": "/Canvas/LevelSelection/Levels/Level4"}
{"at": 15.4, "click": "/HUD/Dialogue/Continue"}
{"at": 15.9, "click": "/HUD/Dialogue/Continue"}
{"at": 52.0, "quit": true}
)");
    const std::string shot = "/Level4/Focus/Camera";
    const Result run = Run("--headless --seed 1 --script " + script + " --watch " + shot +
                           " --watch /HUD/Ready --watch /HUD/Clock --watch-every 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto camera = PiecesWatches(run.output, shot);
    const auto ready = PiecesWatches(run.output, "/HUD/Ready");
    long shown = -1;
    long released = -1;
    for (const auto& [frame, flag] : camera) {
        if (frame < 16 * 60)
            continue;  // the shot comes with the briefing's last press, at 15.9 s
        if (flag == "true" && shown < 0)
            shown = frame;
        if (flag == "false" && shown >= 0 && released < 0)
            released = frame;
    }
    ASSERT_GT(shown, 0) << run.output;
    ASSERT_GT(released, shown + 60) << "the shot holds the bird about 2 s";
    const long middle = (shown + released) / 2;
    EXPECT_EQ(PiecesAt(ready, middle), "true") << "the player sees why nothing moves";
    EXPECT_EQ(PiecesAt(PiecesWatches(run.output, "/HUD/Clock"), middle), "true") << "the clock waits at its full time";
    EXPECT_EQ(PiecesAt(ready, released + 2), "false") << "gone as the shot hands control back";
    const long out = PiecesFrameOf(run.output, "Time has run out!");
    ASSERT_GT(out, 0) << run.output;
    EXPECT_NEAR(out - released, 30 * 60, 5) << "30 s of play from the frame the bird is free";
}

}  // namespace
