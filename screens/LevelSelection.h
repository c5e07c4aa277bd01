#pragma once
// The level selection: unlocks the level buttons up to "UnlockLevel" when it starts, and starts a
// level by storing its number in "Activity" and loading "Gameplay" behind the loading screen,
// asking for an interstitial every frame while the load runs. Button i calls playLevel(i); child 0
// of each button is its locked face, child 1 its unlocked face, and the scene presents every button
// locked (code only unlocks).
//
// Around that, for the player: the label bestTexts[i] shows level i's best result once it has one
// (save/LevelBests.h), and firstLevelHint shows only while level 0 is the only open level.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class LevelSelection : public engine::Component {
public:
    static constexpr double kLoadingSeconds = 2.5;  // real time the loading screen shows first

    std::string RateUsLink;
    engine::Ref<engine::GameObject> Loading;
    std::shared_ptr<engine::AsyncOperation> operation;  // set by the loading routine
    int LevelUnlockNum = 0;                            // "UnlockLevel" as read at start
    std::string ButtonSound;                           // clip name; empty plays nothing
    std::vector<engine::Ref<engine::Button>> levels;   // index = level number
    engine::Ref<engine::GameObject> tutorailPanel;
    std::vector<engine::Ref<engine::Text>> bestTexts;  // index = level number; entries may be empty
    engine::Ref<engine::GameObject> firstLevelHint;    // "start with the first level"

    void playLevel(int levelNumber);
    void SceneLoad(const std::string& scene);
    void returntoMainmenu();
    void RateUs();
    void RateUsWithLink();
    void PressButton();
    void ShowAdds();

    void Start() override;

    static void describe(engine::TypeBuilder<LevelSelection>& type);

private:
    engine::Routine LoadRoutine(std::string scene);
    static void Unlock(engine::Button& button);
    void ShowBests();
};
