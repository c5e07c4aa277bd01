// Level 1 played headless through the quillmoss executable: the action button is armed only while
// the bird is where its press acts. Entering a stick's volume shows it, leaving hides it, and a
// press from 13 m away picks nothing up; the same at the nest with a stick carried.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/log/Debug.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/app/QuillmossRun.h"

namespace {

// The active flag of the last watch line of `path` at or before `seconds`; "" when there is none.
std::string NestActiveAt(const std::string& output, const std::string& path, double seconds)
{
    const long frame = static_cast<long>(seconds * 60.0);
    std::string state;
    std::istringstream lines(output);
    const std::string tag = " WATCH " + path + " ";
    for (std::string line; std::getline(lines, line);) {
        if (line.find(tag) == std::string::npos)
            continue;
        if (std::stol(line.substr(0, line.find(' '))) > frame)
            break;
        state = line.substr(line.rfind(' ') + 1);
    }
    return state;
}

using NestLevel = QuillmossRun;

TEST_F(NestLevel, TheActionButtonIsArmedOnlyInsideTheVolumeOfTheStickOrOfTheNest)
{
    {
        engine::Debug debug;
        std::filesystem::create_directories(folder / "data");
        engine::SqlitePreferenceStore::Open((folder / "data" / "prefs.sqlite3").string(), debug)->SetInt("UnlockLevel", 1);
    }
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
    EXPECT_EQ(NestActiveAt(run.output, "/Level1/Nest/Model/Placed0", 37.0), "false") << "the press there delivers nothing";
    EXPECT_EQ(run.output.find(" Error "), std::string::npos) << run.output;
}

}  // namespace
