#pragma once
// The reminder: when the player leaves (the app loses focus) one local notification is scheduled
// three hours ahead, titled with the game's name and saying one of the configured texts picked at
// random; when the player comes back every pending one is cancelled. It works through the
// engine's Notifier and looks at no result.

#include <string>

#include "engine/scene/Component.h"
#include "services/AppNotifications.h"

namespace engine {
class Notifier;
template <class T>
class TypeBuilder;
}  // namespace engine

class VelAppNotifications : public engine::Component {
public:
    AppNotifications messeges;  // the texts: AddIds::Notifications, taken when it wakes
    std::string messege;        // the text chosen last
    int index = 0;              // its index in messeges

    // How far ahead a reminder is due: 180 minutes of wall-clock time.
    static constexpr double kReminderDelaySeconds = 180.0 * 60.0;

    void Awake() override;
    void OnApplicationFocus(bool focus) override;

    static void describe(engine::TypeBuilder<VelAppNotifications>& type);

private:
    void ScheduleReminder(engine::Notifier& notifier);
};
