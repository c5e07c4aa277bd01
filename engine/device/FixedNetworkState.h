#pragma once
// A network state set by hand: tests, and devices whose network state nobody reads (a Device made
// with a fixed machine id, or while QUILLMOSS_NETWORK says online or offline).

#include <atomic>

#include "engine/device/NetworkState.h"

namespace engine {

class FixedNetworkState : public NetworkState {
public:
    std::atomic<bool> reachable;

    bool Reachable() const override { return reachable; }

    explicit FixedNetworkState(bool reachable = true) : reachable(reachable) {}
};

}  // namespace engine
