#pragma once
// The ad-mediation SDK as the game sees it, simulated on this machine: no traffic leaves it. The
// game initialises it with its SDK key, loads interstitial and rewarded units, asks whether they
// are ready and shows them; it creates, shows and hides banner and MREC views. Every answer comes
// back as an AdEvent delivered on the main thread after Update (an EngineSystem), never inside the
// call that caused it. Loads answer after `settings.loadSeconds` of real time and fill with
// `settings.fillRate`. A full-screen ad covers the window (widgets on a canvas in the persistent
// scene) and offers a close control after `settings.closeAfterSeconds`; a rewarded ad closed that
// way pays its reward. Every ad shown is also written to the debug log, so a headless run shows what
// the window would.
//
// The SDK key is held here only: it is never logged and never written anywhere. A key that is not
// 86 characters of letters, digits, "-" and "_" initialises, but every load then fails.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdNetworkSettings.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class AdOverlay;

class AdNetwork : public EngineSystem {
public:
    using Handler = std::function<void(const AdEvent&)>;

    AdNetworkSettings settings;

    // --- initialisation ---
    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    // Called once, from a later frame, when Initialize has finished. Dropped if `owner` is gone.
    void SetInitializedHandler(Object& owner, std::function<void()> handler);
    void Initialize();
    bool initialized() const { return initialized_; }
    static bool IsWellFormedKey(std::string_view key);

    // Events of `format` go to `handler` while `owner` lives; one handler per (format, owner), a
    // second subscription replaces the first.
    void Subscribe(AdFormat format, Object& owner, Handler handler);

    // --- interstitial and rewarded units ---
    bool IsReady(std::string_view adUnitId) const;
    void Load(AdFormat format, std::string_view adUnitId);
    void Show(std::string_view adUnitId);
    // The close control of the full-screen ad on display (the window's button calls it).
    void CloseFullScreen();
    bool fullScreenShowing() const { return !showing_.empty(); }
    const std::string& showingUnit() const { return showing_; }
    // True once the close control is offered.
    bool closeOffered() const;

    // --- banner and MREC views ---
    void CreateView(AdFormat format, std::string_view adUnitId, AdViewPosition position);
    void ShowView(std::string_view adUnitId);
    void HideView(std::string_view adUnitId);
    bool viewVisible(std::string_view adUnitId) const;
    // The id of a loaded, visible view of `format`, or null when none is up.
    const std::string* VisibleView(AdFormat format) const;

    void ShowMediationDebugger();

    void AfterUpdate(Engine& engine) override;

    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;

private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        double answerAt = 0.0;  // real time a running load answers
        bool isView = false;
        bool viewVisible = false;
        AdViewPosition position = AdViewPosition::TopCenter;
    };
    struct Subscription {
        AdFormat format;
        Ref<Object> owner;
        Handler handler;
    };

    Unit& UnitOf(std::string_view adUnitId, AdFormat format);
    const Unit* FindUnit(std::string_view adUnitId) const;
    void Queue(AdFormat format, AdEventKind kind, std::string_view adUnitId, std::string error = {});
    void AnswerLoads(double now);
    void Deliver();
    void FinishFullScreen();
    double Now() const;

    Engine& engine_;
    std::string sdkKey_;
    bool initialized_ = false;
    bool initializing_ = false;
    Ref<Object> initializedOwner_;
    std::function<void()> initializedHandler_;
    std::map<std::string, Unit, std::less<>> units_;
    std::vector<Subscription> subscriptions_;
    std::vector<AdEvent> queued_;
    std::vector<AdEvent> delivering_;
    std::string showing_;  // unit id of the full-screen ad on display, "" when none
    double showingSince_ = 0.0;
    std::unique_ptr<AdOverlay> overlay_;
};

}  // namespace engine
