/*
 * Raises a counter on each call, then gives camera feedback and a log line; the log is written
 * even without a camera manager.
 */
#include "missions/Checkpoint.h"

#include <charconv>

#include "camera/CameraManager.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

void Checkpoint::checkpoint()
{
    count += 1.0f;
    if (Kest::CameraManager* cameras = Kest::CameraManager::Instance(engine()))
        cameras->Shake();
    // Shortest form that reads back the same value: 3 prints as "3", 2.5 as "2.5".
    char text[32];
    // to_chars adds no terminating zero, so the text's length has to come from the returned end
    // pointer.
    const auto written = std::to_chars(text, text + sizeof text, count);
    engine().debug.Log(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

void Checkpoint::describe(engine::TypeBuilder<Checkpoint>& type)
{
    type.field("count", &Checkpoint::count).field("OnEnableEvent", &Checkpoint::OnEnableEvent);
    type.operation("checkpoint", &Checkpoint::checkpoint);
}
