// The ads and link wiring of the game's own scenes, in one engine set up as the window sets it up
// (GameSession): a loopback server for the cross-promotion descriptor, its pictures and the
// analytics hits; the desktop link opener, with a helper of the test's own first on PATH standing
// in for the browser; clicks at a widget's pixel through the input mapper's hit test.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ads/Adds.h"
#include "ads/CrossPromoController.h"
#include "app/GameSession.h"
#include "app/InputMapper.h"
#include "core/AddIds.h"
#include "core/IAdsCalling.h"
#include "engine/ads/AdNetwork.h"
#include "engine/device/Device.h"
#include "engine/device/FixedNetworkState.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/SdlEvents.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PictureBytes.h"

namespace {

namespace fs = std::filesystem;

struct GameScenes : ::testing::Test {
    static constexpr const char* kStorePage = "https://store.example/store/apps/details?id=";

    fs::path folder;
    LoopbackServer server;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<InputMapper> mapper;
    std::shared_ptr<engine::CapturingSink> log = std::make_shared<engine::CapturingSink>();
    std::FILE* out = nullptr;
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::string saved[7] = {AddIds::AnalyticsServer, AddIds::CrossPromoServer, AddIds::StoreServer,
                            AddIds::AppLovinSdkKey,   AddIds::AppLovinBannerId, AddIds::AppLovinNativeBannerId,
                            AddIds::propertyID};
    int savedPanel = AddIds::AdsDebugPanel;

