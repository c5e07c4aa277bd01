#pragma once
// How the simulated ad network behaves. The game fills these from its settings before it
// initialises the network.

namespace engine {

struct AdNetworkSettings {
    float fillRate = 1.0f;               // share of loads that get an ad, 0..1
    double loadSeconds = 0.5;            // real time from a load request to its answer
    double closeAfterSeconds = 5.0;      // real time before a full-screen ad offers its close control
    // Real time after which the simulated viewer closes a full-screen ad by itself (for runs with
    // nobody at the window); 0: only the close control closes it.
    double autoCloseSeconds = 0.0;
};

}  // namespace engine
