/*
 * Fills a list of promotable apps from a downloaded or cached descriptor and shows them one at a
 * time. Start picks the source; both sources fill Apps and, if configured, make the first ShowAd
 * call. ShowAd picks an app and takes its picture from memory, from the cache file, or from a
 * decode thread whose result returns through TakeDecoded. These paths meet in Present, which
 * starts the wait that leads to the next ShowAd. The decode thread works on a copied path and
 * touches no members; its result comes back through decoding_.
 */
#include "ads/CrossPromoController.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "ads/StoreLink.h"
#include "ads/Utils.h"
#include "core/AddIds.h"
#include "core/IAdsCalling.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/log/LogEscape.h"
#include "engine/net/SharedDownloads.h"
#include "engine/net/WebRequests.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/GoogleAnalytics_Android.h"

// The pick is uniform over Apps and does not exclude the app on show, so the same one can come up
// twice running. When the picture needs the decode thread, this returns without calling Present,
// and the rotation resumes once TakeDecoded presents the result.
void CrossPromoController::ShowAd()
{
    if (Apps.empty())
        return;
    TakeDecoded();  // one that finished while nothing watched (the object was switched off)
    const AppItem app = Apps[static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(Apps.size())))];
    if (auto kept = Kept(app.Id)) {
        Present(app, std::move(kept));
        return;
    }
    if (DecodesOffTheFrame(app.Id)) {
        // Shown once decoded: this app, or the one whose decode already runs.
        showWaiting_ = true;
        // One decode runs at a time. If another app's decode is under way, the app picked here is
        // dropped and the running one is shown instead.
        if (!decoding_.valid())
            DecodeOffTheFrame(app.Id);
        return;
    }
    // The picture comes from the cache; one that is gone or damaged keeps the placement hidden.
    auto sprite = Utils::GetPromoSprite(engine().dataFolder, inHouse, app.Id, engine().debug);
    if (!sprite) {
        NothingToShow(app.Id);
        return;
    }
    Keep(app.Id, sprite);
    Present(app, std::move(sprite));
}

void CrossPromoController::HideInhouseAd()
{
    // Withdraws a show that still waits for its decode; otherwise the finished picture would
    // reopen the window after it was hidden. The decode itself carries on and its picture is kept.
    showWaiting_ = false;
    if (RefreshRoutine) {
        StopRoutine(RefreshRoutine);
        RefreshRoutine = {};
    }
    if (PromoWindow)
        PromoWindow->SetActive(false);
}

void CrossPromoController::ShowBanner()
{
    if (!Kest::IAdsCalling::Guarded([](Kest::IAdsCalling& ads) { ads.ShowBanner(); }))
        engine().debug.Log("Ads Error");
}

void CrossPromoController::GoogleAnalytics(const std::string& str)
{
    // Only the debug line is escaped, since titles and ids come from the descriptor text; the
    // logger receives the string as it is.
    if (LogOn)
        engine().debug.Log(engine::EscapeForLog(str));
    try {
        GoogleAnalytics_Android* logger = GoogleAnalytics_Android::Instance();
        if (!logger) {
            engine().debug.Log("No Instance");
            return;
        }
        logger->LogScreen(str);
    } catch (...) {
        engine().debug.Log("No Instance");
    }
}

std::function<void()> CrossPromoController::getBtnAction(const std::string& id)
{
    // The action holds its own copy of the id and a Ref instead of a bare pointer, so a press
    // after the placement is destroyed does nothing.
    return [self = engine::Ref<CrossPromoController>(this), id] {
        if (self)
            self->Click(id);
    };
}

engine::Routine CrossPromoController::DownloadJsonDescriptor()
{
    const std::string url = DescriptorAddress();
    if (url.empty()) {
        LogError("CrossPromo: WWW error: no descriptor address (DescriptorUrl \"" + DescriptorUrl +
                 "\", no CrossPromoServer in settings)");
        co_return;
    }
    auto* downloads = engine().GetSystem<engine::SharedDownloads>();
    if (!downloads) {
        LogError("CrossPromo: WWW error: this engine makes no web requests");
        co_return;
    }
    engine::WebRequestOptions options;
    options.maxBodyBytes = CrossPromoDescriptor::kMaxTextBytes;
    // Every placement of the run asks for the same descriptor: one download, shared.
    const auto request = downloads->Get(url, options);
    co_await engine::WaitForRequest(request);
    if (!request->succeeded()) {
        LogError("CrossPromo: WWW error: " + request->error());
        co_return;
    }
    Log("CrossPromo: Descriptor downloaded");
    parsedjson = request->text();
    co_await HandleResponse(parsedjson);
}

