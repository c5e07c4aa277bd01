// The cross-promotion placements against a loopback descriptor server: what ends up in Apps and in
// the cache (names, contents), the descriptor and picture faults, showing, rotation and clicks.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsComponents.h"
#include "ads/CrossPromoController.h"
#include "ads/CrossPromoDescriptor.h"
#include "ads/Utils.h"
#include "core/AddIds.h"
#include "engine/device/Device.h"
#include "engine/net/SharedDownloads.h"
#include "engine/net/WebRequests.h"
#include "engine/scene/GameObject.h"
#include "engine/services/RecordingLinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/LoopbackServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "tests/support/PictureBytes.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// --- the descriptor text ---

struct DescriptorCase {
    // Becomes the last part of the test's name through the lambda at the end of the suite, so it
    // must be unique and hold letters, digits and underscores alone.
    const char* name;
    std::string json;
    bool accepted;
    // Length of the list as written in the text. It is larger than `items` when the list is cut:
    // the "thousands" case has 3000 apps but keeps kMaxItems.
    int appsCount;
    std::size_t items;
    // Matched anywhere in the message, so a case names just the telling words. Accepted cases
    // leave it empty and it is not read for them.
    const char* error;  // part of the refusal
};

class DescriptorParseTest : public ::testing::TestWithParam<DescriptorCase> {};

// Parse hands back either a descriptor or a reason in `error`. The fatal check on has_value comes
// first, so the branch below compares the half that belongs to the case.
TEST_P(DescriptorParseTest, ReadsTheListOrSaysWhyNot)
{
    std::string error;
    const auto descriptor = CrossPromoDescriptor::Parse(GetParam().json, error);
    ASSERT_EQ(descriptor.has_value(), GetParam().accepted) << error;
    if (descriptor) {
        EXPECT_EQ(descriptor->AppsCount, GetParam().appsCount);
        EXPECT_EQ(descriptor->Items.size(), GetParam().items);
        // Holds for the "two" case as well, whose text carries "Version": 3: that key does not
        // reach the parsed descriptor.
        EXPECT_EQ(descriptor->Version, 0);
    } else {
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// Builds a list whose ids run from a0 to a(count - 1), with a comma before each element but the
// first. ManyApps(2) ends in "Id": "a0"}, followed by a second object with "Id": "a1"}.
std::string ManyApps(int count)
{
    std::string json = R"({"AppsList-Android": [)";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + std::string(R"({"AppTitle": "A", "IconUrl": "http://x/a.png", "Id": "a)") +
                std::to_string(i) + "\"}";
    return json + "]}";
}

// The sizes are picked so that one limit is met at a time. "huge" carries 300 << 10 = 307200
// filler bytes, past 256 KiB = 262144. "deep" is 200000 bytes, under that cap, so the nesting
// limit has to refuse it. "thousands" takes about 62 bytes an app, some 186000 in all, so it is
// accepted and only its item count is cut.
INSTANTIATE_TEST_SUITE_P(
    Texts, DescriptorParseTest,
    ::testing::Values(
        DescriptorCase{"two", R"({"Version": 3, "AppsList-Android": [{"AppTitle": "T", "IconUrl": "u", "Id": "a"},
                                  {"AppTitle": "U", "IconUrl": "v", "Id": "b"}], "AppsList-iOS": []})",
                       true, 2, 2, ""},
        DescriptorCase{"empty", R"({"AppsList-Android": []})", true, 0, 0, ""},
        // an element without the keys, or not an object, is kept with empty texts (its id is later refused)
        DescriptorCase{"odd_items", R"({"AppsList-Android": [{"Id": 5}, 7, null]})", true, 3, 3, ""},
        DescriptorCase{"garbage", "\x89PNG\r\n not json", false, 0, 0, "not JSON"},
        DescriptorCase{"not_object", R"([{"AppsList-Android": []}])", false, 0, 0, "not a JSON object"},
        DescriptorCase{"no_list", R"({"AppsList-iOS": []})", false, 0, 0, "no \"AppsList-Android\" list"},
        DescriptorCase{"list_not_array", R"({"AppsList-Android": {"Id": "a"}})", false, 0, 0, "no \"AppsList-Android\""},
        DescriptorCase{"huge", "{\"pad\": \"" + std::string(300 << 10, 'x') + "\", \"AppsList-Android\": []}", false, 0,
                       0, "larger than 256 KiB"},
        DescriptorCase{"deep", std::string(100000, '[') + std::string(100000, ']'), false, 0, 0, "nested deeper"},
        DescriptorCase{"thousands", ManyApps(3000), true, 3000, CrossPromoDescriptor::kMaxItems, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The extra key "x" in the first element must be ignored, and the order of the list must survive,
// because the placements fetch pictures and list apps in that order.
TEST(DescriptorParse, KeepsTheThreeTextsInListOrder)
{
    std::string error;
    const auto descriptor = CrossPromoDescriptor::Parse(
        R"({"AppsList-Android": [{"AppTitle": "Fox Run", "IconUrl": "http://h/f.png", "Id": "org.fox", "x": 1},
                                 {"AppTitle": "Owl", "IconUrl": "http://h/o.jpg", "Id": "org.owl"}]})",
        error);
    // Fatal, since the lines below dereference the descriptor and then index its items.
    ASSERT_TRUE(descriptor);
    ASSERT_EQ(descriptor->Items.size(), 2u);
    EXPECT_EQ(descriptor->Items[0].AppTitle, "Fox Run");
    EXPECT_EQ(descriptor->Items[0].IconUrl, "http://h/f.png");
    EXPECT_EQ(descriptor->Items[0].Id, "org.fox");
    EXPECT_EQ(descriptor->Items[1].Id, "org.owl");
}

