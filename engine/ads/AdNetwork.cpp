/*
 * Simulates an ad network as a state machine per ad unit: idle, loading, ready and, for
 * full-screen ads, on display. Public calls change states or queue events; AfterUpdate then
 * finishes initialisation, answers due loads, closes an expired ad, delivers the queue to
 * subscribers and updates the overlay, in that order. Views stay ready while visible and carry a
 * separate visibility flag. At most one full-screen ad is up, named by showing_, which is empty
 * when there is none.
 */
#include "engine/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdOverlay.h"
#include "engine/core/Engine.h"

namespace engine {

// Holds a single handler, so a second call replaces the first. Set it before the AfterUpdate that
// completes Initialize, the one place it is called.
void AdNetwork::SetInitializedHandler(Object& owner, std::function<void()> handler)
{
    initializedOwner_ = Ref<Object>(&owner);
    initializedHandler_ = std::move(handler);
}

// Only marks the start; the next AfterUpdate completes it. A bad key does not stop initialisation,
// it makes each load fail later.
void AdNetwork::Initialize()
{
    if (initialized_ || initializing_)
        return;
    initializing_ = true;
    engine_.debug.Log("Ad network: initialising (simulated, nothing leaves this machine)");
    // No key is the desktop's default and not a fault: the in-house placements stand in.
    if (sdkKey_.empty())
        engine_.debug.Log("Ad network: no SDK key is set; no ad will load");
    else if (!IsWellFormedKey(sdkKey_))
        engine_.debug.LogWarning("Ad network: the SDK key is malformed; no ad will load");
}

// Tests the shape alone. An empty key fails on length, so AnswerLoads needs no separate check for
// a missing one.
bool AdNetwork::IsWellFormedKey(std::string_view key)
{
    auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    };
    return key.size() == 86 && std::all_of(key.begin(), key.end(), allowed);
}

// Keeps one handler per format and owner. Subscribing again replaces the handler in place, so an
// owner is not told twice and keeps its turn in the order.
void AdNetwork::Subscribe(AdFormat format, Object& owner, Handler handler)
{
    for (Subscription& subscription : subscriptions_) {
        if (subscription.format == format && subscription.owner.get() == &owner) {
            subscription.handler = std::move(handler);
            return;
        }
    }
    subscriptions_.push_back({format, Ref<Object>(&owner), std::move(handler)});
}

// Speaks for full-screen ads only: a loaded banner or MREC view still gives false.
bool AdNetwork::IsReady(std::string_view adUnitId) const
{
    const Unit* unit = FindUnit(adUnitId);
    return unit && !unit->isView && unit->state == UnitState::Ready;
}

void AdNetwork::Load(AdFormat format, std::string_view adUnitId)
{
    Unit& unit = UnitOf(adUnitId, format);
    if (unit.state != UnitState::Idle)
        return;  // already loading, loaded or on display
    unit.state = UnitState::Loading;
    unit.answerAt = Now() + settings.loadSeconds;
}

void AdNetwork::Show(std::string_view adUnitId)
{
    const Unit* found = FindUnit(adUnitId);
    // An unknown id has no format of its own, so its failure goes to the interstitial subscribers.
    const AdFormat format = found ? found->format : AdFormat::Interstitial;
    if (!found || found->isView || found->state != UnitState::Ready) {
        Queue(format, AdEventKind::DisplayFailed, adUnitId, "the ad is not ready");
        return;
    }
    // The refused ad keeps its ready state and can be shown later without loading again.
    if (!showing_.empty()) {
        Queue(format, AdEventKind::DisplayFailed, adUnitId, "another full-screen ad is on display");
        return;
    }
    units_.find(adUnitId)->second.state = UnitState::Showing;
    showing_ = std::string(adUnitId);
    showingSince_ = Now();
    engine_.debug.Log(std::string("Ad network: showing ") + AdFormatName(format) + " ad " + showing_);
    Queue(format, AdEventKind::Displayed, adUnitId);
    if (!overlay_)
        overlay_ = std::make_unique<AdOverlay>(engine_, *this);
    overlay_->ShowFullScreen(format, showing_);
}

