// The desktop's network state: what the kernel's route tables and NetworkManager's connectivity
// word say, and the object that reads them at once and again on its own clock, with route files
// and a NetworkManager helper of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "engine/device/SystemNetworkState.h"
#include "tests/support/TestWorld.h"

namespace {

using Verdict = engine::SystemNetworkState::Verdict;

constexpr const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A subnet route only: the local network, no way beyond it.
constexpr const char* kIpv4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
constexpr const char* kIpv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
constexpr const char* kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
    "00000400 00000001 00000000 00000003   wlan0\n";
// The kernel's own "unreachable" default on the loopback, present on hosts with no IPv6 route.
constexpr const char* kIpv6Unreachable =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";

struct RouteCase {
    const char* name;
    const char* ipv4;  // nullptr: the table cannot be read
    const char* ipv6;
    Verdict verdict;
};

void PrintTo(const RouteCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Table(const char* header, const char* rows)
{
    return std::string(header) + rows;
}

class RouteTableTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTableTest, ADefaultRouteOffTheLoopbackIsAWayOut)
{
    const RouteCase& c = GetParam();
    const std::string ipv4 = c.ipv4 ? Table(kIpv4Header, c.ipv4) : "";
    const std::string ipv6 = c.ipv6 ? c.ipv6 : "";
    EXPECT_EQ(engine::SystemNetworkState::FromRoutes(c.ipv4 ? &ipv4 : nullptr, c.ipv6 ? &ipv6 : nullptr), c.verdict);
}

const std::string kIpv4Both = std::string(kIpv4Default) + kIpv4Subnet;
const std::string kIpv4Down = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";  // not up
const std::string kIpv4Loopback = "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
const std::string kIpv4Broken = "eth0 00000000\n";  // a short line is skipped

INSTANTIATE_TEST_SUITE_P(
    Tables, RouteTableTest,
    ::testing::Values(RouteCase{"ipv4_default", kIpv4Both.c_str(), "", Verdict::Reachable},
                      RouteCase{"subnet_only", kIpv4Subnet, kIpv6Unreachable, Verdict::NotReachable},
                      RouteCase{"default_not_up", kIpv4Down.c_str(), "", Verdict::NotReachable},
                      RouteCase{"loopback_default", kIpv4Loopback.c_str(), "", Verdict::NotReachable},
                      RouteCase{"short_line", kIpv4Broken.c_str(), "", Verdict::NotReachable},
                      RouteCase{"header_only", "", "", Verdict::NotReachable},
                      RouteCase{"ipv6_only_host", nullptr, kIpv6Default, Verdict::Reachable},
                      RouteCase{"ipv6_beside_ipv4_subnet", kIpv4Subnet, kIpv6Default, Verdict::Reachable},
                      RouteCase{"ipv6_unreachable_only", nullptr, kIpv6Unreachable, Verdict::NotReachable},
                      RouteCase{"neither_readable", nullptr, nullptr, Verdict::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkManagerWord, OnlyItsKnownWordsCountAndTheyWinOverTheRoutes)
{
    struct Case {
        const char* output;
        Verdict verdict;
    };
    for (const Case c : {Case{"full\n", Verdict::Reachable}, Case{"none\n", Verdict::NotReachable},
                         Case{"limited\n", Verdict::NotReachable}, Case{"portal", Verdict::NotReachable},
                         Case{"unknown\n", Verdict::Unknown}, Case{"", Verdict::Unknown},
                         Case{"Error: NetworkManager is not running.\n", Verdict::Unknown}}) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(engine::SystemNetworkState::FromNetworkManager(c.output), c.verdict);
    }
    EXPECT_EQ(engine::SystemNetworkState::Combine(Verdict::NotReachable, Verdict::Reachable), Verdict::NotReachable);
    EXPECT_EQ(engine::SystemNetworkState::Combine(Verdict::Reachable, Verdict::NotReachable), Verdict::Reachable);
    EXPECT_EQ(engine::SystemNetworkState::Combine(Verdict::Unknown, Verdict::NotReachable), Verdict::NotReachable);
}

// Route files and a NetworkManager helper that answers with the word in a file, in a test folder.
struct SystemNetwork : ::testing::Test {
    TestWorld world;
    std::filesystem::path ipv4 = world.folder / "route";
    std::filesystem::path ipv6 = world.folder / "ipv6_route";
    std::filesystem::path word = world.folder / "connectivity";
    std::filesystem::path helper = world.folder / "nmcli";

    SystemNetwork()
    {
        Write(ipv6, "");
        Helper("cat '" + word.string() + "'");
    }
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
    void Helper(const std::string& body)
    {
        Write(helper, "#!/bin/sh\n" + body + "\n");
        ::chmod(helper.c_str(), 0755);
    }
    engine::SystemNetworkState::Sources Sources(std::string networkManager) const
    {
        engine::SystemNetworkState::Sources sources;
        sources.ipv4Routes = ipv4.string();
        sources.ipv6Routes = ipv6.string();
        sources.networkManager = std::move(networkManager);
        sources.recheck = std::chrono::milliseconds(5);
        return sources;
    }
    // Waits (ten seconds at most) until the state has finished `count` more checks.
    static bool ChecksPass(const engine::SystemNetworkState& state, int count)
    {
        const int target = state.checks() + count;
        for (int i = 0; i < 5000 && state.checks() < target; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return state.checks() >= target;
    }
};

TEST_F(SystemNetwork, TheRoutesAreReadAtOnceAndEveryChangeIsSeenOnTheClock)
{
    Write(ipv4, Table(kIpv4Header, kIpv4Subnet));
    Write(word, "unknown\n");  // NetworkManager knows nothing: the routes decide
    engine::SystemNetworkState state(Sources(helper.string()));
    EXPECT_FALSE(state.Reachable()) << "an offline start is known before any frame";

    Write(ipv4, Table(kIpv4Header, kIpv4Default));
    ASSERT_TRUE(ChecksPass(state, 2));
    EXPECT_TRUE(state.Reachable());

    Write(word, "none\n");  // NetworkManager says the link is gone though the route is still there
    ASSERT_TRUE(ChecksPass(state, 2));
    EXPECT_FALSE(state.Reachable());
    Write(word, "full\n");
    ASSERT_TRUE(ChecksPass(state, 2));
    EXPECT_TRUE(state.Reachable());
}

TEST_F(SystemNetwork, AMissingOrFailingHelperLeavesTheRoutesToDecide)
{
    Write(ipv4, Table(kIpv4Header, kIpv4Default));
    for (const std::string& program : {(world.folder / "no-such-helper").string(), std::string()}) {
        engine::SystemNetworkState state(Sources(program));
        ASSERT_TRUE(ChecksPass(state, 2));
        EXPECT_TRUE(state.Reachable());
    }
    Helper("echo none; exit 8");  // an answer with a failing exit status is no answer
    engine::SystemNetworkState state(Sources(helper.string()));
    ASSERT_TRUE(ChecksPass(state, 2));
    EXPECT_TRUE(state.Reachable());

    std::filesystem::remove(ipv4);
    std::filesystem::remove(ipv6);
    engine::SystemNetworkState unreadable(Sources(""));
    EXPECT_TRUE(unreadable.Reachable()) << "nothing to read is no sign of a fault";
}

TEST_F(SystemNetwork, AHelperThatHangsIsKilledAndHoldsNothingBack)
{
    Write(ipv4, Table(kIpv4Header, kIpv4Default));
    Helper("exec sleep 60");
    auto sources = Sources(helper.string());
    sources.askTimeout = std::chrono::milliseconds(50);
    {
        engine::SystemNetworkState state(sources);
        ASSERT_TRUE(ChecksPass(state, 1));  // the ask gave up after its time-out
        EXPECT_TRUE(state.Reachable());
    }
    sources.askTimeout = std::chrono::seconds(60);
    const auto before = std::chrono::steady_clock::now();
    {
        engine::SystemNetworkState state(sources);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the helper is running now
    }
    // Destroyed in the middle of an ask: the helper is killed, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
}

}  // namespace
