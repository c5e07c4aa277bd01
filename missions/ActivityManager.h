#pragma once
// Selects the mission of the current level: NextActivity switches every activity of the table off
// and switches on the first row's whose LevelIndex equals the "Activity" preference. A stored level
// below 0 or past the table's last one is brought into the levels open to the player (0 to
// "UnlockLevel") and stored back, with one warning. Started by the game manager's initialisation
// list (InitFromGameManager) or by the environment loader calling Init. The HUD's next and skip
// buttons call NexActivityUnlock, NextActivity and SkipActivity.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "missions/ActivityData.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Kest {

class Activity;

class ActivityManager : public engine::Component {
public:
    bool InitFromGameManager = true;      // start the sequence from the game manager's initialisation list
    std::vector<ActivityData> Activity;   // the level table, in scene order; the manager owns no activity
    engine::Ref<Kest::Activity> currentActivity;  // the activity selected last; none until a selection succeeds

    // The manager registered when it woke, as stored: no search, null when there is none.
    static ActivityManager* Instance() { return s_Instance.get(); }

    // NextActivity.
    void Init();
    // Switches every row's activity off, then on the first row matching "Activity" (brought into
    // range first). A level inside the range with no row of its own leaves no activity active, and
    // currentActivity keeps its previous value.
    void NextActivity();
    // currentActivity completes at once, then the line "<name>Skip" (neither once it has ended).
    void CurrentActivityComplete();
    // currentActivity fails, then the line "<name>failed" (neither once it has ended).
    void CurrentActivityFailed();
    // Raises "UnlockLevel" by one when "Activity" equals it (the level just played was the furthest).
    void NexActivityUnlock();
    // currentActivity is skipped.
    void SkipActivity();

    void Awake() override;

    static void describe(engine::TypeBuilder<ActivityManager>& type);

private:
    // "Activity", or, when it lies outside 0 to the table's last level, the nearest level open to the
    // player, stored back with one warning.
    int PlayableLevel() const;
    void Analytics(const Kest::Activity& activity, const char* suffix) const;

    static engine::Ref<ActivityManager> s_Instance;
};

}  // namespace Kest