// --- cache names ---

struct CacheNameCase {
    InHouse kind;
    const char* id;
    const char* picture;     // file name in the data folder; "" when the id is refused
    // Expected whatever the id is: the descriptor's name depends on the kind alone, so even the
    // cases with a refused id have one.
    const char* descriptor;
};

class CacheNameTest : public ::testing::TestWithParam<CacheNameCase> {};

TEST_P(CacheNameTest, NamesFilesDirectlyInTheDataFolder)
{
    const std::string folder = "/data/quillmoss";
    const auto& c = GetParam();
    const std::string picture = Utils::GetImagePath(folder, c.kind, c.id);
    // An empty `picture` stands for a refused id, for which the whole path must be empty and not
    // merely the folder. For Icon and org.fox the path is /data/quillmoss/IconImageorg.fox.png.
    EXPECT_EQ(picture, *c.picture ? folder + "/" + c.picture : std::string());
    EXPECT_EQ(Utils::GetSettingsFilePath(folder, c.kind), folder + "/" + c.descriptor);
}

// The accepted ids include a space and "..x", since two leading dots are harmless unless they are
// the whole id. Refused are a slash, a backslash, a line break, the empty id, and "." and ".." on
// their own.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CacheNameTest,
    ::testing::Values(CacheNameCase{InHouse::Big, "X", "BigImageX.png", "Big_MoreApps.json"},
                      CacheNameCase{InHouse::Icon, "org.fox", "IconImageorg.fox.png", "Icon_MoreApps.json"},
                      CacheNameCase{InHouse::InhouseAd, "a b", "InhouseAdImagea b.png", "InhouseAd_MoreApps.json"},
                      CacheNameCase{InHouse::AppOpen, "..x", "AppOpenImage..x.png", "AppOpen_MoreApps.json"},
                      CacheNameCase{InHouse::TopBanner, "../../etc/passwd", "", "TopBanner_MoreApps.json"},
                      CacheNameCase{InHouse::SmartBanner, "a\\b", "", "SmartBanner_MoreApps.json"},
                      CacheNameCase{InHouse::Native, "..", "", "Native_MoreApps.json"},
                      CacheNameCase{InHouse::Native, ".", "", "Native_MoreApps.json"},
                      CacheNameCase{InHouse::Big, "", "", "Big_MoreApps.json"},
                      CacheNameCase{InHouse::Big, "a\nb", "", "Big_MoreApps.json"}));

// Checks both sides of the limit: kMaxIdBytes bytes pass and one more fails.
TEST(CacheNames, RefusesIdsTooLongForAFileName)
{
    EXPECT_TRUE(Utils::IsFileNamePart(std::string(Utils::kMaxIdBytes, 'a')));
    EXPECT_FALSE(Utils::IsFileNamePart(std::string(Utils::kMaxIdBytes + 1, 'a')));
    // The explicit length of 3 keeps the zero byte inside the string. Without it the constructor
    // would stop there and the test would pass a plain "a".
    EXPECT_FALSE(Utils::IsFileNamePart(std::string("a\0b", 3)));
}

// --- placements against a loopback server ---

struct PlacementTest : ::testing::Test {
    // Answers on its own thread, so whatever its handler touches in this fixture has to be guarded
    // by `mutex`.
    LoopbackServer server;
    TestWorld world;
    engine::Device* device = nullptr;
    // Not owned: the engine holds the opener, and this pointer is for reading the addresses it
    // recorded.
    engine::RecordingLinkOpener* links = nullptr;
    // Guards `files` and `conditional`, which the server's thread uses while the test's thread
    // runs frames. Lock it before reading either from a test.
    std::mutex mutex;
    std::map<std::string, std::string> files;  // path -> body served; others answer 404
    std::vector<std::string> conditional;      // paths asked for with the tag of the body served
    // Taken when the fixture is constructed, before SetUp changes the settings, so TearDown has
    // the right values even if SetUp stops early.
    std::string savedPromo = AddIds::CrossPromoServer, savedStore = AddIds::StoreServer;

