/*
 * Turns the stored level number into one active mission and passes outcome calls on to it.
 * NextActivity takes the number from PlayableLevel, finds its row and remembers the activity in
 * currentActivity, which the complete, fail and skip calls then act on. Nothing here moves
 * "Activity" on to the next level, so the caller stores the new number before calling
 * NextActivity.
 */
#include "missions/ActivityManager.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "missions/Activity.h"
#include "save/SaveKeys.h"

namespace Kest {

engine::Ref<ActivityManager> ActivityManager::s_Instance;

void ActivityManager::Init()
{
    NextActivity();
}

void ActivityManager::NextActivity()
{
    // Switching off first means that replaying the same level still enables its activity afresh,
    // which clears its ended state. The member Activity hides the class name here, hence
    // Kest::Activity.
    for (const ActivityData& row : Activity) {
        if (Kest::Activity* activity = row.m_Activity.get())
            activity->gameObject().SetActive(false);
    }
    const int level = PlayableLevel();
    for (const ActivityData& row : Activity) {
        Kest::Activity* activity = row.m_Activity.get();
        if (row.LevelIndex != level || !activity)
            continue;
        // Set before Select, because enabling runs at once and whatever it sets off should already
        // find the new mission here.
        currentActivity = activity;
        activity->Select();
        return;
    }
}

void ActivityManager::CurrentActivityComplete()
{
    Kest::Activity* activity = currentActivity.get();
    if (!activity)
        return;
    // Read before the call, since afterwards the flag is set even when this very call ended the
    // mission.
    const bool ended = activity->HasEnded();  // then the activity only logs the refusal
    activity->ActivityComplete();
    if (!ended)
        Analytics(*activity, "Skip");
}

void ActivityManager::CurrentActivityFailed()
{
    Kest::Activity* activity = currentActivity.get();
    if (!activity)
        return;
    const bool ended = activity->HasEnded();  // then the activity only logs the refusal
    activity->ActivityFailed();
    if (!ended)
        Analytics(*activity, "failed");
}

// With both values at 3 the unlock becomes 4; a second call then compares 3 with 4 and changes
// nothing. Replaying level 1 leaves it alone too.
void ActivityManager::NexActivityUnlock()
{
    engine::PreferenceStore& preferences = engine().preferences();
    const int unlocked = preferences.GetInt(SaveKeys::UnlockLevel);
    if (preferences.GetInt(SaveKeys::Activity) == unlocked)
        preferences.SetInt(SaveKeys::UnlockLevel, unlocked + 1);
}

void ActivityManager::SkipActivity()
{
    if (Kest::Activity* activity = currentActivity.get())
        activity->ActivitySkipped();
}

void ActivityManager::Awake()
{
    // The first manager to wake stays registered; a later one does not replace it, yet still adds
    // its own Init below.
    if (!s_Instance)
        s_Instance = this;
    if (!InitFromGameManager)
        return;
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_InitAllBehavior.Add(GameManager::m_InitAll::To<&ActivityManager::Init>(this));
}

int ActivityManager::PlayableLevel() const
{
    engine::PreferenceStore& preferences = engine().preferences();
    const int stored = preferences.GetInt(SaveKeys::Activity);
    int last = -1;
    for (const ActivityData& row : Activity)
        last = std::max(last, row.LevelIndex);
    // A table without a level of 0 or more leaves last negative; returning here also keeps the
    // clamp below from getting an upper bound under its lower one.
    if (last < 0 || (stored >= 0 && stored <= last))
        return stored;
    // With last 5, stored 7 and "UnlockLevel" 3, level 3 is played; with "UnlockLevel" 9 it is 5,
    // and a stored -2 gives 0.
    const int unlocked = std::clamp(preferences.GetInt(SaveKeys::UnlockLevel), 0, last);
    const int level = std::clamp(stored, 0, unlocked);
    engine().debug.LogWarning("\"Activity\" " + std::to_string(stored) + " is no level (0 to " + std::to_string(last) +
                              "); playing level " + std::to_string(level));
    preferences.SetInt(SaveKeys::Activity, level);
    return level;
}

// The activity's analytics line: its object's name followed by `suffix`.
void ActivityManager::Analytics(const Kest::Activity& activity, const char* suffix) const
{
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->GoogleAnalytic(activity.gameObject().name() + suffix);
}

void ActivityManager::describe(engine::TypeBuilder<ActivityManager>& type)
{
    type.field("InitFromGameManager", &ActivityManager::InitFromGameManager).field("Activity", &ActivityManager::Activity);
    type.operation("Init", &ActivityManager::Init)
        .operation("NextActivity", &ActivityManager::NextActivity)
        .operation("CurrentActivityComplete", &ActivityManager::CurrentActivityComplete)
        .operation("CurrentActivityFailed", &ActivityManager::CurrentActivityFailed)
        .operation("NexActivityUnlock", &ActivityManager::NexActivityUnlock)
        .operation("SkipActivity", &ActivityManager::SkipActivity);
}

}  // namespace Kest
