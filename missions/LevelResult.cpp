/*
 * Keeps one run's state in running, strikes and startedAt_: Begin resets them, Strike and Record
 * act only while running holds and the object is active, and Record hands the figure chosen by
 * LevelBests::MeasureOf to LevelBests::Offer.
 */
#include "missions/LevelResult.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "save/LevelBests.h"

void LevelResult::Begin()
{
    strikes = 0;
    running = true;
    startedAt_ = engine().time.time;
    begun_ = true;
}

void LevelResult::Strike()
{
    if (running && isActiveAndEnabled())
        ++strikes;
}

void LevelResult::Record()
{
    if (!running || !isActiveAndEnabled())
        return;
    // Cleared before the measure is looked at, so a level that keeps no best still ends its run
    // here.
    running = false;
    const LevelBests::Measure measure = LevelBests::MeasureOf(Level);
    const int result = measure == LevelBests::Measure::Time ? ElapsedMilliseconds() : strikes;
    if (measure == LevelBests::Measure::None)
        return;
    if (LevelBests::Offer(engine().preferences(), Level, result))
        engine().debug.Log("Level" + std::to_string(Level) + " best: " + std::to_string(result));
}

int LevelResult::ElapsedMilliseconds() const
{
    if (!begun_)
        return 0;
    // Rounds to the nearest millisecond: 12.3456 s gives 12346.
    return static_cast<int>(std::lround((engine().time.time - startedAt_) * 1000.0));
}

void LevelResult::describe(engine::TypeBuilder<LevelResult>& type)
{
    type.field("Level", &LevelResult::Level);
    type.operation("Begin", &LevelResult::Begin)
        .operation("Strike", &LevelResult::Strike)
        .operation("Record", &LevelResult::Record);
}