    void SetUp() override
    {
        // One handler for every path. It records the request before looking for a body, so
        // server.Targets() also lists requests that end in 404 or 304.
        server.server.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            server.Record(request);
            std::lock_guard lock(mutex);
            const auto found = files.find(request.path);
            if (found == files.end()) {
                response.status = 404;
                return;
            }
            // Each body has a tag; asked with it, the server says "not modified".
            const std::string tag = "\"" + std::to_string(std::hash<std::string>{}(found->second)) + "\"";
            // The tag is a hash of the body in quotes, as the ETag header requires. Serving a
            // different body under the same path changes the tag, so the next conditional request
            // gets the new body in full.
            response.set_header("ETag", tag);
            if (request.get_header_value("If-None-Match") == tag) {
                conditional.push_back(request.path);
                response.status = 304;
                return;
            }
            response.set_content(found->second, "application/octet-stream");
        });
        ASSERT_TRUE(server.Start());
        // The inner call runs first: SharedDownloads is built on the WebRequests system and needs
        // it to exist.
        world.engine.AddSystem<engine::SharedDownloads>(world.engine.AddSystem<engine::WebRequests>());
        device = &world.engine.AddSystem<engine::Device>("00112233445566778899aabbccddeeff");
        auto opener = std::make_unique<engine::RecordingLinkOpener>();
        // Read before the move below, after which `opener` is empty.
        links = opener.get();
        world.engine.SetLinkOpener(std::move(opener));
        AdsComponents::Register(world.engine.registry);
        // The placements get paths such as /descriptor.json, and this setting supplies the host in
        // front of them. It must be set before the frame in which a placement starts.
        AddIds::CrossPromoServer = "http://127.0.0.1:" + std::to_string(server.port());
        AddIds::StoreServer = "https://store.example";
    }
    // The settings are static and outlive the fixture, so a value left behind would leak into the
    // next test. GoogleTest runs this even after a fatal failure in SetUp.
    void TearDown() override
    {
        AddIds::CrossPromoServer = savedPromo;
        AddIds::StoreServer = savedStore;
    }

    // May be called while the server is running, and replaces an earlier body under the same path.
    void Serve(const std::string& path, std::string body)
    {
        std::lock_guard lock(mutex);
        files[path] = std::move(body);
    }
    std::string Url(const std::string& path) const { return server.Url(path); }
    // A descriptor listing (id, picture path) pairs, each titled "Title <id>".
    std::string Descriptor(const std::vector<std::pair<std::string, std::string>>& apps) const
    {
        // Ids and paths are pasted in without escaping, so a caller that wants a special character
        // writes the JSON escape itself. The C++ literal "sub\\\\dir" puts sub\\dir in the text,
        // which is read as sub\dir.
        std::string json = R"({"AppsList-Android": [)";
        for (std::size_t i = 0; i < apps.size(); ++i)
            json += (i ? "," : "") + std::string(R"({"AppTitle": "Title )") + apps[i].first + R"(", "IconUrl": ")" +
                    Url(apps[i].second) + R"(", "Id": ")" + apps[i].first + "\"}";
        return json + "]}";
    }

    // A placement with its window, picture, name label and play button, not started yet.
    CrossPromoController& MakePlacement(InHouse kind, const std::string& descriptorPath = "/descriptor.json")
    {
        // Nothing starts until the next frame runs, so a test can still set ShowAdOnStart,
        // UseOldFile or RefreshTime on the returned placement. Changing them later would miss the
        // start.
        auto& object = world.engine.CreateGameObject("Promo");
        auto& window = world.engine.CreateGameObject("Window");
        window.transform().SetParent(&object.transform());
        auto& play = world.engine.CreateGameObject("Play");
        play.transform().SetParent(&window.transform());
        auto& placement = object.AddComponent<CrossPromoController>();
        placement.inHouse = kind;
        placement.DescriptorUrl = descriptorPath;
        placement.LogOn = true;
        placement.GAString = "Promo_Click";
        placement.PromoWindow = engine::Ref<engine::GameObject>(&window);
        placement.PromoImage = engine::Ref<engine::Image>(&window.AddComponent<engine::Image>());
        placement.AppName = engine::Ref<engine::Text>(&window.AddComponent<engine::Text>());
        placement.PlayBtn = engine::Ref<engine::Button>(&play.AddComponent<engine::Button>());
        window.SetActive(false);  // as in the scenes: hidden until shown
        return placement;
    }
    // Runs frames until `done` (ten seconds at most): the server answers on its own thread.
    template <class Done>
    bool RunUntil(Done done)
    {
        // Each turn runs one frame and then sleeps 2 ms of real time, which gives the server's
        // thread a chance to answer.
        for (int i = 0; i < 2000 && !done(); ++i) {
            world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so a condition met by the very last frame still counts as success.
        return done();
    }
    // Waits for a line in the log. Lines stay there for the whole test, so a text logged by an
    // earlier placement would end the wait at once; tests with several placements wait for
    // distinct texts or counts.
    bool Loaded(const std::string& lastLine)
    {
        return RunUntil([&] { return world.log->Contains(lastLine); });
    }
    std::vector<std::string> Ids(const CrossPromoController& placement) const
    {
        std::vector<std::string> ids;
        for (const auto& app : placement.Apps)
            ids.push_back(app.Id);
        return ids;
    }
    // Log lines starting with `prefix`.
    int CountStarting(const std::string& prefix) const
    {
        int count = 0;
        // rfind with position 0 can match only at the start of the line, so a prefix that appears
        // further on is not counted.
        for (const auto& line : world.log->lines)
            count += line.text.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    fs::path Data(const std::string& name) const { return world.folder / "data" / name; }
    // Reads in binary so that pictures compare byte for byte. A file that does not exist gives an
    // empty string.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every file of the test's folder outside the data folder besides the content it made.
    std::vector<std::string> FilesOutsideData() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(world.folder)) {
            // Paths are taken relative to the world's folder, so data/BigImageorg.a.png is passed
            // over while a file named escape.png beside the data folder is reported.
            const auto relative = fs::relative(entry.path(), world.folder).string();
            if (entry.is_regular_file() && relative.rfind("data/", 0) != 0)
                found.push_back(relative);
        }
        return found;
    }
};

