#pragma once
// Answers one signal of the timelines: when a signal track bound to this object passes a marker
// named `signal`, every enabled receiver on the object with that name invokes its `reaction`.
// An object that answers several signals carries one receiver per signal.

#include <string>

#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class SignalReceiver : public Component {
public:
    std::string signal;
    SceneEvent reaction;

    static void describe(TypeBuilder<SignalReceiver>& type);
};

}  // namespace engine
