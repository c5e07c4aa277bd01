/*
 * Forwards text to the engine's debug log, one operation per level, and registers the operations
 * by name so that scene events can use them. The component keeps no state of its own.
 */
#include "engine/log/DebugLogger.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

void DebugLogger::Log(const std::string& text)
{
    engine().debug.Log(text);
}

void DebugLogger::LogWarning(const std::string& text)
{
    engine().debug.LogWarning(text);
}

void DebugLogger::LogError(const std::string& text)
{
    engine().debug.LogError(text);
}

void DebugLogger::describe(TypeBuilder<DebugLogger>& type)
{
    type.operation("Log", &DebugLogger::Log)
        .operation("LogWarning", &DebugLogger::LogWarning)
        .operation("LogError", &DebugLogger::LogError);
}

}  // namespace engine
