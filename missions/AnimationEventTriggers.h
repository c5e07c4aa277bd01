#pragma once
// Turns named animation events into scene events. The animator calls EventTrigger with the event's
// text argument (an animation event named "EventTrigger"); the first row with that exact name fires.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "missions/AnimationEvents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Kest {

class AnimationEventTriggers : public engine::Component {
public:
    std::vector<AnimationEvents> AnimationCallBacks;  // name-to-event table, searched in order

    // Fires the first row whose EventCallBack equals `name`; later rows of that name are never
    // reached, and a name with no row does nothing.
    void EventTrigger(const std::string& name);

    static void describe(engine::TypeBuilder<AnimationEventTriggers>& type);
};

}  // namespace Kest
