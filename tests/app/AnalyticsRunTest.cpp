// A headless run from the splash through a completed level, with a collection server on loopback
// named in the data folder's settings: the hits of the menu and the levels arrive there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/GameVersion.h"
#include "engine/device/Device.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/CommandRun.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own data folder under a random name, so runs side by side don't share a save
// or settings. The destructor body removes the folder before the collector member is destroyed.
struct AnalyticsRun : ::testing::Test {
    fs::path folder;
    LoopbackServer collector;

    AnalyticsRun()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-hits-" + std::to_string(seed()));
        fs::create_directories(folder / "data");
    }
    ~AnalyticsRun() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Runs the executable to its end and returns its output, with stderr merged in by 2>&1. A
    // non-zero exit is recorded as a failure but does not stop the test, so the caller still gets
    // the output to print.
    std::string Launch(const std::string& script)
    {
        const std::string command = std::string(QM_EXE) + " --headless --seed 1 --content " + QM_CONTENT +
                                    " --data-dir " + (folder / "data").string() + " --script " + QM_CONTENT +
                                    "/scripts/" + script + " 2>&1";
        const CommandResult run = RunCommand(command);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.output;
    }
};

TEST_F(AnalyticsRun, TheHitsOfAPlayedLevelReachTheConfiguredCollector)
{
    collector.server.Get("/collect", [this](const httplib::Request& request, httplib::Response& response) {
        collector.Record(request);
        response.set_content("", "image/gif");
    });
    ASSERT_TRUE(collector.Start());
    std::ofstream(folder / "data" / "settings.json")
        << R"({"AnalyticsServer": "http://127.0.0.1:)" << collector.port() << R"(", "propertyID": "UA-123456789-01"})";

    const std::string output = Launch("level1-build-the-nest.jsonl");
    const auto hits = collector.Targets();
    ASSERT_FALSE(hits.empty()) << output;
    const std::string clientId = engine::Device::HashClientId(
        engine::Device::ReadMachineId({"/etc/machine-id", "/var/lib/dbus/machine-id"}), "com.quillmoss.game");
    EXPECT_EQ(hits.front(), "/collect?v=1&ul=6en-us&t=appview&sr=1920x1080&an=Quillmoss&a=448166238&tid=UA-123456789-01"
                            "&aid=com.quillmoss.game&cid=" + clientId +
                                "&_u=.sB&av=" + std::to_string(kGameBuild) + "&_v=ma1b3&cd=LevelSelection&qt=2500&z=185");
    std::string names;
    for (const std::string& hit : hits) {
        const auto at = hit.find("&cd=");
        names += hit.substr(at + 4, hit.find('&', at + 4) - at - 4) + " ";
    }
    for (const char* name : {"LevelSelection", "Level0_Activity_Start", "Level0_Activity_Skipped",
                             "Level1_Activity_Start", "Level1_Activity_Completed"})
        EXPECT_NE(names.find(std::string(name) + " "), std::string::npos) << name << " in " << names;
}

}  // namespace
