#include "core/AddIds.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"

namespace {

// Copies `key` of `settings` into `value` when it is there and of the right kind.
template <class T>
bool Take(const nlohmann::json& settings, const char* key, T& value, std::string& error)
{
    const auto found = settings.find(key);
    if (found == settings.end())
        return true;
    const bool right = std::is_same_v<T, int> ? found->is_number_integer() : found->is_string();
    if (!right) {
        error = std::string("\"") + key + "\" should be " + (std::is_same_v<T, int> ? "a whole number" : "a text");
        return false;
    }
    value = found->get<T>();
    return true;
}

// Copies the list of texts `key` of `settings` into `value` when it is there and of the right kind.
bool TakeTexts(const nlohmann::json& settings, const char* key, std::vector<std::string>& value, std::string& error)
{
    const auto found = settings.find(key);
    if (found == settings.end())
        return true;
    const bool right = found->is_array() && std::all_of(found->begin(), found->end(), [](const nlohmann::json& item) {
                           return item.is_string();
                       });
    if (!right) {
        error = std::string("\"") + key + "\" should be a list of texts";
        return false;
    }
    value = found->get<std::vector<std::string>>();
    return true;
}

}  // namespace

void AddIds::Load(const std::string& path, engine::Debug& debug)
{
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
        return;
    std::ifstream file(path);
    const nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
    if (!settings.is_object()) {
        debug.LogError("Settings " + path + ": not a JSON object; the defaults stay");
        return;
    }
    // Checked as a whole first, so a half-right file changes nothing.
    std::string propertyId = propertyID, package = Package, appName = AppName, version = Version,
                server = AnalyticsServer, store = StoreServer, alternateStore = AlternateStoreServer;
    int bundle = Bundle;
    std::vector<std::string> notifications = Notifications;
    std::string error;
    if (!Take(settings, "propertyID", propertyId, error) || !Take(settings, "Package", package, error) ||
        !Take(settings, "AppName", appName, error) || !Take(settings, "Version", version, error) ||
        !Take(settings, "Bundle", bundle, error) || !Take(settings, "AnalyticsServer", server, error) ||
        !Take(settings, "StoreServer", store, error) || !Take(settings, "AlternateStoreServer", alternateStore, error) ||
        !TakeTexts(settings, "Notifications", notifications, error)) {
        debug.LogError("Settings " + path + ": " + error + "; the defaults stay");
        return;
    }
    propertyID = propertyId;
    Package = package;
    AppName = appName;
    Version = version;
    Bundle = bundle;
    AnalyticsServer = server;
    StoreServer = store;
    AlternateStoreServer = alternateStore;
    Notifications = std::move(notifications);
}
