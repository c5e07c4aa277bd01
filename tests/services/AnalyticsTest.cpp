// The analytics facade and loggers: the name filter, the exact hits a loopback collector receives
// (parameter order, escaping, the client id), the store variants' property ids, and hits that are
// dropped (no server configured, a server that is down, slow or answers garbage).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/AddIds.h"
#include "core/IAnalytics.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequests.h"
#include "engine/scene/GameObject.h"
#include "services/GoogleAnalytics.h"
#include "services/GoogleAnalytics_Amazon.h"
#include "services/GoogleAnalytics_Android.h"
#include "services/GoogleAnalytics_iOS.h"
#include "services/ServicesComponents.h"
#include "services/VelAnalytics.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestWorld.h"

namespace {

// Given to Device in SetUp() and hashed again in ClientId(), so the expected client id is computed
// from the same input.
constexpr const char* kMachine = "00112233445566778899aabbccddeeff";

// --- the name filter ---

struct FilterCase {
    const char* name;
    const char* filtered;
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, CleansTheName)
{
    // The rows show three steps: leading digits, dots and spaces are trimmed, spaces become "_",
    // then each run of other symbols folds into one "_". "3. Hunt Rabbits!" is trimmed to "Hunt
    // Rabbits!", becomes "Hunt_Rabbits!" and ends as "Hunt_Rabbits_".
    EXPECT_EQ(VelAnalytics::Filter(GetParam().name), GetParam().filtered);
}

// The tests are named by index because GoogleTest allows only letters, digits and underscores in a
// parameter name, and these inputs hold other characters.
INSTANTIATE_TEST_SUITE_P(
    Names, FilterTest,
    ::testing::Values(FilterCase{"3. Hunt Rabbits!", "Hunt_Rabbits_"},
                      FilterCase{"Hunt Rabbit Activity Start", "Hunt_Rabbit_Activity_Start"},
                      FilterCase{"...", ""}, FilterCase{"", ""}, FilterCase{"  12 Nest", "Nest"},
                      FilterCase{"Nest2", "Nest2"}, FilterCase{"Level1failed", "Level1failed"},
                      FilterCase{"snake_case_name", "snake_case_name"}, FilterCase{"a&&b", "a_b"},
                      // the space turns into "_" before symbols are folded, so it is not folded with them
                      FilterCase{"Level 2: Fox!", "Level_2__Fox_"},
                      FilterCase{"._1 x", "_1_x"},               // the trim stops at the first other character
                      FilterCase{"Caf\xc3\xa9 au lait", "Caf__au_lait"},  // a two-byte letter is one run
                      FilterCase{"a\tb\nc", "a_b_c"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- hits against a loopback collector ---

struct AnalyticsTest : ::testing::Test {
    LoopbackServer collector;
    TestWorld world;
    // Owned by the engine and set in SetUp(). A test that wants another screen size changes it
    // before the logger starts.
    engine::Device* device = nullptr;
    // The settings as the test found them; put back afterwards (they are class-wide).
    std::string savedProperty = AddIds::propertyID, savedPackage = AddIds::Package, savedName = AddIds::AppName,
                savedServer = AddIds::AnalyticsServer, savedVersion = AddIds::Version;
    int savedBundle = AddIds::Bundle;
    std::string answer = "ok";
    // Atomic because the test sets it while the collector's handler reads it on a server thread.
    std::atomic<bool> holdAnswers = false;  // the collector answers only once released

    void SetUp() override
    {
        collector.server.Get("/collect", [this](const httplib::Request& request, httplib::Response& response) {
            // Recorded before the possible wait, so Hits() can see a request whose answer is still
            // held back.
            collector.Record(request);
            if (holdAnswers)
                collector.WaitForRelease();
            response.set_content(answer, "application/octet-stream");
        });
        ASSERT_TRUE(collector.Start());
        world.engine.AddSystem<engine::WebRequests>();
        device = &world.engine.AddSystem<engine::Device>(kMachine);
        ServicesComponents::Register(world.engine.registry);
        AddIds::propertyID = "UA-123456789-01";
        AddIds::Package = "com.quillmoss.game";
        AddIds::AppName = "Quillmoss";
        AddIds::Version = "1.4.2";
        AddIds::Bundle = 14;
        // The port is known only once the collector has started, so Start() has to come first.
        AddIds::AnalyticsServer = "http://127.0.0.1:" + std::to_string(collector.port());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown() even after a fatal failure in SetUp(), so the shared settings
        // are restored in that case too.
        AddIds::propertyID = savedProperty;
        AddIds::Package = savedPackage;
        AddIds::AppName = savedName;
        AddIds::Version = savedVersion;
        AddIds::Bundle = savedBundle;
        AddIds::AnalyticsServer = savedServer;
    }

    // An object with the facade and the logger, started.
    GoogleAnalytics& MakeLoggers()
    {
        auto& object = world.engine.CreateGameObject("Analytics");
        auto& logger = object.AddComponent<GoogleAnalytics>();
        object.AddComponent<VelAnalytics>();
        // The frame starts both components, and the logger has its ids and screen size from then
        // on. Settings must be changed before this call, while the logger's own fields can be
        // overwritten after it.
        world.Frames(1);
        return logger;
    }
    // Runs frames until the collector has seen `count` hits (ten seconds at most); the hits, sorted.
    std::vector<std::string> Hits(std::size_t count)
    {
        // 2000 rounds of 5 ms make the ten seconds. On a timeout the hits seen so far are
        // returned, so callers check the size before they index.
        for (int i = 0; i < 2000 && collector.Targets().size() < count; ++i) {
            world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        auto targets = collector.Targets();
        // Separate requests may arrive in any order, and sorting gives the tests fixed positions
        // to compare.
        std::sort(targets.begin(), targets.end());
        return targets;
    }
    std::string ClientId() const { return engine::Device::HashClientId(kMachine, "com.quillmoss.game"); }
    std::string Common() const
    {
        // The stretch that screen and event hits share, ending in "&" so that the caller can
        // append its own pair. Here av is the 14 of AddIds::Bundle; the "1.4.2" of AddIds::Version
        // does not appear in the hit. The strings are compared whole, so parameter order counts.
        return "sr=1920x1080&an=Quillmoss&a=448166238&tid=UA-123456789-01&aid=com.quillmoss.game&cid=" + ClientId() +
               "&_u=.sB&av=14&_v=ma1b3&";
    }
};

TEST_F(AnalyticsTest, AGameplayNameArrivesFilteredAsOneScreenViewHit)
{
    MakeLoggers();
    // Goes the full route: Guarded() finds the facade, which filters the name and passes it to the
    // logger. True means that nothing failed on the way.
    ASSERT_TRUE(Kest::IAnalytics::Guarded([](Kest::IAnalytics& a) { a.LogScreen("Hunt Rabbit Activity Start"); }));
    EXPECT_TRUE(world.log->Contains("Hunt_Rabbit_Activity_Start"));
    const auto hits = Hits(1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], "/collect?v=1&ul=6en-us&t=appview&" + Common() + "cd=Hunt_Rabbit_Activity_Start&qt=2500&z=185");
}

TEST_F(AnalyticsTest, AnEventHitHasItsOwnLanguageTypeAndCategoryPair)
{
    // Called on the logger directly, so the names are escaped but not filtered: the space becomes
    // %20, "&" becomes %26 and "/" becomes %2F.
    MakeLoggers().LogEvent("Ads & more", "Shown/Closed");
    const auto hits = Hits(1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], "/collect?v=1&ul=en-us&t=event&" + Common() +
                           "ec=Ads%20%26%20more&ea=Shown%2FClosed&qt=2500&z=185");
}

TEST_F(AnalyticsTest, EveryQueryValueIsEscaped)
{
    // Values from settings and the scene cannot add parameters of their own.
    AddIds::AppName = "Quill Moss";
    AddIds::propertyID = "UA-1&cid=forged";
    device->screenWidth = 800;
    device->screenHeight = 600;
    GoogleAnalytics& logger = MakeLoggers();
    // Overwritten after the start, so both values go into the hit, but the client id was already
    // made and still belongs to the package from SetUp(). The expected cid is therefore the usual
    // ClientId().
    logger.bundleID = "com.quill moss";
    logger.appVersion = "2#beta";
    logger.LogScreen("Fox & Crow? 100%");
    const auto hits = Hits(1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], "/collect?v=1&ul=6en-us&t=appview&sr=800x600&an=Quill%20Moss&a=448166238"
                       "&tid=UA-1%26cid%3Dforged&aid=com.quill%20moss&cid=" +
                           ClientId() + "&_u=.sB&av=2%23beta&_v=ma1b3&cd=Fox%20%26%20Crow%3F%20100%25&qt=2500&z=185");
}

TEST_F(AnalyticsTest, EachHitIsItsOwnRequestAndTheUnfilteredRouteKeepsTheName)
{
    GoogleAnalytics& logger = MakeLoggers();
    logger.LogScreen("IntAds_Failed");
    logger.LogScreen("RU");
    logger.LogScreen("Hunt Rabbit");  // the logger itself filters nothing
    const auto hits = Hits(3);
    ASSERT_EQ(hits.size(), 3u);
    const std::string start = "/collect?v=1&ul=6en-us&t=appview&" + Common() + "cd=";
    // The positions follow the sorted text, not the order of the calls: "Hunt" comes before
    // "IntAds", and that before "RU".
    EXPECT_EQ(hits[0], start + "Hunt%20Rabbit&qt=2500&z=185");
    EXPECT_EQ(hits[1], start + "IntAds_Failed&qt=2500&z=185");
    EXPECT_EQ(hits[2], start + "RU&qt=2500&z=185");
}

TEST_F(AnalyticsTest, TheAlternateStoreBuildLeavesPropertyAndVersionUnset)
{
    // Has to be stored before MakeLoggers(), because the logger fills in its fields when it
    // starts.
    world.engine.preferences().SetInt("AmazonAds", 1);
    GoogleAnalytics& logger = MakeLoggers();
    EXPECT_EQ(logger.propertyID, "");
    EXPECT_EQ(logger.appVersion, "");
    EXPECT_EQ(logger.bundleID, "com.quillmoss.game");
    EXPECT_EQ(logger.clientID, ClientId());
}

TEST_F(AnalyticsTest, WithoutALoggerTheFacadeFailsAndTheRouteReportsIt)
{
    world.engine.CreateGameObject("Facade").AddComponent<VelAnalytics>();
    // The facade is reachable right after AddComponent(), without a frame. A direct call throws,
    // while Guarded() turns the same failure into false, and in neither case is the name logged.
    EXPECT_THROW(VelAnalytics::Instance()->LogScreen("Menu"), std::runtime_error);
    EXPECT_FALSE(Kest::IAnalytics::Guarded([](Kest::IAnalytics& a) { a.LogScreen("Menu"); }));
    EXPECT_FALSE(world.log->Contains("Menu"));
}

TEST_F(AnalyticsTest, WithNoServerConfiguredNothingIsSent)
{
    AddIds::AnalyticsServer.clear();
    MakeLoggers().LogScreen("MainMenu");
    world.Frames(3);
    // Checks that no request was even started; an empty collector alone would not show that, since
    // its address has been cleared.
    EXPECT_EQ(world.engine.GetSystem<engine::WebRequests>()->running(), 0);
    EXPECT_TRUE(collector.Targets().empty());
}

TEST_F(AnalyticsTest, AGarbageAnswerIsDroppedAndNothingIsRetried)
{
    // The length is given because the text begins with a zero byte; without it the string would
    // end there and be empty.
    answer = std::string("\x00\xff<html>", 8);
    auto& web = *world.engine.GetSystem<engine::WebRequests>();
    MakeLoggers().LogScreen("Loading");
    ASSERT_EQ(Hits(1).size(), 1u);
    for (int i = 0; i < 2000 && web.running() > 0; ++i) {
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A few more frames after the request has ended, so that a retry would have time to show up as
    // a second hit.
    world.Frames(5);
    EXPECT_EQ(web.running(), 0);
    EXPECT_EQ(collector.Targets().size(), 1u);
}

TEST_F(AnalyticsTest, ASlowServerHoldsNoFrameAndADeadOneNoHit)
{
    auto& web = *world.engine.GetSystem<engine::WebRequests>();
    GoogleAnalytics& logger = MakeLoggers();
    // Slow: the hit is waiting on the server while frames go on.
    holdAnswers = true;
    logger.LogScreen("Slow");
    ASSERT_EQ(Hits(1).size(), 1u);
    world.Frames(30);
    // All 30 frames have run while the answer is still held, so the request waits without blocking
    // the engine.
    EXPECT_EQ(web.running(), 1);
    collector.Release();
    for (int i = 0; i < 2000 && web.running() > 0; ++i) {
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(web.running(), 0);
    // Down: the hit fails at once and is forgotten.
    collector.Stop();
    // The settings still name the port of the stopped collector, so this request finds nobody
    // listening.
    logger.LogScreen("Down");
    for (int i = 0; i < 2000 && web.running() > 0; ++i) {
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(web.running(), 0);
    EXPECT_EQ(web.lastReachability(), engine::WebRequests::Reachability::NotReachable);
}

// --- the store variants ---

struct StoreCase {
    const char* type;
    int amazonAds;
    const char* configured;  // the property id it starts with
    const char* after;       // and holds from 3 s of game time after its start
    const char* names;       // its default bundle id, app name and version
};

void PrintTo(const StoreCase& c, std::ostream* out)
{
    *out << c.type << " with AmazonAds " << c.amazonAds;
}

// AnalyticsTest already derives from ::testing::Test, so only the parameter interface is added and
// not a second test base.
class StoreVariantTest : public AnalyticsTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreVariantTest, ThePropertyIdSwitchesToTheInertOneForOtherBuilds)
{
    const StoreCase& c = GetParam();
    world.engine.preferences().SetInt("AmazonAds", c.amazonAds);
    auto& object = world.engine.CreateGameObject("Logger");
    AnalyticsLogger* logger = nullptr;
    const std::string type = c.type;
    if (type == "Android")
        logger = &object.AddComponent<GoogleAnalytics_Android>();
    else if (type == "Amazon")
        logger = &object.AddComponent<GoogleAnalytics_Amazon>();
    else
        logger = &object.AddComponent<GoogleAnalytics_iOS>();
    // Read before any frame has run, so these are the component's own defaults and not the AddIds
    // values from SetUp().
    EXPECT_EQ(logger->bundleID, c.names);
    EXPECT_EQ(logger->appName, c.names);
    EXPECT_EQ(logger->appVersion, c.names);
    world.Frames(1);
    EXPECT_EQ(logger->screenRes, "1920x1080");
    EXPECT_EQ(logger->clientID, ClientId());
    world.Frames(170);  // 2.85 s after its start
    EXPECT_EQ(logger->propertyID, c.configured);
    // This makes 191 frames, or 3.18 s, just past the three-second mark. Checking on both sides
    // shows that the configured id holds until the switch and is not replaced at the start.
    world.Frames(20);
    EXPECT_EQ(logger->propertyID, c.after);
}

// Android keeps its id only with AmazonAds 0 and Amazon only with 1, while iOS loses it in both
// cases. Type and flag together make each test name unique, such as Android_AmazonAds0.
INSTANTIATE_TEST_SUITE_P(
    Builds, StoreVariantTest,
    ::testing::Values(StoreCase{"Android", 0, "UA-00000000-1", "UA-00000000-1", "Android"},
                      StoreCase{"Android", 1, "UA-00000000-1", "00-00000000-0", "Android"},
                      StoreCase{"Amazon", 0, "UA-00000000-2", "00-00000000-0", "Amazon"},
                      StoreCase{"Amazon", 1, "UA-00000000-2", "UA-00000000-2", "Amazon"},
                      StoreCase{"iOS", 0, "UA-00000000-3", "00-00000000-0", "iOS"},
                      StoreCase{"iOS", 1, "UA-00000000-3", "00-00000000-0", "iOS"}),
    [](const auto& info) { return std::string(info.param.type) + "_AmazonAds" + std::to_string(info.param.amazonAds); });

}  // namespace
