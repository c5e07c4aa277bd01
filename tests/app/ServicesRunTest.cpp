// The reminder and the rating prompt in whole runs of the game: the plan in the data folder
// written on leaving and cleared by the next start, and the menu's prompt answered by script.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/QuillmossRun.h"

namespace {

using ServicesRun = QuillmossRun;

// Wall-clock time in whole seconds since the Unix epoch, the unit the plan's "due" is compared in.
long long ServicesRunNow()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

TEST_F(ServicesRun, LeavingPlansTheReminderInTheDataFolderAndTheNextStartClearsIt)
{
    const std::string leave = Write("leave.jsonl", "{\"at\": 1.0, \"focus\": false}\n{\"at\": 1.5, \"quit\": true}\n");
    // The moment of planning inside the run is unknown, so the clock is read on both sides of it.
    // With 1000 before and 1003 after, a due time from 11800 to 11803 passes, three hours being
    // 10800 seconds.
    const long long before = ServicesRunNow();
    const Result left = Run("--headless --seed 3 --script " + leave);
    const long long after = ServicesRunNow();
    ASSERT_EQ(left.exitCode, 0) << left.output;

    const std::filesystem::path plan = folder / "data" / "notifications.json";
    // With exceptions turned off, a plan that is absent or malformed parses to a discarded value,
    // which fails the is_object check and prints the game's output.
    nlohmann::json schedule = nlohmann::json::parse(std::ifstream(plan), nullptr, false);
    ASSERT_TRUE(schedule.is_object()) << left.output;
    ASSERT_EQ(schedule["notifications"].size(), 1u);
    // This refers into schedule, so it must not be used once schedule is assigned again below.
    const nlohmann::json& reminder = schedule["notifications"][0];
    EXPECT_EQ(reminder["title"], "Quillmoss");
    EXPECT_FALSE(reminder["text"].get<std::string>().empty());
    EXPECT_GE(reminder["due"].get<long long>(), before + 3 * 3600);
    EXPECT_LE(reminder["due"].get<long long>(), after + 3 * 3600);

    // Uses the same data folder as the first run, so this start finds the plan that run left
    // behind.
    const Result back = Run("--headless --seed 3 --seconds 0.5");
    ASSERT_EQ(back.exitCode, 0) << back.output;
    schedule = nlohmann::json::parse(std::ifstream(plan), nullptr, false);
    EXPECT_TRUE(schedule["notifications"].empty()) << "the player is back: nothing stays pending";
}

TEST_F(ServicesRun, TheMenuAsksForARatingFromItsSecondStartAndTheScriptAnswersIt)
{
    // Runs to 3.5 seconds, past the 3.3 at which the second start has its prompt open, so the
    // missing text isn't due to stopping early.
    const Result first = Run("--headless --seed 3 --scene MainMenu --seconds 3.5");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output.find("Like this game?"), std::string::npos) << first.output;

    // The first answer comes before a dialog is open and the second names no button exactly, as
    // the label is "Rate Now"; both give warnings. The dialog stays open after the mismatch, so
    // "Later" at the same time still presses its button.
    const std::string answers = Write("answers.jsonl", R"({"at": 0.5, "answer": "Later"}
{"at": 3.3, "answer": "Rate"}
{"at": 3.3, "answer": "Later"}
{"at": 3.5, "quit": true}
)");
    const Result second = Run("--headless --seed 3 --scene MainMenu --script " + answers);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Warning No dialog is open to answer \"Later\""), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Log Dialog \"Like this game?\": Please take a moment to rate it. Thanks for your "
                                 "support! [Rate Now] [Later]"),
              std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("Warning Dialog \"Like this game?\" has no button \"Rate\""), std::string::npos);
    EXPECT_NE(second.output.find("Log Dialog \"Like this game?\": \"Later\" pressed"), std::string::npos);
    EXPECT_NE(second.output.find("Log Remind Button pressed"), std::string::npos) << second.output;

    // An empty answer is refused when the script is read, with exit code 2 and the script's line
    // number in the message.
    const std::string bad = Write("bad.jsonl", "{\"at\": 1.0, \"answer\": \"\"}\n");
    const Result refused = Run("--headless --script " + bad);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("bad.jsonl:1: \"answer\" takes a non-empty string"), std::string::npos)
        << refused.output;
}

}  // namespace
