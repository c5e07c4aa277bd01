#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "tests/app/QuillmossRun.h"

namespace fs = std::filesystem;
using Runner = QuillmossRun;

TEST_F(Runner, TheFirstSceneRunsForTheAskedSecondsAndWatchesPrintEveryNthFrame)
{
    const Result run = Run("--headless --seed 4 --seconds 2.5 --watch /Canvas/Fader --watch-every 30");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::regex watch(R"(^(\d+) (\d+\.\d{3}) WATCH /Canvas/Fader (-?\d+\.\d+ ){3}(\d+\.\d+ ){3}(true|false)$)");
    int watches = 0;
    long lastFrame = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, watch)) {
            ++watches;
            lastFrame = std::stol(match[1]);
        }
    }
    EXPECT_EQ(watches, 5);
    EXPECT_EQ(lastFrame, 150);
    EXPECT_NE(run.output.find(" Log Splash: fade finished"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(folder / "data" / "prefs.sqlite3"));
    EXPECT_NE(run.output.find("0 0.000 Log Default\n"), std::string::npos);  // a first launch writes the save
    EXPECT_TRUE(fs::exists(folder / "data" / "Quillmoss.Data"));
}

TEST_F(Runner, ScriptsDriveTheRunAndQuitEndsIt)
{
    const std::string script = Write("ok.jsonl", R"(# a comment, then actions
{"at": 0.1, "axis": "Vertical", "value": 1}
{"at": 0.2, "press": "Jump"}
{"at": 0.3, "look": [0.5, -0.5]}
{"at": 0.4, "click": "/Canvas/Title"}
{"at": 0.5, "focus": false}
{"at": 1.0, "quit": true}
{"at": 9.0, "key": "E"}
)");
    const Result run = Run("--headless --script " + script + " --watch /Canvas");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("script line 5: no button at /Canvas/Title"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n59 0.983 WATCH /Canvas"), std::string::npos);
    EXPECT_EQ(run.output.find("\n60 1.000 WATCH"), std::string::npos);  // quit before frame 60
}

// A field the scene may set is printed as the inspector shows it, wherever the game has moved it
// to; a watch of an object or a component that is not there says so.
TEST_F(Runner, AFieldWatchPrintsTheValueOfADescribedField)
{
    const std::string script = Write("boost.jsonl", R"({"at": 0.2, "press": "Jump"}
{"at": 0.4, "key": "E"}
{"at": 0.5, "axis": "Vertical", "value": 1}
{"at": 0.5, "press": "Run"}
)");
    const Result run = Run("--headless --seed 3 --scene Playground --script " + script +
                           " --seconds 2 --watch-every 60 --watch \"/Main Camera:Camera.fieldOfView\""
                           " --watch /Player:CharacterController.Fly --watch \"/Player:Kest::CharacterController.m_FlyMoveSpeed\""
                           " --watch /Nothing:Camera.fieldOfView --watch /Player:Camera.fieldOfView");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : {"\n60 1.000 WATCH /Player:CharacterController.Fly true\n",
                             "\n60 1.000 WATCH /Player:Kest::CharacterController.m_FlyMoveSpeed 20\n",
                             "\n60 1.000 WATCH /Nothing:Camera.fieldOfView missing\n", "\n60 1.000 WATCH /Player:Camera.fieldOfView missing\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
    // After a second and a half of boost the lens has widened from its 60 degrees.
    const std::string tag = "\n120 2.000 WATCH /Main Camera:Camera.fieldOfView ";
    const std::size_t at = run.output.find(tag);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_GT(std::stof(run.output.substr(at + tag.size())), 72.0f);
}

TEST_F(Runner, TheSameSeedGivesTheSameRun)
{
    const std::string args = "--headless --seed 11 --seconds 1 --watch /Canvas/Fader";
    Run(args);  // the first run writes the save file; the next two both load it
    const std::string first = Run(args).output;
    EXPECT_EQ(first, Run(args).output);
    EXPECT_NE(first.find("Load From file"), std::string::npos);
}

TEST_F(Runner, BadInputExitsNonZeroWithAMessageNamingIt)
{
    struct Case {
        const char* what;
        const char* scriptLine;  // written as line 2 of a script when set
        const char* arguments;
        const char* expected;
        int exit = 2;
    };
    const Case cases[] = {
        {"bad JSON", "{\"at\": 1, \"press\": }", nullptr, "bad.jsonl:2: bad JSON"},
        {"no action", "{\"at\": 1}", nullptr, "bad.jsonl:2: a line has exactly one action"},
        {"two actions", "{\"at\": 1, \"press\": \"Jump\", \"key\": \"E\"}", nullptr, "bad.jsonl:2: a line has exactly one"},
        {"unknown key", "{\"at\": 1, \"press\": \"Jump\", \"wait\": 2}", nullptr, "bad.jsonl:2: unknown key \"wait\""},
        {"negative time", "{\"at\": -1, \"press\": \"Jump\"}", nullptr, "bad.jsonl:2: \"at\" takes seconds"},
        // Beyond a day a run would go on for ever, and past the range of a frame count it ran none.
        {"time past a day", "{\"at\": 86400.5, \"press\": \"Jump\"}", nullptr, "bad.jsonl:2: \"at\" takes seconds since launch, 0 to 86400"},
        {"time past a frame count", "{\"at\": 1e30, \"quit\": true}", nullptr, "bad.jsonl:2: \"at\" takes seconds"},
        {"time order", "{\"at\": 0.1, \"press\": \"Jump\"}", nullptr, "bad.jsonl:2: lines must be in time order"},
        {"axis without value", "{\"at\": 1, \"axis\": \"Vertical\"}", nullptr, "bad.jsonl:2: \"axis\" needs a number"},
        {"bad look", "{\"at\": 1, \"look\": [1]}", nullptr, "bad.jsonl:2: \"look\" takes [x, y]"},
        {"relative click", "{\"at\": 1, \"click\": \"HUD/Next\"}", nullptr, "bad.jsonl:2: \"click\" takes a scene path"},
        {"relative touch", "{\"at\": 1, \"touch\": \"Level2/Egg\"}", nullptr, "bad.jsonl:2: \"touch\" takes a scene path"},
        {"a point of two numbers", "{\"at\": 1, \"touch\": \"/Egg\", \"point\": [1, 2]}", nullptr,
         "bad.jsonl:2: \"point\" takes [x, y, z] numbers"},
        {"a point of a click", "{\"at\": 1, \"click\": \"/Egg\", \"point\": [1, 2, 3]}", nullptr,
         "bad.jsonl:2: \"point\" goes with \"touch\" only"},
        {"unknown option", nullptr, "--headless --speed 3", "--speed"},
        {"negative seconds", nullptr, "--headless --seconds -2", "quillmoss:"},
        {"seconds past a day", nullptr, "--headless --seconds 1e12", "--seconds must be a number of seconds up to 86400"},
        {"seconds past a frame count", nullptr, "--headless --seconds 1e30", "--seconds must be a number of seconds up to 86400"},
        {"missing script", nullptr, "--headless --script /no/such/file", "quillmoss:"},
        {"relative watch", nullptr, "--headless --watch Canvas", "a scene path starts with '/'"},
        {"field watch without a field", nullptr, "--headless --watch /Canvas:Canvas", "watched as /Path/To/Object:Component.field"},
        {"field watch of no type", nullptr, "--headless --watch /Canvas:Nothing.alpha", "there is no component type \"Nothing\""},
        {"field watch of no field", nullptr, "--headless --watch /Canvas:Kest::Fading.nothing",
         "Kest::Fading has no field \"nothing\""},
        {"unknown scene", nullptr, "--headless --scene Nowhere", "Nowhere.scene.json: cannot be opened", 1},
        {"recording headless", nullptr, "--headless --record out.jsonl", "a headless run replays it with --script", 2},
        {"real time in the window", nullptr, "--realtime --seconds 1", "--realtime paces a headless run", 2},
        {"quality past the best", nullptr, "--headless --quality 6", "--quality", 2},
        {"a window size without its height", nullptr, "--headless --window-size 1920", "--window-size", 2},
    };
    for (const Case& c : cases) {
        std::string arguments = c.arguments ? c.arguments : "";
        if (c.scriptLine) {
            const std::string script =
                Write("bad.jsonl", std::string("{\"at\": 0.5, \"press\": \"Jump\"}\n") + c.scriptLine + "\n");
            arguments = "--headless --script " + script;
        }
        const Result run = Run(arguments);
        EXPECT_EQ(run.exitCode, c.exit) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.what << ": " << run.output;
    }
}

TEST_F(Runner, ThePlaygroundTourFliesAndLandsWithoutComplaint)
{
    // The tour (content/scripts/playground-tour.jsonl): a running jump at 5.5 s; take-off from a jump
    // at 8.7 s; a hover; a cruise climb from 9.9 s; a level boost from 13.5 s; let go at 15.0 s (the
    // bird hangs in the air); flight off at 15.5 s, a fall and a landing.
    const Result run = Run(std::string("--headless --seed 2 --scene Playground --script ") + QM_CONTENT +
                           "/scripts/playground-tour.jsonl --watch /Player --watch-every 15");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find(" Warning "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(" Error "), std::string::npos) << run.output;

    // Where the bird was every 0.25 s, by game time in quarter seconds.
    struct Sample {
        float x, y, z;
    };
    std::map<int, Sample> at;
    const std::regex watch(R"(^\d+ (\S+) WATCH /Player (\S+) (\S+) (\S+) .*$)");
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, watch))
            at[static_cast<int>(std::lround(std::stod(m[1]) * 4.0))] = {std::stof(m[2]), std::stof(m[3]), std::stof(m[4])};
    }
    auto y = [&](double seconds) { return at.at(static_cast<int>(std::lround(seconds * 4.0))).y; };
    // Horizontal speed between two times, m/s.
    auto speed = [&](double from, double to) {
        const Sample a = at.at(static_cast<int>(std::lround(from * 4.0)));
        const Sample b = at.at(static_cast<int>(std::lround(to * 4.0)));
        return std::hypot(b.x - a.x, b.z - a.z) / static_cast<float>(to - from);
    };
    ASSERT_GE(at.size(), 70u) << run.output;

    float jumpTop = 0.0f;
    for (double t = 5.5; t <= 7.5; t += 0.25)
        jumpTop = std::max(jumpTop, y(t));
    EXPECT_GT(jumpTop, 2.0f);  // the running jump leaves the ground...
    EXPECT_LT(jumpTop, 4.0f);  // ...as a jump does

    // Flying, the bird holds its height with nothing pushed: gravity is off.
    EXPECT_GT(y(9.25), 1.0f);
    EXPECT_NEAR(y(9.25), y(9.75), 0.02f);

    // The cruise climbs all the way along the view and covers ground at a steady speed.
    for (double t = 10.25; t <= 13.0; t += 0.25)
        EXPECT_GT(y(t), y(t - 0.25) + 0.2f) << "at " << t << " s";
    EXPECT_GT(y(13.0), jumpTop + 8.0f);
    const float cruise = speed(10.5, 13.0);
    EXPECT_GT(cruise, 5.0f);

    // The boost is several times as fast, and the bird hangs where it let go.
    const float boost = speed(14.0, 15.0);
    EXPECT_GT(boost, 4.0f * cruise) << cruise;
    EXPECT_NEAR(y(15.25), y(15.0), 0.02f);
    EXPECT_NEAR(y(15.5), y(15.0), 0.02f);
    EXPECT_LT(speed(15.25, 15.5), 0.1f);

    // Out of flight it falls, lands on the terrain below and stays there.
    EXPECT_LT(y(16.5), y(15.5) - 3.0f);
    EXPECT_NEAR(y(17.5), y(18.75), 0.01f);
    EXPECT_LT(speed(17.5, 18.75), 0.1f);
}

TEST_F(Runner, RealTimePacesTheFramesToTheWallClockAndTheLogGoesOutLineByLine)
{
    const auto start = std::chrono::steady_clock::now();
    const Result run = Run("--headless --realtime --seconds 0.5");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GE(took, 0.45) << "30 frames of 1/60 s, each started when the wall clock reached it";
    EXPECT_NE(run.output.find("0 0.000 Log Default\n"), std::string::npos) << run.output;
}

// A log written to a file (the window's redirected stdout) is there line by line, before the run ends.
TEST_F(Runner, ALineByLineLogReachesItsFileAsItIsWritten)
{
    for (const bool lineByLine : {false, true}) {
        const fs::path path = folder / (lineByLine ? "followed.log" : "buffered.log");
        std::FILE* out = std::fopen(path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        {
            RunOptions options;
            options.dataDir = (folder / "data").string();
            options.contentRoot = QM_CONTENT;
            GameSession session;
            ASSERT_TRUE(session.Start(options, out, out, lineByLine));
            session.engine.Frame(1.0 / 60.0);
            std::ifstream in(path);
            const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(written.find(" Log ") != std::string::npos, lineByLine) << written;
        }
        std::fclose(out);
    }
}
