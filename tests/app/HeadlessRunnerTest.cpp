#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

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
    };
    const Case cases[] = {
        {"bad JSON", "{\"at\": 1, \"press\": }", nullptr, "bad.jsonl:2: bad JSON"},
        {"no action", "{\"at\": 1}", nullptr, "bad.jsonl:2: a line has exactly one action"},
        {"two actions", "{\"at\": 1, \"press\": \"Jump\", \"key\": \"E\"}", nullptr, "bad.jsonl:2: a line has exactly one"},
        {"unknown key", "{\"at\": 1, \"press\": \"Jump\", \"wait\": 2}", nullptr, "bad.jsonl:2: unknown key \"wait\""},
        {"negative time", "{\"at\": -1, \"press\": \"Jump\"}", nullptr, "bad.jsonl:2: \"at\" takes seconds"},
        {"time order", "{\"at\": 0.1, \"press\": \"Jump\"}", nullptr, "bad.jsonl:2: lines must be in time order"},
        {"axis without value", "{\"at\": 1, \"axis\": \"Vertical\"}", nullptr, "bad.jsonl:2: \"axis\" needs a number"},
        {"bad look", "{\"at\": 1, \"look\": [1]}", nullptr, "bad.jsonl:2: \"look\" takes [x, y]"},
        {"relative click", "{\"at\": 1, \"click\": \"HUD/Next\"}", nullptr, "bad.jsonl:2: \"click\" takes a scene path"},
        {"unknown option", nullptr, "--headless --speed 3", "--speed"},
        {"negative seconds", nullptr, "--headless --seconds -2", "quillmoss:"},
        {"missing script", nullptr, "--headless --script /no/such/file", "quillmoss:"},
        {"relative watch", nullptr, "--headless --watch Canvas", "a scene path starts with '/'"},
        {"unknown scene", nullptr, "--headless --scene Nowhere", "Nowhere.scene.json: cannot be opened"},
        {"recording headless", nullptr, "--headless --record out.jsonl", "a headless run replays it with --script"},
    };
    for (const Case& c : cases) {
        std::string arguments = c.arguments ? c.arguments : "";
        if (c.scriptLine) {
            const std::string script =
                Write("bad.jsonl", std::string("{\"at\": 0.5, \"press\": \"Jump\"}\n") + c.scriptLine + "\n");
            arguments = "--headless --script " + script;
        }
        const Result run = Run(arguments);
        EXPECT_NE(run.exitCode, 0) << c.what;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.what << ": " << run.output;
    }
}

TEST_F(Runner, ThePlaygroundTourFliesAndLandsWithoutComplaint)
{
    const Result run = Run(std::string("--headless --seed 2 --scene Playground --script ") + QM_CONTENT +
                           "/scripts/playground-tour.jsonl --watch /Player --watch-every 30");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find(" Warning "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(" Error "), std::string::npos) << run.output;
    const std::regex watch(R"(^\d+ \S+ WATCH /Player (\S+) (\S+) (\S+) .*$)");
    float highest = 0.0f;
    float lastY = -1.0f;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, watch)) {
            lastY = std::stof(match[2]);
            highest = std::max(highest, lastY);
        }
    }
    EXPECT_GT(highest, 10.0f);   // it flew
    EXPECT_LT(lastY, highest);   // and came down again
}
