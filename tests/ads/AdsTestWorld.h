#pragma once
// A test world with the ads layer as the splash scene sets it up: the simulated network (loads
// answer after 0.1 s and always fill), the mediation manager, the facade, an in-house registry whose
// five placements each hold one app, and an analytics logger whose hits are recorded instead of
// sent. The settings it changes are put back afterwards.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AddsCalling.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/CrossPromoController.h"
#include "ads/IH_AdsManager.h"
#include "ads/Utils.h"
#include "core/AddIds.h"
#include "engine/ads/AdNetwork.h"
#include "engine/device/Device.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequests.h"
#include "engine/scene/GameObject.h"
#include "services/GoogleAnalytics.h"
#include "tests/support/TestWorld.h"

// Keeps the address of every request started and never answers.
class AdsRecordingWebClient : public engine::WebClient {
public:
    explicit AdsRecordingWebClient(std::vector<std::string>& urls) : urls_(urls) {}
    void Start(const std::shared_ptr<engine::WebRequest>& request) override { urls_.push_back(request->url); }
    void Poll() override {}
    int running() const override { return 0; }

private:
    std::vector<std::string>& urls_;
};

struct AdsTestWorld : ::testing::Test {
    inline static const char* const kSlots[] = {"Big", "Native", "TopBanner", "SmartBanner", "InHouseAd"};
    inline static const InHouse kKinds[] = {InHouse::Big, InHouse::Native, InHouse::TopBanner, InHouse::SmartBanner,
                                            InHouse::InhouseAd};
    // A 2 x 2 RGBA picture, the cached picture of the one promoted app.
    inline static const unsigned char kPicture[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00,
        0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x30, 0x68, 0x38, 0xf0, 0x1f, 0x84, 0x19,
        0x60, 0x0c, 0x00, 0x52, 0x54, 0x09, 0xbd, 0xc5, 0x54, 0x02, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
        0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

    std::vector<std::string> hits;
    TestWorld world;
    engine::AdNetwork& network = world.engine.AddSystem<engine::AdNetwork>(world.engine);
    AppLovinAdsManager* manager = nullptr;
    AddsCalling* calling = nullptr;
    IH_AdsManager* registry = nullptr;
    std::string saved[6] = {AddIds::AppLovinSdkKey, AddIds::AppLovinInterstitialId, AddIds::AppLovinRVId,
                            AddIds::AppLovinBannerId, AddIds::AnalyticsServer, AddIds::Package};
    int savedLoad = AddIds::AdLoadMilliseconds, savedClose = AddIds::AdCloseSeconds;

    void SetUp() override
    {
        world.engine.AddSystem<engine::WebRequests>(std::make_unique<AdsRecordingWebClient>(hits));
        world.engine.AddSystem<engine::Device>("00112233445566778899aabbccddeeff");
        AddIds::AppLovinSdkKey = std::string(86, 'k');
        AddIds::AppLovinInterstitialId = "inter";
        AddIds::AppLovinRVId = "rv";
        AddIds::AppLovinBannerId = "";
        AddIds::AnalyticsServer = "http://127.0.0.1:9";
        AddIds::Package = "com.quillmoss.game";
        AddIds::AdLoadMilliseconds = 100;
        AddIds::AdCloseSeconds = 1;
    }
    void TearDown() override
    {
        AddIds::AppLovinSdkKey = saved[0];
        AddIds::AppLovinInterstitialId = saved[1];
        AddIds::AppLovinRVId = saved[2];
        AddIds::AppLovinBannerId = saved[3];
        AddIds::AnalyticsServer = saved[4];
        AddIds::Package = saved[5];
        AddIds::AdLoadMilliseconds = savedLoad;
        AddIds::AdCloseSeconds = savedClose;
    }

    // The in-house registry and its placements, the mediation manager and the facade, started;
    // with `analytics` the logger too. Both mediation ads are loaded afterwards unless `fill` is false.
    void Build(bool analytics = true, bool fill = true)
    {
        if (!fill)
            AddIds::AdFillPercent = 0;
        auto& ads = world.engine.CreateGameObject("Ads");
        if (analytics)
            ads.AddComponent<GoogleAnalytics>();
        manager = &ads.AddComponent<AppLovinAdsManager>();
        calling = &ads.AddComponent<AddsCalling>();
        auto& placements = world.engine.CreateGameObject("InHouse");
        registry = &placements.AddComponent<IH_AdsManager>();
        for (int i = 0; i < 5; ++i) {
            const char* slot = kSlots[i];
            std::ofstream(Utils::GetImagePath(world.engine.dataFolder, kKinds[i], "com.example.other"), std::ios::binary)
                .write(reinterpret_cast<const char*>(kPicture), sizeof kPicture);
            auto& object = world.engine.CreateGameObject(slot);
            auto& window = world.engine.CreateGameObject(std::string(slot) + "Window");
            auto& placement = object.AddComponent<CrossPromoController>();
            placement.inHouse = kKinds[i];
            placement.PromoWindow = engine::Ref<engine::GameObject>(&window);
            Slot(slot) = engine::Ref<CrossPromoController>(&placement);
        }
        world.Frames(1);  // starts: the placements hide their windows, the network initialises
        for (const char* slot : kSlots)
            Slot(slot)->Apps = {AppItem{"Other game", "http://127.0.0.1:9/icon.png", "com.example.other"}};
        world.Frames(12);  // 0.2 s: both units answer
        AddIds::AdFillPercent = 100;
        network.settings.fillRate = 1.0f;
        hits.clear();
    }
    engine::Ref<CrossPromoController>& Slot(const std::string& name)
    {
        if (name == "Big")
            return registry->Big;
        if (name == "Native")
            return registry->Native;
        if (name == "TopBanner")
            return registry->TopBanner;
        if (name == "SmartBanner")
            return registry->SmartBanner;
        return registry->InHouseAd;
    }
    bool Showing(const std::string& slot) { return Slot(slot)->PromoWindow->activeSelf(); }
    void HideAll()
    {
        for (const char* slot : kSlots)
            Slot(slot)->HideInhouseAd();
    }
    // The screen names the analytics logger was asked to send, in order.
    std::vector<std::string> Screens() const
    {
        std::vector<std::string> names;
        for (const std::string& url : hits) {
            const auto at = url.find("&cd=");
            if (at != std::string::npos)
                names.push_back(url.substr(at + 4, url.find('&', at + 4) - at - 4));
        }
        return names;
    }
    int Prefs(const char* key) { return world.engine.preferences().GetInt(key); }
    void SetPrefs(const char* key, int value) { world.engine.preferences().SetInt(key, value); }
    // Closes the full-screen ad on display once its close control is there.
    void CloseAd()
    {
        world.Frames(65);
        network.CloseFullScreen();
        world.Frames(1);
    }
};
