#pragma once
// The local-notification service: the game schedules reminders and cancels those still pending.
// An EngineSystem, so a component finds it with `engine().GetSystem<engine::Notifier>()`.
// Implementations: DesktopNotifier (a schedule file, shown through the desktop's notifier) and
// RecordingNotifier (tests). Results are not reported: a failure costs an error line at most.

#include "engine/core/EngineSystem.h"
#include "engine/notify/Notification.h"

namespace engine {

class Debug;

class Notifier : public EngineSystem {
public:
    // Makes the service ready; with `cancelPending`, every notification scheduled earlier and not
    // yet delivered is dropped.
    virtual void Initialize(bool cancelPending, Debug& debug) = 0;
    // One notification, delivered `notification.delaySeconds` from now.
    virtual void Schedule(const Notification& notification, Debug& debug) = 0;
};

}  // namespace engine