// The middle app's picture is not served and answers 404. The apps before and after it must still
// be listed, in their order.
TEST_F(PlacementTest, AFailedPictureLeavesTheOthersInDescriptorOrder)
{
    Serve("/descriptor.json", Descriptor({{"org.a", "/a.png"}, {"org.b", "/missing.png"}, {"org.c", "/c.png"}}));
    Serve("/a.png", picture_bytes::Png(4, 4));
    Serve("/c.png", picture_bytes::Png(4, 4));
    auto& placement = MakePlacement(InHouse::Big);
    // Four requests are the descriptor and three pictures. Waiting for the two apps as well covers
    // the time between the last request and its app being listed.
    ASSERT_TRUE(RunUntil([&] { return server.Targets().size() == 4 && placement.Apps.size() == 2; }));
    EXPECT_EQ(Ids(placement), (std::vector<std::string>{"org.a", "org.c"}));
    EXPECT_TRUE(world.log->Contains("CrossPromo: Descriptor downloaded"));
    EXPECT_TRUE(world.log->Contains("CrossPromo: Failded to load image"));
    EXPECT_TRUE(CountStarting("CrossPromo: WWW error: "));
    EXPECT_EQ(Read(Data("BigImageorg.a.png")), picture_bytes::Png(4, 4));
    EXPECT_FALSE(fs::exists(Data("BigImageorg.b.png")));
    // Pictures are fetched one after another, in descriptor order.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/descriptor.json", "/a.png", "/missing.png", "/c.png"}));
    // Only Icon placements keep the descriptor.
    EXPECT_FALSE(fs::exists(Data("Big_MoreApps.json")));
    // Having apps is not enough to show: ShowAdOnStart is not set and ShowAd is not called.
    EXPECT_FALSE(placement.PromoWindow->activeSelf());
}

TEST_F(PlacementTest, AnInstalledAppIsCachedButNeverListed)
{
    // Set before any frame runs, so the placement sees org.b as installed when it goes through the
    // list.
    device->installedApps = {"org.b"};
    Serve("/descriptor.json", Descriptor({{"org.a", "/a.png"}, {"org.b", "/b.png"}}));
    Serve("/a.png", picture_bytes::Png(2, 2));
    Serve("/b.png", picture_bytes::Png(3, 3));
    auto& placement = MakePlacement(InHouse::Native);
    // An app that is left out gives nothing to wait for in Apps, so the wait is on the log line
    // naming org.b. Only then does the check of the list below prove anything.
    ASSERT_TRUE(RunUntil([&] { return server.Targets().size() == 3 && world.log->Contains(" ********LaunchOtherApp org.b"); }));
    EXPECT_EQ(Ids(placement), std::vector<std::string>{"org.a"});
    EXPECT_TRUE(fs::exists(Data("NativeImageorg.b.png")));
}