void AdNetwork::CloseFullScreen()
{
    // A request made before closing is offered is dropped, not remembered, so the caller has to
    // ask again.
    if (!showing_.empty() && closeOffered())
        FinishFullScreen();
}

bool AdNetwork::closeOffered() const
{
    return !showing_.empty() && Now() - showingSince_ >= settings.closeAfterSeconds;
}

void AdNetwork::CreateView(AdFormat format, std::string_view adUnitId, AdViewPosition position)
{
    Unit& unit = UnitOf(adUnitId, format);
    unit.isView = true;
    unit.position = position;
    // A unit already loading or ready keeps its progress and only takes the new position. Creating
    // a view does not make it visible; ShowView does.
    if (unit.state == UnitState::Idle) {
        unit.state = UnitState::Loading;
        unit.answerAt = Now() + settings.loadSeconds;
    }
}

void AdNetwork::ShowView(std::string_view adUnitId)
{
    auto found = units_.find(adUnitId);
    if (found == units_.end() || !found->second.isView)
        return;  // never created: nothing to show
    Unit& unit = found->second;
    if (unit.viewVisible)
        return;
    // May be set while the view is still loading; it then appears, and is logged by AnswerLoads,
    // once the load succeeds.
    unit.viewVisible = true;
    if (unit.state == UnitState::Ready)
        engine_.debug.Log(std::string("Ad network: showing ") + AdFormatName(unit.format) + " ad " + found->first);
}

void AdNetwork::HideView(std::string_view adUnitId)
{
    auto found = units_.find(adUnitId);
    // Only the flag changes, so a loaded view can be shown again without a new load.
    if (found != units_.end() && found->second.isView)
        found->second.viewVisible = false;
}

bool AdNetwork::viewVisible(std::string_view adUnitId) const
{
    const Unit* unit = FindUnit(adUnitId);
    return unit && unit->isView && unit->viewVisible && unit->state == UnitState::Ready;
}

// The result points at the key stored in units_, not at a copy, and is null when no view of that
// format is on screen.
const std::string* AdNetwork::VisibleView(AdFormat format) const
{
    for (const auto& [id, unit] : units_) {
        if (unit.isView && unit.format == format && unit.viewVisible && unit.state == UnitState::Ready)
            return &id;
    }
    return nullptr;
}

void AdNetwork::ShowMediationDebugger()
{
    // Indexed by the numeric value of UnitState, so the order must match that enum.
    static const char* const kStates[] = {"idle", "loading", "ready", "on display"};
    engine_.debug.Log(std::string("Ad network debugger: ") + (initialized_ ? "initialised" : "not initialised") +
                      ", SDK key " + (IsWellFormedKey(sdkKey_) ? "set" : "missing or malformed"));
    for (const auto& [id, unit] : units_)
        engine_.debug.Log(std::string("Ad network debugger: ") + AdFormatName(unit.format) + " unit \"" + id + "\" " +
                          kStates[static_cast<int>(unit.state)]);
}

void AdNetwork::AfterUpdate(Engine&)
{
    const double now = Now();
    if (initializing_) {
        initializing_ = false;
        // Set before the handler runs and before loads are answered, so a load falling due in this
        // same frame already counts as initialised.
        initialized_ = true;
        if (initializedHandler_ && initializedOwner_)
            initializedHandler_();
    }
    AnswerLoads(now);
    // Zero or less turns automatic closing off. The longer wait wins: with autoCloseSeconds 3 and
    // closeAfterSeconds 5, the ad closes at 5.
    if (!showing_.empty() && settings.autoCloseSeconds > 0.0 && now - showingSince_ >= settings.autoCloseSeconds &&
        closeOffered())
        FinishFullScreen();
    // Follows the automatic close so that the events it queues go out in the same frame.
    Deliver();
    if (overlay_ || !units_.empty()) {
        if (!overlay_)
            overlay_ = std::make_unique<AdOverlay>(engine_, *this);
        overlay_->Sync(now - showingSince_);
    }
}

AdNetwork::AdNetwork(Engine& engine) : engine_(engine) {}

AdNetwork::~AdNetwork() = default;

