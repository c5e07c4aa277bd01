#pragma once
// The one fixed argument a scene-event call carries: none, int, float, string, bool or an object.

#include <string>

#include "engine/core/Ref.h"

namespace engine {

enum class ArgKind { None, Int, Float, String, Bool, Object };

const char* ArgKindName(ArgKind kind);

struct EventArg {
    ArgKind kind = ArgKind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string stringValue;
    Ref<Object> objectValue;
};

}  // namespace engine
