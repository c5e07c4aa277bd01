#pragma once
// The game's static settings record: the names and ids the service layers (analytics, ads,
// notifications) read, present before any component starts. The values below are the defaults;
// a "settings.json" in the data folder replaces any of them (Load), so a player or a demo decides
// where hits go. With no analytics server configured nothing leaves the machine.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/GameVersion.h"

namespace engine {
class Debug;
}

struct AddIds {
    // The analytics property the hits go to ("UA-", 9 digits, "-", 2 digits).
    inline static std::string propertyID = "UA-000000000-00";
    inline static std::string Package = "com.quillmoss.game";  // the app's package identifier
    inline static std::string AppName = "Quillmoss";           // the game's display name
    inline static std::string Version = kGameVersion;  // the version text: the game's release
    // The integer build number, which the analytics hits carry as their app version (av): the
    // game's own unless the settings name another (a store build may report its own).
    inline static int Bundle = kGameBuild;
    // Scheme, host and port of the analytics collection server (hits go to its /collect), e.g.
    // "http://127.0.0.1:8765"; empty: no hit is sent.
    inline static std::string AnalyticsServer;
    // Scheme and host of the app store's web pages (the game's page is
    // "<StoreServer>/store/apps/details?id=<Package>") and of the alternate store's app links
    // ("<AlternateStoreServer>/gp/mas/dl/android?p=<Package>", for builds with "AmazonAds" 1).
    inline static std::string StoreServer = "https://store.quillmoss.example";
    inline static std::string AlternateStoreServer = "https://appstore.quillmoss.example";
    // The texts of the reminder shown a while after the player leaves; one is picked at random.
    inline static std::vector<std::string> Notifications = {
        "The valley is quiet. Your eagle is waiting for its next hunt.",
        "A fresh wind over the ridge: perfect weather for flying.",
        "The nest will not build itself. Come back and finish the job!",
    };
    // Scheme, host and port that cross-promotion descriptor paths ("/promo/descriptor.json") are
    // fetched from; empty: those placements fetch nothing and stay empty.
    inline static std::string CrossPromoServer;

    // Reads the JSON object in `path` (keys named as the fields above, "Notifications" a list of
    // texts; others are ignored). A missing
    // file changes nothing; a bad one changes nothing and leaves one error line naming it.
    static void Load(const std::string& path, engine::Debug& debug);
    // The settings file's object, read and parsed once for every reader of it: an empty object when
    // the file is missing, and also (with one error line) when it is not a regular file, is larger
    // than kMaxSettingsBytes or is not a JSON object.
    static nlohmann::json ReadSettings(const std::string& path, engine::Debug& debug);
    // Takes the values `settings` names, all or none: a value of the wrong kind, or a whole number
    // beyond 32 bits (4294967346 would otherwise pass as 50), changes nothing and leaves one error line.
    static void Apply(const nlohmann::json& settings, const std::string& path, engine::Debug& debug);
    // Settings are a few hundred bytes; a larger file is refused before it is parsed.
    static constexpr std::size_t kMaxSettingsBytes = 1u << 20;

    // The mediation network. The SDK key (86 letters, digits, "-" or "_") is configuration only: it
    // is handed to the ad network and never logged or written. Empty: no mediation ad loads.
    inline static std::string AppLovinSdkKey;
    inline static std::string AppLovinBannerId;                          // empty: no banner unit
    inline static std::string AppLovinInterstitialId = "4f7c2a9e1b3d8c60";  // 16 lower-case hex digits
    inline static std::string AppLovinRVId = "9d2e6b1a7c4f3e85";            // 16 lower-case hex digits
    inline static std::string AppLovinNativeBannerId;                    // empty: no MREC unit
    // The network's test units, which the ads debug panel switches to (the banner one for the MREC too).
    inline static std::string AppLovinTestBannerId = "b0a1c2d3e4f50617";
    inline static std::string AppLovinTestInterstitialId = "1e2d3c4b5a697887";
    inline static std::string AppLovinTestRVId = "5c6d7e8f90a1b2c3";
    // How the local ad network behaves: share of loads that fill (percent), time to answer a load
    // (ms), seconds before a full-screen ad offers its close control, and seconds after which a
    // full-screen ad closes by itself (0: only its close control closes it).
    inline static int AdFillPercent = 100;
    inline static int AdLoadMilliseconds = 500;
    inline static int AdCloseSeconds = 5;
    inline static int AdAutoCloseSeconds = 0;
    // 1 shows the ads debug panel; players never set it.
    inline static int AdsDebugPanel = 0;
};