// The text is taken by value so that it lives in the routine's own frame across the waits below.
// Downloads run one after another, and an app joins Apps only when its id can name a file, its
// picture was stored and it is not installed. The first show comes after the whole list has been
// tried.
engine::Routine CrossPromoController::HandleResponse(std::string responseJson)
{
    std::string error;
    auto parsed = CrossPromoDescriptor::Parse(responseJson, error);
    if (!parsed) {
        LogError("CrossPromo: descriptor refused: " + error);
        if (auto* downloads = engine().GetSystem<engine::SharedDownloads>())
            downloads->Forget(DescriptorAddress());  // the next placement asks the server again
        co_return;
    }
    descriptor = std::move(*parsed);
    if (descriptor.truncated)
        LogError("CrossPromo: descriptor lists " + std::to_string(descriptor.AppsCount) + " apps; the first " +
                 std::to_string(CrossPromoDescriptor::kMaxItems) + " are used");
    if (inHouse == InHouse::Icon)
        WriteDescriptorCache(responseJson);
    if (descriptor.AppsCount <= 0)
        co_return;
    for (std::size_t i = 0; i < descriptor.Items.size(); ++i) {
        // Copied, not referenced, so the entry stays valid across the wait for its picture even if
        // descriptor is replaced meanwhile.
        const AppItem item = descriptor.Items[i];
        if (!Utils::IsFileNamePart(item.Id)) {
            LogError("CrossPromo: app id \"" + engine::EscapeForLog(item.Id) + "\" cannot name a cache file; the app is skipped");
            continue;
        }
        bool succeeded = false;
        co_await downloadImage(static_cast<int>(i), succeeded);
        if (succeeded && !isAppInstalled(item.Id))
            Apps.push_back(item);
        if (!succeeded)
            LogError("CrossPromo: Failded to load image");
    }
    if (ShowAdOnStart)
        ShowAd();
}

