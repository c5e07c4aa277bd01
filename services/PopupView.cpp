/*
 * Opens the native rating and no-connection dialogs and logs what the player answers. Start
 * launches a routine that waits and then calls ShowRNow, which either arms the prompt for a later
 * call or opens the dialog and reports it; Update watches the connection independently. Both paths
 * fetch the dialog service through Dialogs(), which warns and returns null when there is none.
 * Answers return through the service's events, which are bound only between OnEnable and
 * OnDisable.
 */
#include "services/PopupView.h"

#include <exception>
#include <stdexcept>

#include "core/AddIds.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/net/UrlEscape.h"
#include "engine/registry/TypeBuilder.h"
#include "save/SaveKeys.h"
#include "services/GoogleAnalytics.h"

void PopupView::ShowRNow()
{
    engine::PreferenceStore& preferences = engine().preferences();
    // Only a stored 0 stops here: that call writes 1 and ends with no dialog and no hit, and the
    // next call gets through, even within the same run.
    if (preferences.GetInt(SaveKeys::CanShowRate) == 0) {
        preferences.SetInt(SaveKeys::CanShowRate, 1);
        return;
    }
    OnRatePopUp();
    // The dialog has been requested by now, so a missing logger costs only the hit: the throw
    // below is caught here and becomes one log line.
    try {
        GoogleAnalytics* logger = GoogleAnalytics::Instance();
        if (!logger)
            throw std::runtime_error("no analytics logger");
        logger->LogScreen("RUR");
    } catch (const std::exception&) {
        engine().debug.Log("Analytics Error");
    }
}

void PopupView::OnRatePopUp()
{
    if (engine::NativeDialogs* dialogs = Dialogs()) {
        dialogs->ShowRating("Like this game?", "Please take a moment to rate it. Thanks for your support!", "Rate Now",
                            "Later", "", StoreLink(), engine().debug);
    }
}

void PopupView::OnMessagePopUp()
{
    if (engine::NativeDialogs* dialogs = Dialogs())
        dialogs->ShowMessage("No Internet!", "Please connect to internet and try again.", "Retry", engine().debug);
}

void PopupView::OnRateUSPopupComplete(RateResult state)
{
    switch (state) {
    case RateResult::Rated: engine().debug.Log("Rate Button pressed"); break;
    case RateResult::RemindLater: engine().debug.Log("Remind Button pressed"); break;
    case RateResult::Declined: engine().debug.Log("Declined Button pressed"); break;
    }
}

void PopupView::OnDialogPopupComplete(YesNoResult state)
{
    engine().debug.Log(state == YesNoResult::Yes ? "Yes button pressed" : "No button pressed");
}

void PopupView::OnMessagePopupComplete(MessageResult)
{
    engine().debug.Log("Ok button Clicked");
}

std::string PopupView::StoreLink()
{
    // Escaped once for both links, since each puts it in a query value.
    const std::string id = engine::EscapeUrl(AddIds::Package);
    if (engine().preferences().GetInt(SaveKeys::AmazonAds) == 1)
        return AddIds::AlternateStoreServer + "/gp/mas/dl/android?p=" + id;
    return AddIds::StoreServer + "/store/apps/details?id=" + id;
}

void PopupView::OnEnable()
{
    // Asks the engine directly instead of using Dialogs(), so a missing service gives no warning
    // on enabling. Each Add needs its matching Remove in OnDisable, or the service would keep
    // calling a component that is disabled or gone.
    if (engine::NativeDialogs* dialogs = engine().GetSystem<engine::NativeDialogs>()) {
        dialogs->rateCompleted.Add(this, &PopupView::OnRateUSPopupComplete);
        dialogs->yesNoCompleted.Add(this, &PopupView::OnDialogPopupComplete);
        dialogs->messageCompleted.Add(this, &PopupView::OnMessagePopupComplete);
    }
}

void PopupView::OnDisable()
{
    if (engine::NativeDialogs* dialogs = engine().GetSystem<engine::NativeDialogs>()) {
        dialogs->rateCompleted.Remove(this, &PopupView::OnRateUSPopupComplete);
        dialogs->yesNoCompleted.Remove(this, &PopupView::OnDialogPopupComplete);
        dialogs->messageCompleted.Remove(this, &PopupView::OnMessagePopupComplete);
    }
}

void PopupView::Start()
{
    StartRoutine(ShowRNowLater());
}

void PopupView::Update()
{
    const engine::Device* device = engine().GetSystem<engine::Device>();
    // Without a device service nothing counts as offline. The flag is cleared after the call
    // whatever came of it, so the run's one message is used up even if Dialogs() found no service.
    if (device && !device->InternetReachable() && internet) {
        OnMessagePopUp();
        internet = false;
    }
}

// --- helpers ---

engine::Routine PopupView::ShowRNowLater()
{
    // The wait runs on game time, so a paused game holds the prompt back.
    co_await engine::WaitForSeconds{kRatingDelaySeconds};
    ShowRNow();
}

engine::NativeDialogs* PopupView::Dialogs()
{
    engine::NativeDialogs* dialogs = engine().GetSystem<engine::NativeDialogs>();
    if (!dialogs)
        engine().debug.LogWarning(gameObject().path() + ": no dialog service; the dialog is not shown");
    return dialogs;
}

void PopupView::describe(engine::TypeBuilder<PopupView>& type)
{
    type.operation("ShowRNow", &PopupView::ShowRNow)
        .operation("OnRatePopUp", &PopupView::OnRatePopUp)
        .operation("OnMessagePopUp", &PopupView::OnMessagePopUp);
}
