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
// cache file when it is shown, at most one per show; recently shown pictures are kept decoded. A
// picture too large to decode within a frame (over kFrameDecodeBytes of pixels) is decoded on a
// thread of its own instead, and the placement shows it (its app, its click action) once it is
// ready, a frame or two later; until then a visible placement keeps its current app.
//
// `DescriptorUrl` is an http(s) address, or a path ("/promo/descriptor.json") on
// AddIds::CrossPromoServer; with no server configured such a placement stays empty.

#include <functional>
#include <future>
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
    // Pictures of up to this many bytes of pixels (512 x 512) are decoded in the frame that shows
    // them, in well under a millisecond; larger ones on a thread.
    static constexpr std::size_t kFrameDecodeBytes = 1u << 20;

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
    void OnDisable() override;

    static void describe(engine::TypeBuilder<CrossPromoController>& type);

private:
    // The address DescriptorUrl names; empty when it names none.
    std::string DescriptorAddress() const;
    void Log(const std::string& line) const;
    void LogError(const std::string& line) const;
    void WriteDescriptorCache(const std::string& json);
    void Click(const std::string& id);
    // Puts `app` with its picture on the window, shows it and restarts the rotation.
    void Present(const AppItem& app, std::shared_ptr<const engine::Sprite> sprite);
    // The picture of app `id` kept decoded, or null.
    std::shared_ptr<const engine::Sprite> Kept(const std::string& id) const;
    // Keeps a decoded picture; the oldest go once the kept pixels pass kKeptPictureBytes.
    void Keep(const std::string& id, std::shared_ptr<const engine::Sprite> sprite);
    // Whether the picture of app `id` is too large to decode within a frame.
    bool DecodesOffTheFrame(const std::string& id) const;
    // Decodes the picture of app `id` on a thread; TakeDecoded takes the result.
    void DecodeOffTheFrame(const std::string& id);
    engine::Routine AwaitDecode();
    // Keeps a picture decoded on the thread, once it is ready, and shows it when a show waits for it.
    void TakeDecoded();
    void NothingToShow(const std::string& id);
    // Replaces the click action this placement added to `button` earlier with `action`.
    static void SetClickAction(engine::Button* button, engine::SceneEvent::ListenerId& listener,
                               std::function<void()> action);

    struct Decoded {
        std::shared_ptr<const engine::Sprite> sprite;  // null when the file was no picture
        std::string error;                             // the line to log then; empty: no file
    };

    std::vector<std::pair<std::string, std::shared_ptr<const engine::Sprite>>> pictures_;  // oldest first
    std::future<Decoded> decoding_;  // a decode on its thread (waited for if this goes first)
    std::string decodingId_;
    bool showWaiting_ = false;       // a show waits for decoding_ (the rotation, a request)
    bool awaitingDecode_ = false;    // AwaitDecode runs
    engine::SceneEvent::ListenerId playListener_ = 0;
    engine::SceneEvent::ListenerId okListener_ = 0;
};
