/*
 * Turns each request into a Dialog record on a queue and works only on its front. The Show methods
 * differ just in kind, labels and link; they wait for no answer, which comes later through the
 * kind's completion event. Answer matches a label to a button index, takes the dialog off the
 * queue and derives the result from that index, so label order and enum order must agree.
 */
#include "engine/dialogs/ModalDialogs.h"

#include "engine/core/Engine.h"
#include "engine/log/LogEscape.h"

namespace engine {

void ModalDialogs::ShowRating(const std::string& title, const std::string& message, const std::string& rateLabel,
                              const std::string& remindLabel, const std::string& declineLabel,
                              const std::string& storeLink, Debug& debug)
{
    Open({Dialog::Kind::Rating, title, message, {rateLabel, remindLabel, declineLabel}, storeLink}, debug);
}

void ModalDialogs::ShowMessage(const std::string& title, const std::string& message, const std::string& buttonLabel,
                               Debug& debug)
{
    Open({Dialog::Kind::Message, title, message, {buttonLabel}, {}}, debug);
}

void ModalDialogs::ShowYesNo(const std::string& title, const std::string& message, const std::string& yesLabel,
                             const std::string& noLabel, Debug& debug)
{
    Open({Dialog::Kind::YesNo, title, message, {yesLabel, noLabel}, {}}, debug);
}

bool ModalDialogs::Answer(Engine& engine, const std::string& label)
{
    if (open_.empty()) {
        engine.debug.LogWarning("No dialog is open to answer \"" + EscapeForLog(label) + "\"");
        return false;
    }
    const Dialog& dialog = open_.front();
    // The button count stands for "not found"; the loop stops at the first match, so of two equal
    // labels the earlier wins.
    std::size_t pressed = dialog.buttons.size();
    for (std::size_t i = 0; i < dialog.buttons.size() && pressed == dialog.buttons.size(); ++i) {
        // An empty label keeps its slot but cannot be pressed: with "Rate", "" and "No", "No"
        // still gives index 2, Declined.
        if (!label.empty() && dialog.buttons[i] == label)
            pressed = i;
    }
    if (pressed == dialog.buttons.size()) {
        engine.debug.LogWarning("Dialog \"" + dialog.title + "\" has no button \"" + EscapeForLog(label) + "\"");
        return false;
    }
    // Closed before the event runs, so a listener may open the next dialog.
    const Dialog answered = std::move(open_.front());
    // This destroys the element `dialog` refers to, so the code below reads `answered` instead.
    open_.pop_front();
    engine.debug.Log("Dialog \"" + answered.title + "\": \"" + EscapeForLog(label) + "\" pressed");
    switch (answered.kind) {
    case Dialog::Kind::Rating: {
        const auto result = static_cast<RateResult>(pressed);
        if (result == RateResult::Rated)
            engine.OpenLink(answered.link);
        rateCompleted.Invoke(result);
        break;
    }
    // With a single button, a match can only be index 0.
    case Dialog::Kind::Message: messageCompleted.Invoke(MessageResult::Ok); break;
    case Dialog::Kind::YesNo: yesNoCompleted.Invoke(static_cast<YesNoResult>(pressed)); break;
    }
    return true;
}

void ModalDialogs::Open(Dialog dialog, Debug& debug)
{
    std::string line = "Dialog \"" + dialog.title + "\": " + dialog.message;
    for (const std::string& button : dialog.buttons) {
        if (!button.empty())
            line += " [" + button + "]";
    }
    debug.Log(line);
    // Moved last, because the log line above still reads the dialog.
    open_.push_back(std::move(dialog));
}

}  // namespace engine
