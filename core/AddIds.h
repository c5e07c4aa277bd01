#pragma once
// The game's static settings record: the names and ids the service layers (analytics, ads,
// notifications) read, present before any component starts. The values below are the defaults;
// a "settings.json" in the data folder replaces any of them (Load), so a player or a demo decides
// where hits go. With no analytics server configured nothing leaves the machine.

#include <string>

namespace engine {
class Debug;
}

struct AddIds {
    // The analytics property the hits go to ("UA-", 9 digits, "-", 2 digits).
    inline static std::string propertyID = "UA-000000000-00";
    inline static std::string Package = "com.quillmoss.game";  // the app's package identifier
    inline static std::string AppName = "Quillmoss";           // the game's display name
    inline static std::string Version = "1.0";                 // the version text
    inline static int Bundle = 2;                               // the integer build number
    // Scheme, host and port of the analytics collection server (hits go to its /collect), e.g.
    // "http://127.0.0.1:8765"; empty: no hit is sent.
    inline static std::string AnalyticsServer;

    // Reads the JSON object in `path` (keys named as the fields above; others are ignored). A missing
    // file changes nothing; a bad one changes nothing and leaves one error line naming it.
    static void Load(const std::string& path, engine::Debug& debug);
};
