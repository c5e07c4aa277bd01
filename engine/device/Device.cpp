/*
 * Turns the machine id, read once at construction, into a per-package client id, and decides where
 * the answer about reachability comes from. The default constructor consults the system's files
 * and the environment; the one that takes an id does neither, which keeps its results repeatable.
 * TakeInstalledApps replaces the list that IsAppInstalled searches, so a lookup made earlier sees
 * the previous list.
 */
#include "engine/device/Device.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/device/FixedNetworkState.h"
#include "engine/device/SystemNetworkState.h"
#include "engine/log/Debug.h"

namespace engine {

std::string Device::ClientId(std::string_view package) const
{
    return HashClientId(machineId_, package);
}

bool Device::IsAppInstalled(std::string_view package) const
{
    return std::find(installedApps.begin(), installedApps.end(), package) != installedApps.end();
}

void Device::TakeInstalledApps(const nlohmann::json& settings, const std::string& path, Debug& debug)
{
    if (!settings.is_object())
        return;  // the settings record reports a file that is not a JSON object
    const auto found = settings.find("InstalledApps");
    if (found == settings.end())
        return;
    std::vector<std::string> apps;
    // The whole list is checked before anything is taken: ["a", 5] is refused outright and
    // installedApps keeps its content. An empty array passes and clears it.
    const bool list = found->is_array() && std::all_of(found->begin(), found->end(), [](const nlohmann::json& app) {
                          return app.is_string();
                      });
    if (!list) {
        debug.LogError("Settings " + path + ": \"InstalledApps\" should be a list of texts; it is ignored");
        return;
    }
    for (const auto& app : *found)
        apps.push_back(app.get<std::string>());
    installedApps = std::move(apps);
}

Device::Device()
    : machineId_(ReadMachineId({"/etc/machine-id", "/var/lib/dbus/machine-id"})), network_(NetworkFromEnvironment())
{
}

std::unique_ptr<NetworkState> Device::NetworkFromEnvironment()
{
    const char* given = std::getenv(kNetworkVariable);
    const std::string_view value = given ? given : "";
    // The match is exact, so an unset variable, an empty one or "Online" falls through to the
    // system's state.
    if (value == "online" || value == "offline")
        return std::make_unique<FixedNetworkState>(value == "online");
    return std::make_unique<SystemNetworkState>();
}

Device::Device(std::string machineId)
    : machineId_(std::move(machineId)), network_(std::make_unique<FixedNetworkState>(true))
{
}

std::string Device::HashClientId(std::string_view machineId, std::string_view package)
{
    // The package name goes in first and a separator keeps ("ab", "c") apart from ("a", "bc").
    const std::string input = std::string(package) + '\n' + std::string(machineId);
    unsigned char digest[EVP_MAX_MD_SIZE] = {};
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(36);
    // The first 16 of the 32 digest bytes give 32 hex digits, and four dashes make 36 characters.
    // A byte 0x3f becomes '3', then 'f'.
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            id += '-';
        id += kHex[digest[i] >> 4];
        id += kHex[digest[i] & 0xf];
    }
    return id;
}

std::string Device::ReadMachineId(std::initializer_list<const char*> paths)
{
    for (const char* path : paths) {
        std::ifstream file(path);
        std::string line;
        if (!file || !std::getline(file, line))
            continue;
        std::string id;
        // A first line of nothing but blanks leaves id empty, and the next path is tried. The cast
        // matters because isspace is undefined for negative char values.
        for (const char c : line) {
            if (!std::isspace(static_cast<unsigned char>(c)))
                id += c;
        }
        if (!id.empty())
            return id;
    }
    return {};
}

}  // namespace engine