TEST_F(PlacementTest, IdsThatWouldEscapeTheDataFolderAreSkippedWithoutARequest)
{
    // Good and bad ids alternate, so a bad one must be skipped without ending the run. The last id
    // holds a JSON \n, which is read as a real line break followed by text that looks like a log
    // entry.
    Serve("/descriptor.json", Descriptor({{"../escape", "/e.png"}, {"org.a", "/a.png"}, {"..", "/f.png"},
                                          {"sub\\\\dir", "/g.png"}, {"org.c", "/c.png"}, {"x\\n0 0.000 Error y", "/h.png"}}));
    for (const char* path : {"/e.png", "/a.png", "/f.png", "/g.png", "/c.png"})
        Serve(path, picture_bytes::Png(2, 2));
    auto& placement = MakePlacement(InHouse::InhouseAd);
    ASSERT_TRUE(RunUntil([&] { return placement.Apps.size() == 2; }));
    // The second app listed is org.c, but one bad id still follows it. These frames let the
    // placement reach it.
    world.Frames(3);
    EXPECT_EQ(Ids(placement), (std::vector<std::string>{"org.a", "org.c"}));
    // The exact list shows that a refused id costs no request, not merely that its file is
    // missing.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/descriptor.json", "/a.png", "/c.png"}));
    EXPECT_TRUE(world.log->Contains("CrossPromo: app id \"../escape\" cannot name a cache file; the app is skipped"));
    // The expected text has a backslash and an n where the id has a line break: the id is escaped
    // when logged, so it cannot begin a log line of its own.
    EXPECT_TRUE(world.log->Contains("CrossPromo: app id \"x\\n0 0.000 Error y\" cannot name a cache file; the app is skipped"));
    EXPECT_TRUE(FilesOutsideData().empty()) << FilesOutsideData().front();
    // The place that the id "../escape" would reach if it were joined straight to the data folder.
    EXPECT_FALSE(fs::exists(world.folder / "escape.png"));
}

TEST_F(PlacementTest, AnIconPlacementCachesTheDescriptorEvenWithAnEmptyList)
{
    const std::string text = R"({"AppsList-Android": [], "note": "kept exactly"})";
    Serve("/descriptor.json", text);
    // An older cache is put in place first, so the test shows that it is replaced and not just
    // that a file gets written.
    std::ofstream(Data("Icon_MoreApps.json")) << "old";
    auto& placement = MakePlacement(InHouse::Icon);
    // Asks for a show although the list is empty; the window must stay hidden.
    placement.ShowAdOnStart = true;
    ASSERT_TRUE(Loaded("CrossPromo: Descriptor downloaded"));
    world.Frames(2);
    EXPECT_EQ(Read(Data("Icon_MoreApps.json")), text);
    EXPECT_EQ(server.Targets().size(), 1u);
    EXPECT_FALSE(placement.PromoWindow->activeSelf());
}

TEST_F(PlacementTest, ABadDescriptorCachesNothingAndLeavesTheOldCache)
{
    struct Case {
        const char* body;
        const char* line;
    };
    for (const Case c : {Case{"<html>busy</html>", "CrossPromo: descriptor refused: not JSON"},
                         Case{R"({"Apps": []})", "CrossPromo: descriptor refused: no \"AppsList-Android\" list"}}) {
        SCOPED_TRACE(c.body);
        Serve("/descriptor.json", c.body);
        std::ofstream(Data("Icon_MoreApps.json")) << "old";
        auto& placement = MakePlacement(InHouse::Icon);
        // The two cases wait for different refusal texts, so the line logged by the first cannot
        // satisfy the second.
        ASSERT_TRUE(Loaded(c.line));
        // "old" is written again in each round, so this proves that the refused text did not
        // overwrite the cache.
        EXPECT_EQ(Read(Data("Icon_MoreApps.json")), "old");
        EXPECT_TRUE(placement.Apps.empty());
    }
}

TEST_F(PlacementTest, UseOldFileReadsTheIconCacheAndDownloadsForOtherKinds)
{
    Serve("/a.png", picture_bytes::Png(2, 2));
    // The cached list goes through the same check of ids as a downloaded one: "org/b" has a slash
    // and is dropped.
    std::ofstream(Data("Icon_MoreApps.json")) << Descriptor({{"org.a", "/a.png"}, {"org/b", "/b.png"}});
    auto& icon = MakePlacement(InHouse::Icon, "/never.json");
    icon.UseOldFile = true;
    world.Frames(2);
    EXPECT_EQ(Ids(icon), std::vector<std::string>{"org.a"});
    // Neither the descriptor nor the picture of org.a is asked for, even though that picture is
    // not in the cache.
    EXPECT_TRUE(server.Targets().empty());

    // Big_MoreApps.json is never written, so a Big placement downloads every time.
    Serve("/descriptor.json", Descriptor({{"org.a", "/a.png"}}));
    auto& big = MakePlacement(InHouse::Big);
    big.UseOldFile = true;
    ASSERT_TRUE(RunUntil([&] { return big.Apps.size() == 1; }));
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/descriptor.json", "/a.png"}));
}

