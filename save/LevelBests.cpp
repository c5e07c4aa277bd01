/*
 * Maps a level to its kind of best and its preference key, and replaces a stored best only with a
 * lower result.
 */
#include "save/LevelBests.h"

#include "engine/storage/PreferenceStore.h"
#include "save/SaveKeys.h"

LevelBests::Measure LevelBests::MeasureOf(int level)
{
    switch (level) {
    case 0:
    case 3: return Measure::Strikes;
    case 4: return Measure::Time;
    default: return Measure::None;
    }
}

const char* LevelBests::KeyOf(int level)
{
    // Must name the same levels as MeasureOf.
    switch (level) {
    case 0: return SaveKeys::BestStrikes0;
    case 3: return SaveKeys::BestStrikes3;
    case 4: return SaveKeys::BestTime4;
    default: return nullptr;
    }
}

int LevelBests::Read(engine::PreferenceStore& keys, int level)
{
    const char* key = KeyOf(level);
    return key ? keys.GetInt(key) : 0;
}

bool LevelBests::Offer(engine::PreferenceStore& keys, int level, int result)
{
    const char* key = KeyOf(level);
    if (!key || result < 1)
        return false;
    const int best = keys.GetInt(key);
    // With 12 stored, 12 is refused and 11 passes; a stored 0 lets the first result in.
    if (best > 0 && result >= best)
        return false;
    keys.SetInt(key, result);
    return true;
}
