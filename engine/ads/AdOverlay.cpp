/*
 * Draws the simulated ads as ordinary UI objects: a full-screen panel, a banner and an MREC under
 * one canvas. The full-screen panel is pushed, shown and hidden by explicit calls, while the two
 * views are pulled, each sync asking the network which unit is visible. Both ShowFullScreen and
 * Sync build the widgets if they do not exist yet, so neither needs a setup call first. A press on
 * the close control goes back to the network, and the panel stays up until HideFullScreen is
 * called.
 */
#include "engine/ads/AdOverlay.h"

#include <cmath>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Equal anchors pin the rectangle to one point of the parent, so the offsets alone give its size:
// the MREC's x offsets 20 and 320 and y offsets -125 and 125 make it 300 by 250. Anchors 0 and 1
// with zero offsets stretch it over the whole parent.
void Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax)
{
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.offsetMin = offsetMin;
    rect.offsetMax = offsetMax;
}

Image& Fill(GameObject& object, Vector3 colour, float alpha = 1.0f)
{
    auto& image = object.AddComponent<Image>();
    image.color = colour;
    image.colorAlpha = alpha;
    return image;
}

Text& Label(GameObject& object, float size, std::string text)
{
    auto& label = object.AddComponent<Text>();
    label.fontSize = size;
    label.text = std::move(text);
    return label;
}

}  // namespace

void AdOverlay::ShowFullScreen(AdFormat format, const std::string& adUnitId)
{
    Build();
    if (!fullScreen_)
        return;
    title_->SetText(format == AdFormat::Rewarded ? "Rewarded ad (simulated)" : "Interstitial ad (simulated)");
    body_->SetText("Ad unit " + adUnitId + "\nThis space is filled by the ad network.");
    // A real countdown is never negative, so -1 makes the Sync below rewrite the label and the
    // button state left over from the previous ad.
    closeCountdown_ = -1;
    // Must come before Sync, which skips the countdown while the panel is inactive.
    fullScreen_->SetActive(true);
    Sync(0.0);
}

// Builds nothing, so hiding before any ad was shown does nothing.
void AdOverlay::HideFullScreen()
{
    if (fullScreen_)
        fullScreen_->SetActive(false);
}

void AdOverlay::Sync(double secondsShown)
{
    Build();
    if (!root_)
        return;
    if (fullScreen_ && fullScreen_->activeSelf() && close_) {
        const double left = network_.settings.closeAfterSeconds - secondsShown;
        // Rounds up, so the control is not offered early: with a 5 second delay, 4.2 seconds shown
        // leaves 0.8 and still reads 1, and 0 is reached only at 5.0.
        const int countdown = left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
        // The text and button are touched only when the whole second changes, not on each sync.
        if (countdown != closeCountdown_) {
            closeCountdown_ = countdown;
            close_->interactable = countdown == 0;
            closeLabel_->SetText(countdown == 0 ? "Close  X" : "Close in " + std::to_string(countdown));
        }
    }
    SyncView(AdFormat::Banner, banner_, bannerLabel_);
    SyncView(AdFormat::Mrec, mrec_, mrecLabel_);
}

// Only keeps the references, so both objects must outlive the overlay; no widget is created until
// the first show or sync.
AdOverlay::AdOverlay(Engine& engine, AdNetwork& network) : engine_(engine), network_(network) {}

void AdOverlay::Build()
{
    if (root_)
        return;
    GameObject& root = engine_.CreateGameObject("AdNetworkOverlay", &engine_.persistentScene());
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    root_ = Ref<GameObject>(&root);

    GameObject& banner = Widget("Banner", root);
    Place(banner, {0.5f, 0.0f}, {0.5f, 0.0f}, {-320.0f, 0.0f}, {320.0f, 80.0f});
    Fill(banner, {0.95f, 0.78f, 0.2f});
    bannerLabel_ = Ref<Text>(&Label(Widget("Label", banner), 22.0f, ""));
    banner_ = Ref<GameObject>(&banner);

    GameObject& mrec = Widget("Mrec", root);
    Place(mrec, {0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, -125.0f}, {320.0f, 125.0f});
    Fill(mrec, {0.3f, 0.65f, 0.95f});
    mrecLabel_ = Ref<Text>(&Label(Widget("Label", mrec), 20.0f, ""));
    mrec_ = Ref<GameObject>(&mrec);

    GameObject& full = Widget("FullScreen", root);
    Place(full, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Fill(full, {0.08f, 0.1f, 0.16f});
    GameObject& card = Widget("Card", full);
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {-360.0f, -150.0f}, {360.0f, 150.0f});
    Fill(card, {0.18f, 0.36f, 0.62f});
    GameObject& title = Widget("Title", full);
    Place(title, {0.0f, 0.2f}, {1.0f, 0.2f}, {0.0f, -40.0f}, {0.0f, 40.0f});
    title_ = Ref<Text>(&Label(title, 48.0f, ""));
    GameObject& body = Widget("Body", full);
    Place(body, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, -80.0f}, {0.0f, 80.0f});
    body_ = Ref<Text>(&Label(body, 28.0f, ""));
    GameObject& close = Widget("Close", full);
    Place(close, {1.0f, 0.0f}, {1.0f, 0.0f}, {-200.0f, 20.0f}, {-20.0f, 76.0f});
    Fill(close, {0.85f, 0.25f, 0.25f});
    auto& button = close.AddComponent<Button>();
    // Captures this overlay by plain pointer, so it must still exist whenever the button can be
    // pressed.
    button.onClick.AddListener([this] { network_.CloseFullScreen(); });
    close_ = Ref<Button>(&button);
    closeLabel_ = Ref<Text>(&Label(Widget("Label", close), 24.0f, ""));
    // A keyboard or gamepad player closes it too: the focus sits on the close control, and Enter
    // or A (once it is offered), or Esc or B, presses it.
    auto& scope = full.AddComponent<FocusScope>();
    scope.firstSelected = close_;
    scope.backButton = close_;
    // The panel and both views start inactive, the state SyncView compares against to notice that
    // a view has come up.
    full.SetActive(false);
    fullScreen_ = Ref<GameObject>(&full);
    banner.SetActive(false);
    mrec.SetActive(false);
}

GameObject& AdOverlay::Widget(const char* name, GameObject& parent)
{
    GameObject& object = engine_.CreateGameObject(name, &engine_.persistentScene());
    object.transform().SetParent(&parent.transform(), false);
    return object;
}

void AdOverlay::SyncView(AdFormat format, Ref<GameObject>& view, Ref<Text>& label)
{
    if (!view)
        return;
    const std::string* unit = network_.VisibleView(format);
    // Acts only when visibility changes; the label is written before the view is activated, so it
    // never appears with empty text.
    if (view->activeSelf() != (unit != nullptr)) {
        if (unit)
            label->SetText(std::string(format == AdFormat::Banner ? "Banner" : "MREC") + " ad (simulated): " + *unit);
        view->SetActive(unit != nullptr);
    }
}

}  // namespace engine
