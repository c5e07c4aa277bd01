// The device's client id (stable, app-specific, never the machine id), its reachability (its
// network state, not the web layer's results) and its installed apps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/device/Device.h"
#include "engine/device/FixedNetworkState.h"
#include "engine/net/WebRequests.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr const char* kMachine = "0123456789abcdef0123456789abcdef";

// 8-4-4-4-12 lower-case hex digits.
bool IsUuidShaped(const std::string& id)
{
    // 32 digits and 4 dashes make 36. Checking the length first also turns away an empty id, which
    // the loop below would accept.
    if (id.size() != 36)
        return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        // The groups end where the dashes stand: 8 digits fill indexes 0 to 7, so the first dash
        // is at 8, the next four digits fill 9 to 12, and the second is at 13.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

TEST(Device, TheClientIdIsAStableHashOfMachineAndGame)
{
    const engine::Device device(kMachine);
    const std::string id = device.ClientId("com.quillmoss.game");
    EXPECT_TRUE(IsUuidShaped(id)) << id;
    // A second Device built from the same text must agree, so the id cannot depend on per-object
    // state or a random seed.
    EXPECT_EQ(id, engine::Device(kMachine).ClientId("com.quillmoss.game"));  // the same on every run
    EXPECT_NE(id, device.ClientId("com.other.game"));                        // unrelated between games
    EXPECT_NE(id, engine::Device("fedcba9876543210fedcba9876543210").ClientId("com.quillmoss.game"));
    EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos);  // no piece of the machine id shows
    // Package and machine id are kept apart: moving a character across the join changes the id.
    EXPECT_NE(engine::Device::HashClientId("bc", "a"), engine::Device::HashClientId("c", "ab"));
}

TEST(Device, TheMachineIdIsTheFirstReadableFileWithoutBlanks)
{
    TestWorld world;
    const auto second = (world.folder / "machine-id").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadMachineId opens it.
    std::ofstream(second) << "  abc123 \nignored\n";
    const auto missing = (world.folder / "none").string();
    // The missing path is passed over, then only the first line counts: "  abc123 " loses its
    // blanks and "ignored" is dropped.
    EXPECT_EQ(engine::Device::ReadMachineId({missing.c_str(), second.c_str()}), "abc123");
    EXPECT_EQ(engine::Device::ReadMachineId({missing.c_str()}), "");
}

TEST(Device, ReachabilityIsTheNetworkStateNeverARequest)
{
    TestWorld world;
    auto& device = world.engine.AddSystem<engine::Device>(kMachine);
    auto& web = world.engine.AddSystem<engine::WebRequests>();
    web.Get("http://127.0.0.1:1/");  // port 1: nothing listens there, so no answer comes
    // Gives up after 2000 rounds of at least 2 ms, so a request that never ends fails the
    // assertion below after some four seconds instead of hanging the test.
    for (int i = 0; i < 2000 && web.running() > 0; ++i) {
        world.engine.Frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(web.running(), 0);
    EXPECT_TRUE(device.InternetReachable()) << "a server that does not answer is no sign of an offline device";

    auto state = std::make_unique<engine::FixedNetworkState>(false);
    // Taken before the move, because `state` is null afterwards. The device then owns the object,
    // and this reference lets the test flip the answer in place.
    engine::FixedNetworkState& fixed = *state;
    device.SetNetworkState(std::move(state));
    EXPECT_FALSE(device.InternetReachable());
    fixed.reachable = true;
    EXPECT_TRUE(device.InternetReachable());
}

// QUILLMOSS_NETWORK fixes the state for a run; anything else leaves it to the system's routes.
TEST(Device, TheEnvironmentCanFixTheNetworkStateForARun)
{
    const char* saved = std::getenv(engine::Device::kNetworkVariable);
    // Copied because setenv may invalidate the text getenv returned. After the loop `saved` serves
    // only as a null check, which tells an unset variable from an empty one.
    const std::string before = saved ? saved : "";
    struct Row {
        const char* value;
        bool fixed;
        bool reachable;
    };
    for (const Row row : {Row{"online", true, true}, Row{"offline", true, false}, Row{"maybe", false, false}}) {
        ::setenv(engine::Device::kNetworkVariable, row.value, 1);
        // Built after setenv, with a new device for each row, so no row sees a state chosen for an
        // earlier one.
        engine::Device device;
        // The pointer form of the cast gives null for another type. For "maybe" that is the
        // expected result, and reachability goes unchecked because it depends on the host.
        const auto* fixed = dynamic_cast<const engine::FixedNetworkState*>(&device.network());
        EXPECT_EQ(fixed != nullptr, row.fixed) << row.value;
        if (fixed) {
            EXPECT_EQ(device.InternetReachable(), row.reachable) << row.value;
        }
    }
    if (saved)
        ::setenv(engine::Device::kNetworkVariable, before.c_str(), 1);
    else
        ::unsetenv(engine::Device::kNetworkVariable);
}

}  // namespace

namespace {

// --- installed apps from settings.json ---

struct InstalledCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* settings;  // nullptr: no file
    std::vector<std::string> expected;
    bool errorLine;
};

class DeviceInstalledAppsTest : public ::testing::TestWithParam<InstalledCase> {};

TEST_P(DeviceInstalledAppsTest, TakesTheListOnlyWhenItIsAListOfTexts)
{
    TestWorld world;
    engine::Device device(kMachine);
    // A marker entry: if it survives, the settings were not taken; an accepted list replaces it,
    // even an empty one.
    device.installedApps = {"kept"};
    const std::string path = (world.folder / "data" / "settings.json").string();
    const nlohmann::json settings =
        GetParam().settings ? nlohmann::json::parse(GetParam().settings) : nlohmann::json::object();
    device.TakeInstalledApps(settings, path, world.engine.debug);
    EXPECT_EQ(device.installedApps, GetParam().expected);
    // Relies on the log being empty until TakeInstalledApps runs, since any line counts as the
    // error.
    EXPECT_EQ(!world.log->lines.empty(), GetParam().errorLine);
    for (const auto& app : GetParam().expected)
        EXPECT_TRUE(device.IsAppInstalled(app));
    // Extends "org.fox" from the first row, so a match by prefix would fail here.
    EXPECT_FALSE(device.IsAppInstalled("org.fox.x"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DeviceInstalledAppsTest,
    ::testing::Values(InstalledCase{"list", R"({"InstalledApps": ["org.fox", "org.owl"]})", {"org.fox", "org.owl"}, false},
                      InstalledCase{"empty_list", R"({"InstalledApps": []})", {}, false},
                      InstalledCase{"no_key", R"({"AppName": "Q"})", {"kept"}, false},
                      InstalledCase{"no_file", nullptr, {"kept"}, false},
                      InstalledCase{"not_a_list", R"({"InstalledApps": "org.fox"})", {"kept"}, true},
                      InstalledCase{"a_number_inside", R"({"InstalledApps": ["org.fox", 3]})", {"kept"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