TEST_F(PlacementTest, AServerThatIsDownOrNeverAnswersStallsNoFrame)
{
    auto& placement = MakePlacement(InHouse::Big, "/held");
    world.Frames(30);  // frames go on while the request waits
    EXPECT_TRUE(placement.Apps.empty());
    server.Release();
    server.Stop();  // now down: a second placement gets no answer at all
    // Changed before the second placement starts, so it is the one that uses this address; the
    // first has already sent its request.
    AddIds::CrossPromoServer = "http://127.0.0.1:1";
    auto& second = MakePlacement(InHouse::Native);
    // At least one and not exactly one, because the first placement's released request may end in
    // an error too.
    ASSERT_TRUE(RunUntil([&] { return CountStarting("CrossPromo: WWW error: ") >= 1; }));
    EXPECT_TRUE(second.Apps.empty());
}

// A port on 127.0.0.1 that takes each connection and resets it at once, before any answer.
class ResettingPort {
public:
    // If a socket call fails, the constructor returns with port_ still 0 and no thread started, so
    // a test must check port() before using it.
    ResettingPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The braces zero the address, so the port is 0 and the system picks a free one.
        // getsockname then reads back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // Started last, when the socket is already listening. A client that connects before the
        // first accept waits in the queue.
        thread_ = std::thread([this] {
            while (!stop_) {
                const int client = ::accept(fd_, nullptr, nullptr);
                // accept fails once the destructor shuts the socket down, and that ends the
                // thread.
                if (client < 0)
                    return;
                // Lingering switched on with a time of zero makes close drop the connection with a
                // reset instead of the usual orderly end, so the client sees an error and not an
                // empty answer.
                const linger reset{1, 0};
                ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                ::close(client);
            }
        });
    }
    ~ResettingPort()
    {
        // The order matters. The flag is set first, the shutdown wakes a blocked accept, the
        // thread is joined, and only then is the descriptor closed. Closing it earlier would let
        // its number be reused while the thread could still call accept on it.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        // Not joinable when the constructor returned early, and joining such a thread would throw.
        if (thread_.joinable())
            thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destructor writes it while the accepting thread reads it.
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

TEST_F(PlacementTest, AServerThatResetsTheConnectionIsAWwwError)
{
    ResettingPort resetting;
    ASSERT_GT(resetting.port(), 0);
    AddIds::CrossPromoServer = "http://127.0.0.1:" + std::to_string(resetting.port());
    auto& placement = MakePlacement(InHouse::Big);
    // Exactly one error line: the reset is reported once for the single request.
    ASSERT_TRUE(RunUntil([&] { return CountStarting("CrossPromo: WWW error: ") == 1; }));
    EXPECT_TRUE(placement.Apps.empty());
    EXPECT_FALSE(CountStarting("CrossPromo: Descriptor downloaded"));
}

TEST_F(PlacementTest, AnswersOverTheirSizeCapFailAndKeepNothing)
{
    // A descriptor past its cap fails as a request; a picture past its cap skips that app.
    Serve("/big.json", R"({"AppsList-Android": [], "pad": ")" + std::string(300 << 10, 'x') + "\"}");
    // An Icon placement, because that kind stores its descriptor. With another kind the missing
    // file below would prove nothing.
    auto& tooLong = MakePlacement(InHouse::Icon, "/big.json");
    ASSERT_TRUE(RunUntil([&] { return CountStarting("CrossPromo: WWW error: ") == 1; }));
    EXPECT_FALSE(fs::exists(Data("Icon_MoreApps.json")));
    EXPECT_TRUE(tooLong.Apps.empty());

    Serve("/descriptor.json", Descriptor({{"org.huge", "/huge.png"}, {"org.a", "/a.png"}}));
    // One byte past the cap, the smallest size that has to fail. The app after it must still be
    // fetched and listed.
    Serve("/huge.png", std::string(CrossPromoController::kMaxPictureBytes + 1, 'p'));
    Serve("/a.png", picture_bytes::Png(2, 2));
    auto& placement = MakePlacement(InHouse::Native);
    ASSERT_TRUE(RunUntil([&] { return placement.Apps.size() == 1; }));
    EXPECT_EQ(Ids(placement), std::vector<std::string>{"org.a"});
    EXPECT_TRUE(world.log->Contains("CrossPromo: Failded to load image"));
    EXPECT_FALSE(fs::exists(Data("NativeImageorg.huge.png")));
}

TEST_F(PlacementTest, NoServerConfiguredFetchesNothing)
{
    // Cleared before the placement is made, so it starts with no address to ask and reports that
    // instead of sending a request.
    AddIds::CrossPromoServer.clear();
    auto& placement = MakePlacement(InHouse::Big);
    world.Frames(5);
    EXPECT_TRUE(placement.Apps.empty());
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_TRUE(CountStarting("CrossPromo: WWW error: no descriptor address"));
}

