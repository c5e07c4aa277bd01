#pragma once
// One in-house placement: a window in the game's own interface promoting another app from the
// cross-promotion descriptor (its picture, optionally its name, buttons that open its store page).
//
// When it starts it hides its window and fills `Apps` by itself: it fetches the descriptor (or
// reads the cached one; the download is shared by every placement of the run through
// engine::SharedDownloads: one per run, a conditional request after that), downloads each app's picture into the cache one after another, drops the
// apps installed on the device, and shows itself when `ShowAdOnStart` is set. While visible it
// moves on to another random app every `RefreshTime` seconds of real time until hidden. Every
// request is awaited by a routine on this object (never in a frame); a picture is decoded from its
// cache file when it is shown, at most one per show; recently shown pictures are kept decoded.
//
// `DescriptorUrl` is an http(s) address, or a path ("/promo/descriptor.json") on
// AddIds::CrossPromoServer; with no server configured such a placement stays empty.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AppItem.h"
#include "ads/CrossPromoDescriptor.h"
#include "ads/InHouse.h"
#include "engine/picture/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class CrossPromoController : public engine::Component {
public:
    static constexpr std::size_t kMaxPictureBytes = 2u << 20;  // a longer picture download fails
    // Decoded pictures kept for showing again (a rotation, a request every frame) without decoding
    // the file again; the oldest go once their pixels pass this many bytes.
    static constexpr std::size_t kKeptPictureBytes = 8u << 20;

    bool ShowAdOnStart = false;
    float RefreshTime = 5.0f;  // seconds of real time between rotations while visible
    std::string DescriptorUrl;
    bool LogOn = false;
    engine::Ref<engine::GameObject> PromoWindow;
    engine::Ref<engine::Button> PlayBtn;  // optional
    engine::Ref<engine::Button> OkBtn;    // optional, same action as PlayBtn
    engine::Ref<engine::Image> PromoImage;
    engine::Ref<engine::Text> AppName;    // the game's name on AppOpen placements
    InHouse inHouse = InHouse::TopBanner;
    bool UseOldFile = false;
    std::string GAString;  // analytics name of a click

    // Run-time state of the list.
    std::vector<AppItem> Apps;
    std::string parsedjson;
    CrossPromoDescriptor descriptor;
    engine::RoutineHandle RefreshRoutine;

    // Shows one random app of Apps (nothing when there is none) and restarts the rotation.
    void ShowAd();
    // Stops the rotation and hides the window; nothing happens on a hidden placement.
    void HideInhouseAd();
    // Asks the ads facade for the banner (for scene bindings).
    void ShowBanner();
    // The placement's analytics route: the debug log when LogOn, then the store build's logger
    // ("No Instance" when there is none or it fails).
    void GoogleAnalytics(const std::string& str);
    // What a press of PlayBtn or OkBtn does for the app `id`.
    std::function<void()> getBtnAction(const std::string& id);

    engine::Routine DownloadJsonDescriptor();
    engine::Routine HandleResponse(std::string responseJson);
    engine::Routine HandleResponseFromOldFile();
    engine::Routine downloadImage(int index, bool& succeeded);
    engine::Routine RefreshAd();
    CrossPromoDescriptor ParseResponse(const std::string& json);
    bool isAppInstalled(const std::string& bundleID);

    void Start() override;

    static void describe(engine::TypeBuilder<CrossPromoController>& type);

private:
    // The address DescriptorUrl names; empty when it names none.
    std::string DescriptorAddress() const;
    void Log(const std::string& line) const;
    void LogError(const std::string& line) const;
    void WriteDescriptorCache(const std::string& json);
    void Click(const std::string& id);
    // The picture of app `id`: a kept one, else decoded from the cache file now (null when it
    // cannot be read).
    std::shared_ptr<const engine::Sprite> Picture(const std::string& id);
    // Replaces the click action this placement added to `button` earlier with `action`.
    static void SetClickAction(engine::Button* button, engine::SceneEvent::ListenerId& listener,
                               std::function<void()> action);

    std::vector<std::pair<std::string, std::shared_ptr<const engine::Sprite>>> pictures_;  // oldest first
    engine::SceneEvent::ListenerId playListener_ = 0;
    engine::SceneEvent::ListenerId okListener_ = 0;
};