    GameScenes()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-ads-scenes-" + std::to_string(seed()));
        fs::create_directories(folder / "data");
        fs::create_directories(folder / "bin");
        // The browser: writes each link it is handed on a line of its own.
        const fs::path browser = folder / "bin" / "xdg-open";
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder / "opened.txt").string() << "'\n";
        ::chmod(browser.c_str(), 0755);
        ::setenv("PATH", ((folder / "bin").string() + ":" + savedPath).c_str(), 1);
    }
    ~GameScenes() override
    {
        mapper.reset();  // before the engine it was given
        session.reset();
        if (out)
            std::fclose(out);
        ::setenv("PATH", savedPath.c_str(), 1);
        AddIds::AnalyticsServer = saved[0];
        AddIds::CrossPromoServer = saved[1];
        AddIds::StoreServer = saved[2];
        AddIds::AppLovinSdkKey = saved[3];
        AddIds::AppLovinBannerId = saved[4];
        AddIds::AppLovinNativeBannerId = saved[5];
        AddIds::propertyID = saved[6];
        AddIds::AdsDebugPanel = savedPanel;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Serves a descriptor of two apps with small pictures, records the analytics hits, and starts
    // the game at its splash scene with these settings added to the server's addresses.
    void Start(const std::string& moreSettings = "")
    {
        server.server.Get("/descriptor.json", [this](const httplib::Request&, httplib::Response& response) {
            std::string apps;
            for (const char* id : {"org.test.alpha", "org.test.beta"})
                apps += std::string(apps.empty() ? "" : ",") + R"({"AppTitle": "Title_)" + std::string(id + 9) +
                        R"(", "IconUrl": ")" + server.Url(std::string("/") + id + ".png") + R"(", "Id": ")" + id + "\"}";
            response.set_content(R"({"AppsList-Android": [)" + apps + "]}", "application/json");
        });
        server.server.Get(R"(/org\.test\.\w+\.png)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(picture_bytes::Png(48, 24), "image/png");
        });
        server.server.Get("/collect", [this](const httplib::Request& request, httplib::Response& response) {
            server.Record(request);
            response.set_content("", "image/gif");
        });
        ASSERT_TRUE(server.Start());
        const std::string address = "http://127.0.0.1:" + std::to_string(server.port());
        std::ofstream(folder / "data" / "settings.json")
            << R"({"AnalyticsServer": ")" << address << R"(", "CrossPromoServer": ")" << address
            << R"(", "StoreServer": "https://store.example", "propertyID": "UA-123456789-01")" << moreSettings << "}";
        RunOptions options;  // the window's set-up: not headless
        options.seed = 1;
        options.dataDir = (folder / "data").string();
        options.contentRoot = QM_CONTENT;
        out = std::fopen((folder / "log.txt").c_str(), "w");
        session = std::make_unique<GameSession>();
        ASSERT_TRUE(session->Start(options, out, out));
        engine().debug.AddSink(log);
        // This host's own network says nothing here: a "No Internet!" dialog would take the clicks.
        engine().GetSystem<engine::Device>()->SetNetworkState(std::make_unique<engine::FixedNetworkState>(true));
        mapper = std::make_unique<InputMapper>(engine());
        Frames(2);
    }
    engine::Engine& engine() { return session->engine; }
    void Load(const char* scene)
    {
        std::string error;
        ASSERT_TRUE(engine().scenes.LoadSceneNow(scene, engine::LoadSceneMode::Single, error)) << error;
        Frames(2);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            mapper->BeforeFrame();
            engine().Frame(1.0 / 60.0);
        }
    }
    // Runs frames until `done` (ten seconds at most): the server and the browser run on their own.
    template <class Done>
    bool RunUntil(Done done)
    {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    engine::GameObject* Find(const std::string& path) { return engine().FindByPath(path); }
    CrossPromoController& Placement(const std::string& path)
    {
        engine::GameObject* object = Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<CrossPromoController>();
    }
    // A left click at the middle of the widget at `path`, as the window hands it over.
    void Click(const std::string& path)
    {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path;
        const engine::Rect rect = engine::RectTransform::ScreenRect(*object, engine::Vector2(1280, 720));
        const int x = static_cast<int>((rect.min.x + rect.max.x) / 2);
        const int y = static_cast<int>((rect.min.y + rect.max.y) / 2);
        mapper->Handle(sdl_events::Click(x, y));
        mapper->Handle(sdl_events::Click(x, y, false));
        Frames(1);
    }
    // The links the browser was handed, in order.
    std::vector<std::string> Opened() const
    {
        std::vector<std::string> links;
        std::ifstream file(folder / "opened.txt");
        for (std::string line; std::getline(file, line);)
            links.push_back(line);
        return links;
    }
    // The screen names of the hits sent to the property `tid`, sorted (hits travel side by side).
    std::vector<std::string> Screens(const std::string& tid)
    {
        std::vector<std::string> names;
        for (const std::string& hit : server.Targets()) {
            const auto at = hit.find("&cd=");
            if (hit.find("&tid=" + tid + "&") != std::string::npos && at != std::string::npos)
                names.push_back(hit.substr(at + 4, hit.find('&', at + 4) - at - 4));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(GameScenes, InHousePlacementsReportTheirShowsAndClicksToThePersistentStoreLogger)
{
    Start();
    Load("MainMenu");  // the store logger came with the splash and stays
    CrossPromoController& last = Placement("/Canvas/InHouseAds/InHouseAd");
    ASSERT_TRUE(RunUntil([&] { return last.Apps.size() == 2; }));
    // A full-screen request with no mediation ad loaded falls back to the in-house placement.
    ASSERT_TRUE(Kest::IAdsCalling::Guarded([](Kest::IAdsCalling& ads) { ads.ShowRewardedAds(); }));
    ASSERT_TRUE(last.PromoWindow->activeSelf());
    Click("/Canvas/InHouseAds/InHouseAd/Window/Play");
    const std::string store = "UA-00000000-1";  // the store logger's own property
    ASSERT_TRUE(RunUntil([&] { return Screens(store).size() == 4; })) << ::testing::PrintToString(Screens(store));
    // The app shown, the next one shown after the click, the click's name and the clicked app's id.
    const std::vector<std::string> screens = Screens(store);
    auto starting = [&](const char* prefix) {
        return std::count_if(screens.begin(), screens.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(starting("Title_"), 2);
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "InHouseAd_Click"), 1);
    EXPECT_EQ(starting("org.test."), 1);
    EXPECT_EQ(Screens("UA-123456789-01"), std::vector<std::string>{"All_Ads_Failed"});
    EXPECT_EQ(log->Count("No Instance"), 0);
}

TEST_F(GameScenes, TheMenusAndTheHudOpenTheGamesStorePageAndThePolicyInTheBrowser)
{
    Start();
    Load("MainMenu");
    Click("/Canvas/MainMenu/Links/RateUs");
    Click("/Canvas/MainMenu/Links/MoreGames");
    Click("/Canvas/MainMenu/Links/Privacy");
    Click("/Canvas/MainMenu/Play");
    Click("/Canvas/LevelSelection/RateUs");
    Load("Gameplay");
    ASSERT_TRUE(RunUntil([&] { return !Find("/HUD/Loading")->activeInHierarchy(); }));
    Find("/HUD/MissionComplete")->SetActive(true);  // as a finished level shows it
    Click("/HUD/MissionComplete/RateUs");
    ASSERT_TRUE(RunUntil([&] { return Opened().size() == 5; })) << ::testing::PrintToString(Opened());
    const std::string page = std::string(kStorePage) + "com.quillmoss.game";
    EXPECT_EQ(Opened(), (std::vector<std::string>{page, page, "https://quillmoss.example/privacy", page, page}));
    EXPECT_EQ(log->Count("Ads Error"), 0);
}

TEST_F(GameScenes, TheLevelListTakesInItsIconPlacementOnceItHasAnApp)
{
    Start();
    Load("MainMenu");
    Click("/Canvas/MainMenu/Play");
    EXPECT_EQ(Find("/Canvas/LevelSelection/Levels/Promo"), nullptr) << "out of the list while it has nothing";
    ASSERT_TRUE(RunUntil([&] { return Find("/Canvas/LevelSelection/Levels/Promo") != nullptr; }));
    engine::GameObject& promo = *Find("/Canvas/LevelSelection/Levels/Promo");
    EXPECT_EQ(promo.siblingIndex(), 5) << "back in its place after the five level buttons";
    EXPECT_TRUE(Find("/Canvas/LevelSelection/Levels/Promo/Window")->activeInHierarchy());
    EXPECT_TRUE(fs::exists(folder / "data" / "Icon_MoreApps.json")) << "an Icon placement keeps the descriptor";
    Click("/Canvas/LevelSelection/Levels/Promo/Window/Play");
    ASSERT_TRUE(RunUntil([&] { return Opened().size() == 1; }));
    EXPECT_EQ(Opened().front().rfind(std::string(kStorePage) + "org.test.", 0), 0u) << Opened().front();

    // The keys reach it too: it is a button of the level list's focus, above the tiles.
    using sdl_events::Key;
    for (const SDL_Scancode key : {SDL_SCANCODE_UP, SDL_SCANCODE_UP}) {  // the first only shows the focus
        mapper->Handle(Key(key, true));
        mapper->Handle(Key(key, false));
        Frames(1);
    }
    const engine::Button* focused = mapper->shownFocus();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->gameObject().path(), "/Canvas/LevelSelection/Levels/Promo/Window/Play");
    mapper->Handle(Key(SDL_SCANCODE_RETURN, true));
    mapper->Handle(Key(SDL_SCANCODE_RETURN, false));
    Frames(1);
    EXPECT_TRUE(RunUntil([&] { return Opened().size() == 2; }));
}

TEST_F(GameScenes, TheDebugPanelShowsAndHidesTheMediationBannerAndMrec)
{
    Start(R"(, "AdsDebugPanel": 1, "AppLovinSdkKey": ")" + std::string(86, 'k') +
          R"(", "AppLovinBannerId": "b0a1c2d3e4f50617", "AppLovinNativeBannerId": "c0a1c2d3e4f50617")");
    auto* network = engine().GetSystem<engine::AdNetwork>();
    ASSERT_TRUE(RunUntil([&] { return log->Contains("Loaded Inter"); }));  // the network is up
    Click("/Adds/AdsDebugPanel/BannerAd");
    Click("/Adds/AdsDebugPanel/MrecAd");
    ASSERT_TRUE(RunUntil([&] {
        return network->VisibleView(engine::AdFormat::Banner) && network->VisibleView(engine::AdFormat::Mrec);
    }));
    EXPECT_TRUE(log->Contains("Loaded Banner"));
    Click("/Adds/AdsDebugPanel/HideBannerAd");
    Click("/Adds/AdsDebugPanel/HideMrecAd");
    EXPECT_EQ(network->VisibleView(engine::AdFormat::Banner), nullptr);
    EXPECT_EQ(network->VisibleView(engine::AdFormat::Mrec), nullptr);
}

TEST_F(GameScenes, ACutsceneShowsTheSmartBannerWhenTheGameHasNoBannerStyle)
{
    Start();
    Adds::Instance()->Banner = Adds::BannerType::None;
    Load("Gameplay");  // level 0: its briefing, then its opening cutscene
    engine::GameObject* director = Find("/Level0/Opening/Timeline");
    ASSERT_NE(director, nullptr);
    engine::GameObject* next = Find("/HUD/Dialogue/Continue");
    for (int press = 0; press < 20 && !director->activeInHierarchy(); ++press) {
        ASSERT_TRUE(RunUntil([&] { return next->activeInHierarchy() || director->activeInHierarchy(); }));
        Frames(30);  // a sentence types out
        if (next->activeInHierarchy())
            Click("/HUD/Dialogue/Continue");
    }
    ASSERT_TRUE(RunUntil([&] { return director->activeInHierarchy(); }));
    CrossPromoController& banner = Placement("/HUD/InHouseAds/SmartBanner");
    EXPECT_EQ(banner.Apps.size(), 2u) << "the banner's apps came in before the cutscene";
    EXPECT_TRUE(banner.PromoWindow->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !director->activeInHierarchy(); }));
    EXPECT_FALSE(banner.PromoWindow->activeSelf());
}

}  // namespace
