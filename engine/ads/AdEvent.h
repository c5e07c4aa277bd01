#pragma once
// What the simulated ad network tells its owner: one event per happening of an ad unit, delivered on
// the main thread during the frame (see AdNetwork).

#include <string>

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner, Mrec };

enum class AdEventKind { Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Hidden, RewardReceived };

// Where a banner or MREC view sits on the screen.
enum class AdViewPosition { TopCenter, CenterLeft };

struct AdEvent {
    AdFormat format = AdFormat::Interstitial;
    AdEventKind kind = AdEventKind::Loaded;
    std::string adUnitId;
    std::string error;  // load and display failures: what went wrong
    int rewardAmount = 0;  // RewardReceived only
};

// The format as log lines name it: "interstitial", "rewarded", "banner", "MREC".
const char* AdFormatName(AdFormat format);

}  // namespace engine
