#pragma once
// The native-dialog service: a rating dialog (three buttons; on "rated" the service opens the
// store link itself), a message dialog (one button) and a yes/no dialog, each reporting its
// answer through its completion event. An EngineSystem: components find it with
// `engine().GetSystem<engine::NativeDialogs>()`. The one implementation, ModalDialogs, serves
// the window (drawn by DialogPainter) and headless runs and tests (answered by script or code).

#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/dialogs/DialogEvent.h"

namespace engine {

class Debug;

class NativeDialogs : public EngineSystem {
public:
    enum class RateResult { Rated, RemindLater, Declined };
    enum class MessageResult { Ok };
    enum class YesNoResult { Yes, No };

    DialogEvent<RateResult> rateCompleted;
    DialogEvent<MessageResult> messageCompleted;
    DialogEvent<YesNoResult> yesNoCompleted;

    // A button with an empty label is not offered.
    virtual void ShowRating(const std::string& title, const std::string& message, const std::string& rateLabel,
                            const std::string& remindLabel, const std::string& declineLabel,
                            const std::string& storeLink, Debug& debug) = 0;
    virtual void ShowMessage(const std::string& title, const std::string& message, const std::string& buttonLabel,
                             Debug& debug) = 0;
    virtual void ShowYesNo(const std::string& title, const std::string& message, const std::string& yesLabel,
                           const std::string& noLabel, Debug& debug) = 0;
};

}  // namespace engine
