/*
 * Raises a number and writes it to a label; the count still rises without a label, and the text
 * stays untouched until the first call.
 */
#include "missions/Counter.h"

#include <string>

#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Text.h"

void Counter::updatecount()
{
    ++count;
    if (engine::Text* label = checkpointCount.get())
        label->text = std::to_string(count);
}

void Counter::describe(engine::TypeBuilder<Counter>& type)
{
    type.field("checkpointCount", &Counter::checkpointCount).field("count", &Counter::count);
    type.operation("updatecount", &Counter::updatecount);
}