AdNetwork::Unit& AdNetwork::UnitOf(std::string_view adUnitId, AdFormat format)
{
    auto found = units_.find(adUnitId);
    if (found == units_.end())
        found = units_.emplace(std::string(adUnitId), Unit{}).first;
    // The format is fixed while a unit is loading, ready or on display, so its events keep
    // reaching the same subscribers.
    if (found->second.state == UnitState::Idle)
        found->second.format = format;
    return found->second;
}

const AdNetwork::Unit* AdNetwork::FindUnit(std::string_view adUnitId) const
{
    auto found = units_.find(adUnitId);
    return found == units_.end() ? nullptr : &found->second;
}

void AdNetwork::Queue(AdFormat format, AdEventKind kind, std::string_view adUnitId, std::string error)
{
    AdEvent event;
    event.format = format;
    event.kind = kind;
    event.adUnitId = std::string(adUnitId);
    event.error = std::move(error);
    event.rewardAmount = kind == AdEventKind::RewardReceived ? 1 : 0;
    queued_.push_back(std::move(event));
}

void AdNetwork::AnswerLoads(double now)
{
    for (auto& [id, unit] : units_) {
        if (unit.state != UnitState::Loading || unit.answerAt > now)
            continue;
        // The first failing check names the error. Refusing an empty id here also means no such
        // unit becomes ready, which lets an empty showing_ stand for "nothing on display". With a
        // fillRate of 0.25, a draw of 0.1 fills and 0.6 does not; at 1 or more no number is drawn.
        std::string error;
        if (!initialized_)
            error = "the SDK is not initialised";
        else if (!IsWellFormedKey(sdkKey_))
            error = "invalid SDK key";
        else if (id.empty())
            error = "no ad unit id";
        else if (settings.fillRate < 1.0f && !(engine_.random.value() < settings.fillRate))
            error = "no fill";
        if (!error.empty()) {
            // Back to idle, so the owner can call Load again; there is no automatic retry.
            unit.state = UnitState::Idle;
            Queue(unit.format, AdEventKind::LoadFailed, id, AdFormatName(unit.format) + std::string(" load failed: ") + error);
            continue;
        }
        unit.state = UnitState::Ready;
        Queue(unit.format, AdEventKind::Loaded, id);
        if (unit.isView && unit.viewVisible)
            engine_.debug.Log(std::string("Ad network: showing ") + AdFormatName(unit.format) + " ad " + id);
    }
}

void AdNetwork::Deliver()
{
    if (queued_.empty())
        return;
    // Events that handlers queue during delivery land in the other list and wait for the next
    // frame, so the loop below walks a list that does not grow.
    std::swap(queued_, delivering_);
    // Dead owners are purged before the loop, not inside it, to keep the indices steady. An owner
    // can still die during delivery, hence the second owner check below.
    std::erase_if(subscriptions_, [](const Subscription& s) { return !s.owner; });
    for (const AdEvent& event : delivering_) {
        // By index: a handler may subscribe again, which can grow the list.
        for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
            if (subscriptions_[i].format != event.format || !subscriptions_[i].owner)
                continue;
            const Handler handler = subscriptions_[i].handler;  // a handler may replace itself
            handler(event);
        }
    }
    delivering_.clear();
}

void AdNetwork::FinishFullScreen()
{
    auto found = units_.find(showing_);
    const AdFormat format = found != units_.end() ? found->second.format : AdFormat::Interstitial;
    // A shown ad is used up: the unit must be loaded again before its next display.
    if (found != units_.end())
        found->second.state = UnitState::Idle;
    engine_.debug.Log(std::string("Ad network: ") + AdFormatName(format) + " ad " + showing_ + " closed");
    // The reward is queued ahead of Hidden, so subscribers learn of it before they hear that the
    // ad has closed.
    if (format == AdFormat::Rewarded)
        Queue(format, AdEventKind::RewardReceived, showing_);
    Queue(format, AdEventKind::Hidden, showing_);
    // Cleared only after the events above have copied the id out of it.
    showing_.clear();
    if (overlay_)
        overlay_->HideFullScreen();
}

double AdNetwork::Now() const
{
    // Unscaled time keeps loads and closing delays running while the game's time scale is zero.
    return engine_.time.unscaledTime;
}

}  // namespace engine
