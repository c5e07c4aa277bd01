/*
 * Fills the static settings from a JSON file, all or nothing. Load passes the object from
 * ReadSettings to Apply, which copies the named values into locals through Take and TakeTexts,
 * checks them, and writes the static fields at the very end. A failed check logs one error and
 * returns before that point, so the fields keep what they held.
 */
#include "core/AddIds.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/log/Debug.h"
#include "engine/storage/AtomicFile.h"

namespace {

// Copies `key` of `settings` into `value` when it is there and of the right kind.
template <class T>
bool Take(const nlohmann::json& settings, const char* key, T& value, std::string& error)
{
    const auto found = settings.find(key);
    // A missing key is a success that leaves value alone, so the caller's starting value survives.
    if (found == settings.end())
        return true;
    // The kind must match exactly: 5.0 and "5" are both refused for a whole number, and so is null
    // for either kind.
    const bool right = std::is_same_v<T, int> ? found->is_number_integer() : found->is_string();
    if (!right) {
        // The message names the key but not the value, so a wrongly typed SDK key does not end up
        // in the log.
        error = std::string("\"") + key + "\" should be " + (std::is_same_v<T, int> ? "a whole number" : "a text");
        return false;
    }
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // each is compared in its own 64-bit type; reading a huge unsigned value as signed could wrap
    // it into range.
    if constexpr (std::is_same_v<T, int>) {
        // get<int> would keep the low 32 bits of a larger number.
        const bool fits = found->is_number_unsigned() ? found->get<std::uint64_t>() <= INT_MAX
                                                      : found->get<std::int64_t>() >= INT_MIN &&
                                                            found->get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            error = std::string("\"") + key + "\" is out of range: " + found->dump() +
                    " (a whole number from -2147483648 to 2147483647)";
            return false;
        }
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
    // One item that is not a text refuses the whole list, while an empty list passes and replaces
    // the old texts with none.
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
    Apply(ReadSettings(path, debug), path, debug);
}

nlohmann::json AddIds::ReadSettings(const std::string& path, engine::Debug& debug)
{
    std::error_code ignored;
    // The error_code overload does not throw; a path whose existence cannot be determined is
    // treated like a missing file and logs nothing.
    if (!std::filesystem::exists(path, ignored))
        return nlohmann::json::object();
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::AtomicFile::ReadAll(path, bytes, error, kMaxSettingsBytes)) {
        debug.LogError("Settings " + path + ": " + error + "; the defaults stay");
        return nlohmann::json::object();
    }
    // The last argument turns parse exceptions off: broken JSON comes back as a discarded value,
    // which is not an object and so falls into the error branch below, as a valid top-level list
    // or number does.
    nlohmann::json settings = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!settings.is_object()) {
        debug.LogError("Settings " + path + ": not a JSON object; the defaults stay");
        return nlohmann::json::object();
    }
    return settings;
}

// The locals start from the current fields rather than from the built-in defaults, so a second
// call with other keys adds to what the first one set.
void AddIds::Apply(const nlohmann::json& settings, const std::string& path, engine::Debug& debug)
{
    // Checked as a whole first, so a half-right file changes nothing.
    std::string sdkKey = AppLovinSdkKey, bannerId = AppLovinBannerId, interstitialId = AppLovinInterstitialId,
                rvId = AppLovinRVId, nativeId = AppLovinNativeBannerId, testBannerId = AppLovinTestBannerId,
                testInterstitialId = AppLovinTestInterstitialId, testRvId = AppLovinTestRVId;
    int fill = AdFillPercent, loadMs = AdLoadMilliseconds, closeSeconds = AdCloseSeconds,
        autoClose = AdAutoCloseSeconds, debugPanel = AdsDebugPanel;
    std::string adsError;
    // The || chain stops at the first failing key, so adsError describes that one and later
    // mistakes stay unreported until it is corrected.
    if (!Take(settings, "AppLovinSdkKey", sdkKey, adsError) || !Take(settings, "AppLovinBannerId", bannerId, adsError) ||
        !Take(settings, "AppLovinInterstitialId", interstitialId, adsError) ||
        !Take(settings, "AppLovinRVId", rvId, adsError) || !Take(settings, "AppLovinNativeBannerId", nativeId, adsError) ||
        !Take(settings, "AppLovinTestBannerId", testBannerId, adsError) ||
        !Take(settings, "AppLovinTestInterstitialId", testInterstitialId, adsError) ||
        !Take(settings, "AppLovinTestRVId", testRvId, adsError) || !Take(settings, "AdFillPercent", fill, adsError) ||
        !Take(settings, "AdLoadMilliseconds", loadMs, adsError) || !Take(settings, "AdCloseSeconds", closeSeconds, adsError) ||
        !Take(settings, "AdAutoCloseSeconds", autoClose, adsError) || !Take(settings, "AdsDebugPanel", debugPanel, adsError)) {
        debug.LogError("Settings " + path + ": " + adsError + "; the defaults stay");
        return;
    }
    // Take checks kind and 32-bit range; these are the narrower limits. A fill of 0 or 100 and
    // times of 0 pass, while 101 or -1 refuses the whole file, the non-ad settings included.
    if (fill < 0 || fill > 100 || loadMs < 0 || closeSeconds < 0 || autoClose < 0) {
        debug.LogError("Settings " + path + ": the ad network's percent and times should be 0..100 and not negative; "
                       "the defaults stay");
        return;
    }
    std::string propertyId = propertyID, package = Package, appName = AppName, version = Version,
                server = AnalyticsServer, store = StoreServer, alternateStore = AlternateStoreServer,
                promo = CrossPromoServer;
    int bundle = Bundle;
    std::vector<std::string> notifications = Notifications;
    // This second group is read before any ad value is stored, so a wrong "Bundle" also holds back
    // ad settings that were already found good.
    std::string error;
    if (!Take(settings, "propertyID", propertyId, error) || !Take(settings, "Package", package, error) ||
        !Take(settings, "AppName", appName, error) || !Take(settings, "Version", version, error) ||
        !Take(settings, "Bundle", bundle, error) || !Take(settings, "AnalyticsServer", server, error) ||
        !Take(settings, "StoreServer", store, error) || !Take(settings, "AlternateStoreServer", alternateStore, error) ||
        !Take(settings, "CrossPromoServer", promo, error) ||
        !TakeTexts(settings, "Notifications", notifications, error)) {
        debug.LogError("Settings " + path + ": " + error + "; the defaults stay");
        return;
    }
    // Nothing is checked from here on. A new setting needs its local and its Take above and its
    // assignment here; an assignment placed higher up would break the all-or-none rule.
    propertyID = propertyId;
    Package = package;
    AppName = appName;
    Version = version;
    Bundle = bundle;
    AnalyticsServer = server;
    StoreServer = store;
    AlternateStoreServer = alternateStore;
    Notifications = std::move(notifications);
    CrossPromoServer = promo;
    AppLovinSdkKey = sdkKey;
    AppLovinBannerId = bannerId;
    AppLovinInterstitialId = interstitialId;
    AppLovinRVId = rvId;
    AppLovinNativeBannerId = nativeId;
    AppLovinTestBannerId = testBannerId;
    AppLovinTestInterstitialId = testInterstitialId;
    AppLovinTestRVId = testRvId;
    AdFillPercent = fill;
    AdLoadMilliseconds = loadMs;
    AdCloseSeconds = closeSeconds;
    AdAutoCloseSeconds = autoClose;
    AdsDebugPanel = debugPanel;
}
