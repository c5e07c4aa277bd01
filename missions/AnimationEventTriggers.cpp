/*
 * Looks up an animation event's name in a table and invokes the scene event stored beside it.
 */
#include "missions/AnimationEventTriggers.h"

#include "engine/registry/TypeBuilder.h"

namespace Kest {

void AnimationEventTriggers::EventTrigger(const std::string& name)
{
    for (const AnimationEvents& row : AnimationCallBacks) {
        if (row.EventCallBack == name) {
            row.OnEventCallBack.Invoke();
            // Leaving here limits one call to one row and ends the walk over the table once the
            // event's calls have run.
            return;
        }
    }
}

void AnimationEventTriggers::describe(engine::TypeBuilder<AnimationEventTriggers>& type)
{
    type.field("AnimationCallBacks", &AnimationEventTriggers::AnimationCallBacks);
    type.operation("EventTrigger", &AnimationEventTriggers::EventTrigger);
}

}  // namespace Kest
