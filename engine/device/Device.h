#pragma once
// What the game may know about the device it runs on: an app-specific client id, the screen size
// and whether the internet is reachable. An EngineSystem, so every Engine has one once GameSetup
// adds it.
//
// The client id is a SHA-256 of the machine id (/etc/machine-id, or D-Bus's copy) and the game's
// package name, shown as a UUID-like text: the same on every run of this game on this machine,
// unrelated between games, and the machine id itself never leaves this class. Tests hand in a
// fixed machine id.
//
// Installed apps: the packages of other apps on this device, for the cross-promotion's "already
// installed" check. On the desktop they are the "InstalledApps" list of settings.json (texts);
// tests set the list directly.
//
// Reachability comes from the device's network state (NetworkState): on the desktop its routes
// and NetworkManager, checked when the Device is made and again on a clock of its own thread,
// never from how a web request went; tests get a fixed answer they can change.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/device/NetworkState.h"

namespace engine {

class Debug;

class Device : public EngineSystem {
public:
    // The screen (or window) size in pixels; the front-end sets it, headless runs keep the default.
    int screenWidth = 1920;
    int screenHeight = 1080;
    // Package names of the apps installed on this device.
    std::vector<std::string> installedApps;

    // The client id of the game `package` on this machine, 36 characters (8-4-4-4-12 hex digits).
    std::string ClientId(std::string_view package) const;
    // False while the device's network state says the internet cannot be reached. Reads what the
    // last check found; cheap enough for every frame.
    bool InternetReachable() const { return network_->Reachable(); }
    NetworkState& network() { return *network_; }
    void SetNetworkState(std::unique_ptr<NetworkState> network) { network_ = std::move(network); }
    // Whether an app with exactly this package name is installed (and could be launched).
    bool IsAppInstalled(std::string_view package) const;
    // Takes installedApps from the "InstalledApps" array of `settings`, the settings file's object
    // (read once at start for all its readers); `path` names the file in messages. A missing key, or
    // settings that are not an object, change nothing; a bad list changes nothing and logs one error line.
    void TakeInstalledApps(const nlohmann::json& settings, const std::string& path, Debug& debug);

    // QUILLMOSS_NETWORK=online or offline fixes the network state for the run instead of reading
    // the system's (a test machine's network says nothing about the game's).
    static constexpr const char* kNetworkVariable = "QUILLMOSS_NETWORK";

    // Reads the machine id from the system's files (an empty id when neither can be read) and
    // watches the system's network state, unless kNetworkVariable fixes it.
    Device();
    // A fixed machine id and a FixedNetworkState that says reachable (tests).
    explicit Device(std::string machineId);

    // The client id for `machineId` and `package`: the hash, never the id itself.
    static std::string HashClientId(std::string_view machineId, std::string_view package);
    // The first line of the first readable file of `paths`, without blanks; empty when none.
    static std::string ReadMachineId(std::initializer_list<const char*> paths);

private:
    static std::unique_ptr<NetworkState> NetworkFromEnvironment();

    std::string machineId_;
    std::unique_ptr<NetworkState> network_;
};

}  // namespace engine
