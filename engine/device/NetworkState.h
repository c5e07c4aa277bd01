#pragma once
// Whether the device has a way to the internet, as its own network state says (never guessed from
// how a web request went). Read on the main thread, as often as every frame: an answer is a load
// of what the last check found, never a check of its own. Implementations: SystemNetworkState
// (the desktop's routes and NetworkManager, re-checked on its own thread) and FixedNetworkState.

namespace engine {

class NetworkState {
public:
    virtual ~NetworkState() = default;

    // False when the device's network state says the internet cannot be reached.
    virtual bool Reachable() const = 0;
};

}  // namespace engine
