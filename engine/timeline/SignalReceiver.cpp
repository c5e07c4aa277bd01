/*
 * Registers a receiver's signal name and its reaction as fields of the type.
 */
#include "engine/timeline/SignalReceiver.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void SignalReceiver::describe(TypeBuilder<SignalReceiver>& type)
{
    type.field("signal", &SignalReceiver::signal).field("reaction", &SignalReceiver::reaction);
}

}  // namespace engine
