#pragma once
// The main menu screen: sets up the sound faces, the first-run tutorial panel and the level count
// when it starts, and offers the links, the character choice and scene changes behind a loading
// screen. Its buttons call these operations through scene events.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class MainMenu : public engine::Component {
public:
    static constexpr double kLoadingSeconds = 2.5;  // real time the loading screen shows first
    static constexpr int kTotalLevels = 5;

    std::string RateUsLink;
    std::string MoreGamesLink;
    std::string PrivacyPolicyLink;
    // The fixed policy pages of Open_PrivacyPolicy: the alternate one while "AmazonAds" is non-zero.
    std::string DefaultPrivacyPolicy;
    std::string AlternatePrivacyPolicy;
    engine::Ref<engine::GameObject> Loading;
    std::shared_ptr<engine::AsyncOperation> operation;  // set by the loading routine
    std::string ButtonSound;                           // clip name; empty plays nothing
    engine::Ref<engine::GameObject> SoundOn;
    engine::Ref<engine::GameObject> SoundOff;
    engine::Ref<engine::GameObject> tutorailPanel;
    engine::Ref<engine::Button> PlayButton;

    void SceneLoad(const std::string& scene);
    // Master volume, 0 silent .. 1 full; lasts until the game ends, not stored.
    void Sound(float value);
    void SelectCharacter(int index);
    void PressButton();
    void ReturntoMainmenu();
    void RateUs();
    void MoreGames();
    void RateUsWithLink();
    void MoreGamesWithLink();
    void PrivacyPolicyWithLink();
    void Open_PrivacyPolicy();
    void ShowAdds();
    void GoogleAnalytic(const std::string& Msg);
    void DeviceChecker();

    void Start() override;

    static void describe(engine::TypeBuilder<MainMenu>& type);

private:
    engine::Routine LoadRoutine(std::string scene);
};
