#pragma once
// The rating prompt and the no-connection notice, both native dialogs. From the second time a
// PopupView starts after installation (preference "CanShowRate" set by the first), it shows the
// rating dialog 3 s of game time after it starts and reports the screen "RUR". Every frame it asks
// the device whether the internet is reachable (the device answers from its network state, checked
// at start and again on a clock of its own, never from how a web request went); the first frame
// without it in a run shows the no-connection message, and no later frame of the run does, so a
// run that starts offline shows it on the menu's first frame. Answers are only logged.

#include <string>

#include "engine/dialogs/NativeDialogs.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class PopupView : public engine::Component {
public:
    using RateResult = engine::NativeDialogs::RateResult;
    using YesNoResult = engine::NativeDialogs::YesNoResult;
    using MessageResult = engine::NativeDialogs::MessageResult;

    // True until the no-connection message has been shown in this run; shared by every PopupView.
    inline static bool internet = true;

    static constexpr float kRatingDelaySeconds = 3.0f;  // game time after Start

    // The rating rule: the first call after installation only sets "CanShowRate".
    void ShowRNow();
    void OnRatePopUp();
    void OnMessagePopUp();
    void OnRateUSPopupComplete(RateResult state);
    void OnDialogPopupComplete(YesNoResult state);
    void OnMessagePopupComplete(MessageResult state);
    // The store page the rating dialog opens: the alternate store's app link when "AmazonAds" is 1.
    std::string StoreLink();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<PopupView>& type);

private:
    engine::Routine ShowRNowLater();
    engine::NativeDialogs* Dialogs();
};