TEST_F(PlacementTest, ShowingPicksAnAppShowsItsPictureAndRotatesInRealTime)
{
    Serve("/descriptor.json", Descriptor({{"org.a", "/a.png"}}));
    // Wider than high, so the width checked below can come only from this picture.
    Serve("/a.png", picture_bytes::Png(6, 3));
    auto& placement = MakePlacement(InHouse::AppOpen);
    placement.ShowAdOnStart = true;
    // One second keeps the rotation countable: each show logs the app's title once.
    placement.RefreshTime = 1.0f;
    ASSERT_TRUE(RunUntil([&] { return placement.PromoWindow->activeSelf(); }));
    ASSERT_TRUE(placement.PromoImage->picture);
    EXPECT_EQ(placement.PromoImage->picture->texture->width(), 6);
    EXPECT_EQ(placement.PromoImage->picture->pixelsPerUnit, 40.0f);
    EXPECT_EQ(placement.AppName->text, AddIds::AppName);
    EXPECT_EQ(world.log->Count("Title org.a"), 1);
    EXPECT_TRUE(world.log->Contains("No Instance"));  // no store analytics logger in this world

    // Time stopped: the rotation runs on real time and shows the one app again, from the picture
    // kept decoded (the file is not read again).
    fs::remove(Data("AppOpenImageorg.a.png"));
    world.engine.time.timeScale = 0.0f;
    // At 60 frames a second this is about 1.08 s, long enough for one rotation of 1 s and too
    // short for a second, so the title count goes from 1 to 2.
    world.Frames(65);
    EXPECT_EQ(world.log->Count("Title org.a"), 2);
    EXPECT_TRUE(placement.PromoWindow->activeSelf());
    placement.HideInhouseAd();
    EXPECT_FALSE(placement.PromoWindow->activeSelf());
    // About 2.2 s, which would hold two more rotations if hiding had not ended them.
    world.Frames(130);
    EXPECT_EQ(world.log->Count("Title org.a"), 2);
    placement.HideInhouseAd();  // hidden already: nothing happens
    EXPECT_FALSE(placement.PromoWindow->activeSelf());
}

TEST_F(PlacementTest, AClickOpensTheEscapedStorePageShowsTheNextAppAndLogsTwoNames)
{
    // The id holds the two characters that would split a query. Unescaped, "&x=1" would be read as
    // a second parameter; escaped, & becomes %26 and = becomes %3D.
    Serve("/descriptor.json", Descriptor({{"org.a&x=1", "/a.png"}}));
    Serve("/a.png", picture_bytes::Png(2, 2));
    auto& placement = MakePlacement(InHouse::Big);
    placement.ShowAdOnStart = true;
    ASSERT_TRUE(RunUntil([&] { return placement.PromoWindow->activeSelf(); }));
    // Marks the end of the log before the click, so that the lines of the first show are left out
    // of the comparison.
    const std::size_t before = world.log->lines.size();
    ASSERT_TRUE(placement.PlayBtn->Press());
    ASSERT_EQ(links->opened, std::vector<std::string>{"https://store.example/store/apps/details?id=org.a%26x%3D1"});
    // After the store page: the next app is shown (its title), then the click name and the app id.
    std::vector<std::string> after;
    for (std::size_t i = before; i < world.log->lines.size(); ++i)
        if (world.log->lines[i].text != "No Instance")
            after.push_back(world.log->lines[i].text);
    EXPECT_EQ(after, (std::vector<std::string>{"Title org.a&x=1", "Promo_Click", "org.a&x=1"}));
    // The action added by the earlier show is replaced, not stacked.
    EXPECT_EQ(placement.PlayBtn->onClick.listenerCount(), 1);
}

