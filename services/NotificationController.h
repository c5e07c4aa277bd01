#pragma once
// Sets up the reminders: when it starts it makes a copy of its template (the object carrying
// VelAppNotifications) under its own object and clears every reminder still pending, since the
// player is back. The first controller to wake keeps its object through scene loads, so the one
// in the start scene serves the whole run.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

class NotificationController : public engine::Component {
public:
    engine::Ref<engine::GameObject> NotificationsTemplate;  // copied under this object at start
    float DelayInRequest = 4.0f;                            // seconds; kept for the scenes, read by nothing

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<NotificationController>& type);

private:
    inline static engine::Ref<NotificationController> s_Instance;
};
