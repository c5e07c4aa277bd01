#pragma once
// Writes fixed lines to the debug log from scene events (handy for wiring and for demos).

#include <string>

#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class DebugLogger : public Component {
public:
    void Log(const std::string& text);
    void LogWarning(const std::string& text);
    void LogError(const std::string& text);

    static void describe(TypeBuilder<DebugLogger>& type);
};

}  // namespace engine