TEST_F(PlacementTest, PicturesThatAreNotShowableKeepThePlacementHidden)
{
    struct Case {
        const char* id;
        std::string bytes;
    };
    // Three ways to fail: a real picture cut after 60 bytes, a header that claims 100000 x 100000
    // pixels, which would need 40 GB at four bytes each, and text that is no picture at all.
    const std::vector<Case> cases = {{"truncated", picture_bytes::Png(64, 64).substr(0, 60)},
                                     {"huge", picture_bytes::PngHeaderOnly(100000, 100000)},
                                     {"text", "<html>not found</html>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string descriptor = std::string("/") + c.id + ".json";  // one per run and address
        Serve(descriptor, Descriptor({{c.id, std::string("/") + c.id}}));
        Serve(std::string("/") + c.id, c.bytes);
        auto& placement = MakePlacement(InHouse::InhouseAd, descriptor);
        placement.ShowAdOnStart = true;
        // The line names the app, so each round waits for its own and not for one left by the
        // round before.
        ASSERT_TRUE(Loaded(std::string("CrossPromo: no picture of ") + c.id + " in the cache; nothing is shown"));
        EXPECT_FALSE(placement.PromoWindow->activeSelf());
        // The reason is logged as well, with the path of the cached file that could not be used.
        EXPECT_TRUE(CountStarting("CrossPromo: picture " + Data(std::string("InhouseAdImage") + c.id + ".png").string()));
    }
}


TEST_F(PlacementTest, EveryPlacementOfTheRunSharesOneDescriptorDownload)
{
    Serve("/descriptor.json", Descriptor({{"org.a", "/a.png"}}));
    Serve("/a.png", picture_bytes::Png(2, 2));
    const InHouse kinds[] = {InHouse::Big, InHouse::Native, InHouse::TopBanner, InHouse::SmartBanner, InHouse::InhouseAd};
    // True when every placement given has its one app, so a wait on it ends only after the slowest
    // has finished.
    auto allListed = [](const std::vector<CrossPromoController*>& placements) {
        for (const auto* placement : placements)
            if (placement->Apps.size() != 1)
                return false;
        return true;
    };
    // One scene's placements start in the same frame and share one request.
    std::vector<CrossPromoController*> splash;
    for (const InHouse kind : kinds)
        splash.push_back(&MakePlacement(kind));
    // The first five must be done before the next five are made. Otherwise these could join the
    // request still under way, and there would be no second one to count.
    ASSERT_TRUE(RunUntil([&] { return allListed(splash); }));
    // The next scene's: one conditional request, which the server answers "not modified".
    std::vector<CrossPromoController*> menu;
    for (const InHouse kind : kinds)
        menu.push_back(&MakePlacement(kind));
    ASSERT_TRUE(RunUntil([&] { return allListed(menu); }));
    int descriptors = 0;
    for (const std::string& target : server.Targets())
        descriptors += target == "/descriptor.json" ? 1 : 0;
    // Ten placements and two requests: one shared by the first five, and one with the tag shared
    // by the other five.
    EXPECT_EQ(descriptors, 2);
    // The server's thread appends to `conditional`, so it is read under the lock.
    std::lock_guard lock(mutex);
    EXPECT_EQ(conditional, std::vector<std::string>{"/descriptor.json"});
}


TEST_F(PlacementTest, PicturesTooLargeForAFrameAreDecodedOffItAndShownOnceReady)
{
    // Two pictures of 10 MiB of pixels each: never both kept decoded, so every change between
    // them needs a decode.
    Serve("/descriptor.json", Descriptor({{"org.a", "/a.png"}, {"org.b", "/b.png"}}));
    // The two pictures are plain and differ in colour, so the first byte of the pixels, 10 or 200,
    // tells which is on display.
    Serve("/a.png", picture_bytes::Png(1600, 1600, 10, 10, 10));
    Serve("/b.png", picture_bytes::Png(1600, 1600, 200, 200, 200));
    auto& placement = MakePlacement(InHouse::Big);
    // An hour, so that no rotation changes the picture while the test counts its own shows.
    placement.RefreshTime = 3600.0f;
    ASSERT_TRUE(RunUntil([&] { return placement.Apps.size() == 2; }));

    placement.ShowAd();
    EXPECT_FALSE(placement.PromoWindow->activeSelf()) << "the show does not wait for the decode";
    ASSERT_TRUE(RunUntil([&] { return placement.PromoWindow->activeSelf(); }));
    std::set<int> shown;  // the pictures' colours
    for (int show = 0; show < 8; ++show) {
        // Kept to compare with after the call: ShowAd must return with the old picture still in
        // place, and the new one arrives in a later frame.
        const auto before = placement.PromoImage->picture;
        // A finished show logs one more title, so a rise above this count marks the end of the
        // decode. The window cannot tell, as it is already open.
        const int titles = CountStarting("Title ");
        placement.ShowAd();
        EXPECT_EQ(placement.PromoImage->picture, before) << "show " << show << " decoded in its own frame";
        ASSERT_TRUE(RunUntil([&] { return CountStarting("Title ") > titles; }));
        shown.insert(placement.PromoImage->picture->texture->pixels()[0]);
    }
    EXPECT_EQ(shown.size(), 2u) << "both apps came up";

    // A request every frame while a decode runs starts no second one and the window follows.
    placement.HideInhouseAd();
    const int titles = CountStarting("Title ");
    // Asks again in each frame until the first title appears, with 600 frames as the limit so that
    // a lost decode fails the test and does not hang it.
    for (int frame = 0; frame < 600 && CountStarting("Title ") == titles; ++frame) {
        placement.ShowAd();
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One title for all those calls: requests made during a decode join it and do not queue
    // further shows.
    EXPECT_EQ(CountStarting("Title "), titles + 1);
    EXPECT_TRUE(placement.PromoWindow->activeSelf());
}

}  // namespace
