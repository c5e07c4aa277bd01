/*
 * Maps each argument kind to a constant English phrase that callers must not free; a value outside
 * the enumerators gives "?".
 */
#include "engine/event/EventArg.h"

namespace engine {

const char* ArgKindName(ArgKind kind)
{
    switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::String: return "a string";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Object: return "an object reference";
    }
    return "?";
}

}  // namespace engine