// Falls back to the download only when there is no cached file; one that is too large, unreadable
// or refused by the parser leaves the placement empty. No pictures are fetched on the cached path,
// so an app whose picture is missing is noticed only when ShowAd picks it.
engine::Routine CrossPromoController::HandleResponseFromOldFile()
{
    const std::string path = Utils::GetSettingsFilePath(engine().dataFolder, inHouse);
    if (!Utils::ConfigFileExists(engine().dataFolder, inHouse)) {
        co_await DownloadJsonDescriptor();
        co_return;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::error_code size;
    // When file_size fails it returns the largest possible value, which would pass for an
    // oversized file; testing the error code as well leaves that case to ReadAll, which reports
    // the real error.
    if (std::filesystem::file_size(path, size) > CrossPromoDescriptor::kMaxTextBytes && !size) {
        LogError("CrossPromo: cached descriptor " + path + " refused: larger than " +
                 std::to_string(CrossPromoDescriptor::kMaxTextBytes >> 10) + " KiB");
        co_return;
    }
    if (!engine::AtomicFile::ReadAll(path, bytes, error)) {
        LogError("CrossPromo: cached descriptor " + error);
        co_return;
    }
    auto parsed = CrossPromoDescriptor::Parse(std::string(bytes.begin(), bytes.end()), error);
    if (!parsed) {
        LogError("CrossPromo: cached descriptor " + path + " refused: " + error);
        co_return;
    }
    descriptor = std::move(*parsed);
    for (const AppItem& item : descriptor.Items) {
        if (Utils::IsFileNamePart(item.Id) && !isAppInstalled(item.Id))
            Apps.push_back(item);
    }
    if (descriptor.AppsCount > 0 && ShowAdOnStart)
        ShowAd();
}

// The result goes out through a reference into the awaiting routine's frame, which stays alive
// because that routine is suspended until this one ends. It starts as false, so each early return
// counts as a failure.
engine::Routine CrossPromoController::downloadImage(int index, bool& succeeded)
{
    succeeded = false;
    const AppItem item = descriptor.Items[static_cast<std::size_t>(index)];
    auto* web = engine().GetSystem<engine::WebRequests>();
    if (!web) {
        LogError("CrossPromo: WWW error: this engine makes no web requests");
        co_return;
    }
    engine::WebRequestOptions options;
    options.maxBodyBytes = kMaxPictureBytes;
    const auto request = web->Get(item.IconUrl, options);
    co_await engine::WaitForRequest(request);
    if (!request->succeeded()) {
        LogError("CrossPromo: WWW error: " + request->error());
        co_return;
    }
    std::string error;
    if (!Utils::WriteCacheFile(Utils::GetImagePath(engine().dataFolder, inHouse, item.Id), request->bytes(), error)) {
        LogError("CrossPromo: " + error);
        co_return;
    }
    succeeded = true;
}

// Waits once and shows once. The rotation is a chain of these routines, each started by Present,
// so a changed RefreshTime takes effect from the next one.
engine::Routine CrossPromoController::RefreshAd()
{
    co_await engine::WaitForSecondsRealtime{RefreshTime};
    ShowAd();
}

// Drops the parser's error text: a refused descriptor comes back as a default-constructed one.
CrossPromoDescriptor CrossPromoController::ParseResponse(const std::string& json)
{
    std::string error;
    auto parsed = CrossPromoDescriptor::Parse(json, error);
    return parsed ? std::move(*parsed) : CrossPromoDescriptor{};
}

// Without a device the answer is no, so the app stays in the list and is promoted.
bool CrossPromoController::isAppInstalled(const std::string& bundleID)
{
    Log(" ********LaunchOtherApp " + bundleID);
    const auto* device = engine().GetSystem<engine::Device>();
    if (!device) {
        Log("exception: this engine has no device");
        return false;
    }
    return device->IsAppInstalled(bundleID);
}

void CrossPromoController::Start()
{
    if (PromoWindow)
        PromoWindow->SetActive(false);
    StartRoutine(UseOldFile ? HandleResponseFromOldFile() : DownloadJsonDescriptor());
}

void CrossPromoController::OnDisable()
{
    awaitingDecode_ = false;  // the object's routines end with it; the next show takes the result
}

// --- helpers ---

std::string CrossPromoController::DescriptorAddress() const
{
    // A single leading slash marks a path on the configured server: "/promo/descriptor.json" is
    // appended to CrossPromoServer as it stands, with no separator added. An address starting with
    // two slashes is not such a path and is returned unchanged, like a full one.
    if (DescriptorUrl.rfind('/', 0) == 0 && DescriptorUrl.rfind("//", 0) != 0)
        return AddIds::CrossPromoServer.empty() ? std::string() : AddIds::CrossPromoServer + DescriptorUrl;
    return DescriptorUrl;
}

void CrossPromoController::Log(const std::string& line) const
{
    if (LogOn)
        engine().debug.Log(line);
}

// Silent unless LogOn is set, so a placement that stays empty may leave no line explaining why.
// Decode errors in TakeDecoded bypass this switch.
void CrossPromoController::LogError(const std::string& line) const
{
    if (LogOn)
        engine().debug.LogError(line);
}

void CrossPromoController::WriteDescriptorCache(const std::string& json)
{
    // The new text replaces the old file whole: a failed write leaves the old one.
    const std::string path = Utils::GetSettingsFilePath(engine().dataFolder, inHouse);
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
    if (!Utils::WriteCacheFile(path, std::span<const std::uint8_t>(bytes, json.size()), error))
        LogError("CrossPromo: " + error);
}

void CrossPromoController::Click(const std::string& id)
{
    engine().OpenLink(StoreLink::ForApp(id));
    ShowAd();
    GoogleAnalytics(GAString);
    GoogleAnalytics(id);
}

void CrossPromoController::Present(const AppItem& app, std::shared_ptr<const engine::Sprite> sprite)
{
    // This show also settles a waiting one: if a decode is still running, its picture will be kept
    // but will not replace the app put up here.
    showWaiting_ = false;
    SetClickAction(PlayBtn.get(), playListener_, getBtnAction(app.Id));
    SetClickAction(OkBtn.get(), okListener_, getBtnAction(app.Id));
    if (inHouse == InHouse::AppOpen && AppName)
        AppName->SetText(AddIds::AppName);
    if (PromoImage)
        PromoImage->picture = std::move(sprite);
    if (PromoWindow)
        PromoWindow->SetActive(true);
    // Ends the previous countdown so that two never run side by side. In a rotation that is the
    // routine which called ShowAd, and ShowAd is its last step.
    if (RefreshRoutine)
        StopRoutine(RefreshRoutine);
    RefreshRoutine = StartRoutine(RefreshAd());
    GoogleAnalytics(app.AppTitle);
}

std::shared_ptr<const engine::Sprite> CrossPromoController::Kept(const std::string& id) const
{
    for (const auto& [keptId, sprite] : pictures_) {
        if (keptId == id)
            return sprite;
    }
    return nullptr;
}

// Does not look for duplicates; both callers get here after Kept found nothing for the id. With
// pictures of 1 MiB each, eight fit exactly, and a ninth raises the total to 9 MiB and drops the
// oldest.
void CrossPromoController::Keep(const std::string& id, std::shared_ptr<const engine::Sprite> sprite)
{
    pictures_.emplace_back(id, std::move(sprite));
    auto bytes = [](const auto& kept) { return kept.second->texture->pixels().size(); };
    std::size_t total = 0;
    for (const auto& kept : pictures_)
        total += bytes(kept);
    // The newest picture stays even when it exceeds the limit by itself. Dropping an entry gives
    // up only this list's share of the sprite, so other holders keep theirs.
    while (pictures_.size() > 1 && total > kKeptPictureBytes) {
        total -= bytes(pictures_.front());
        pictures_.erase(pictures_.begin());
    }
}

bool CrossPromoController::DecodesOffTheFrame(const std::string& id) const
{
    int width = 0;
    int height = 0;
    if (!engine::RgbaPicture::ReadSize(Utils::GetImagePath(engine().dataFolder, inHouse, id), width, height))
        return false;  // no picture there: the frame's own read says so
    // The factors are widened before multiplying, so large dimensions do not overflow int. A 512 x
    // 512 picture gives 1,048,576 bytes, exactly the limit, and is decoded in the frame; 513 x 512
    // gives 1,050,624 and goes to the thread.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u > kFrameDecodeBytes;
}

void CrossPromoController::DecodeOffTheFrame(const std::string& id)
{
    decodingId_ = id;
    // The explicit async policy matters: a deferred task would never report ready to the
    // zero-length waits used here, and AwaitDecode would wait forever. The path is worked out
    // before the thread starts, so the thread does not need this object.
    decoding_ = std::async(std::launch::async, [path = Utils::GetImagePath(engine().dataFolder, inHouse, id)] {
        Decoded decoded;
        decoded.sprite = Utils::SpriteFromTex2d(Utils::ReadPNG(path, decoded.error));
        return decoded;
    });
    // A waiter may still be suspended from an earlier decode whose result ShowAd already took. It
    // polls decoding_ itself, so it serves the new decode too and a second one is not needed.
    if (!awaitingDecode_) {
        awaitingDecode_ = true;
        StartRoutine(AwaitDecode());
    }
}

engine::Routine CrossPromoController::AwaitDecode()
{
    co_await engine::WaitUntil{[this] {
        // valid() comes first because waiting on an empty future is undefined; an empty one means
        // ShowAd has already taken the result. The zero timeout polls without holding up the
        // frame.
        return !decoding_.valid() || decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }};
    awaitingDecode_ = false;
    TakeDecoded();
}

void CrossPromoController::TakeDecoded()
{
    if (!decoding_.valid() || decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // get() empties the future, which is what lets ShowAd start another decode.
    Decoded decoded = decoding_.get();
    const std::string id = std::move(decodingId_);
    const bool show = std::exchange(showWaiting_, false);
    if (!decoded.error.empty())
        engine().debug.LogError(decoded.error);
    // Kept even when no show is waiting, so a later pick of this app finds it in memory.
    if (decoded.sprite)
        Keep(id, decoded.sprite);
    if (!show)
        return;
    // The decode carries only the id, so the title needed for analytics is looked up again; an app
    // no longer in Apps is not shown.
    const auto app = std::find_if(Apps.begin(), Apps.end(), [&](const AppItem& item) { return item.Id == id; });
    if (!decoded.sprite || app == Apps.end()) {
        NothingToShow(id);
        return;
    }
    Present(*app, std::move(decoded.sprite));
}

// Hides the placement even if another app was still visible, and ends the rotation with it;
// another ShowAd call is needed to bring it back.
void CrossPromoController::NothingToShow(const std::string& id)
{
    LogError("CrossPromo: no picture of " + id + " in the cache; nothing is shown");
    HideInhouseAd();
}

void CrossPromoController::SetClickAction(engine::Button* button, engine::SceneEvent::ListenerId& listener,
                                          std::function<void()> action)
{
    if (!button)
        return;
    // Removing the earlier action by its id leaves other listeners on the button alone. Without
    // this, actions would pile up and one press would open the store page of each app shown so
    // far.
    if (listener)
        button->onClick.RemoveListener(listener);
    listener = button->onClick.AddListener(std::move(action));
}

// The fields are the placement's settings; run-time state such as Apps, descriptor and
// RefreshRoutine is left out because it is built after Start.
void CrossPromoController::describe(engine::TypeBuilder<CrossPromoController>& type)
{
    type.field("ShowAdOnStart", &CrossPromoController::ShowAdOnStart)
        .field("RefreshTime", &CrossPromoController::RefreshTime, {0.1f, 3600.0f})  // seconds
        .field("DescriptorUrl", &CrossPromoController::DescriptorUrl)
        .field("LogOn", &CrossPromoController::LogOn)
        .field("PromoWindow", &CrossPromoController::PromoWindow)
        .field("PlayBtn", &CrossPromoController::PlayBtn)
        .field("OkBtn", &CrossPromoController::OkBtn)
        .field("PromoImage", &CrossPromoController::PromoImage)
        .field("AppName", &CrossPromoController::AppName)
        .field("inHouse", &CrossPromoController::inHouse)
        .field("UseOldFile", &CrossPromoController::UseOldFile)
        .field("GAString", &CrossPromoController::GAString);
    type.operation("ShowAd", &CrossPromoController::ShowAd)
        .operation("HideInhouseAd", &CrossPromoController::HideInhouseAd)
        .operation("ShowBanner", &CrossPromoController::ShowBanner);
}
