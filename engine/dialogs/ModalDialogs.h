#pragma once
// Native dialogs as modal windows of our own: shown one at a time in the order they were asked
// for, each one logged when it appears ("Dialog "<title>": <message> [<button>] ..."), answered by
// the label of one of its buttons (a click in the window, an input-script "answer", or a test),
// which logs the choice, closes it and fires its completion event. A rated answer opens the store
// link through the engine's link opener.

#include <deque>
#include <string>
#include <vector>

#include "engine/dialogs/NativeDialogs.h"

namespace engine {

class Engine;

class ModalDialogs : public NativeDialogs {
public:
    struct Dialog {
        enum class Kind { Rating, Message, YesNo };
        Kind kind = Kind::Message;
        std::string title;
        std::string message;
        // Labels by result, in the order of the kind's results (rated, remind, declined; ok;
        // yes, no); an empty one is not offered.
        std::vector<std::string> buttons;
        std::string link;  // rating: the store page
    };

    void ShowRating(const std::string& title, const std::string& message, const std::string& rateLabel,
                    const std::string& remindLabel, const std::string& declineLabel, const std::string& storeLink,
                    Debug& debug) override;
    void ShowMessage(const std::string& title, const std::string& message, const std::string& buttonLabel,
                     Debug& debug) override;
    void ShowYesNo(const std::string& title, const std::string& message, const std::string& yesLabel,
                   const std::string& noLabel, Debug& debug) override;

    // The dialog on screen; null when none is open.
    const Dialog* current() const { return open_.empty() ? nullptr : &open_.front(); }
    int openCount() const { return static_cast<int>(open_.size()); }
    // Presses the button labelled `label` of the dialog on screen. False, with one warning line,
    // when no dialog is open or it has no such button.
    bool Answer(Engine& engine, const std::string& label);

private:
    void Open(Dialog dialog, Debug& debug);

    std::deque<Dialog> open_;
};

}  // namespace engine
