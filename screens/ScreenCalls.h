#pragma once
// The screens' calls out of the game: the ads facade, the analytics logger, the system's link
// opener and the click sound. Each is wrapped at the call the way the screens need it: a facade
// that is missing or fails leaves one fixed line in the debug log and the screen carries on.

#include <string>

namespace engine {
class Component;
class Engine;
}  // namespace engine

class ScreenCalls {
public:
    // An interstitial request; "Ads Error" when the facade is missing or fails.
    static void ShowAds(engine::Engine& engine);
    // A rewarded-ad request; "Ads Error" when the facade is missing or fails.
    static void ShowRewardedAds(engine::Engine& engine);
    // The facade's rating call; "Ads Error" when it is missing or fails.
    static void ShowRating(engine::Engine& engine);
    // The facade's more-games call; "Ads Error" when it is missing or fails.
    static void MoreGames(engine::Engine& engine);
    // Logs `screen` to the analytics logger, then writes it to the debug log; `failLine` instead
    // when the logger is missing or fails.
    static void LogScreen(engine::Engine& engine, const std::string& screen, const char* failLine);
    // Opens `url` in the system's browser or store (http and https only).
    static void OpenLink(engine::Engine& engine, const std::string& url);
    // Plays `clip` once on the audio source of `owner`'s object; nothing when either is missing.
    static void PlayClick(engine::Component& owner, const std::string& clip);
};
