#pragma once
// The gameplay HUD: the touch controls and their fade in focus mode, the hint panel, the action
// button, the mission complete and failed panels with the ads shown from them, the buttons that
// carry on from them (next, restart, random level, skip, rate) and the loading bar of scene
// reloads. Activities report to it through IMissionScreens, the scene toggles reach its control
// widgets through IHudControls; cutscenes, dialogue and focus shots
// switch its focus state.
//
// On the desktop the touch controls (`TouchOnly`: the move pad and the big jump, run and fly
// tiles) show only once the player has used touch input; with the keyboard, mouse or a gamepad the
// small key hints (`KeyHints`, labels the window keeps naming the player's bindings) show instead,
// following the device used last (engine::DesktopInput::lastDevice). What `Banner` names (the hint
// banner, its button, the level's skip button) is hidden through cutscenes (their start and end
// call ShowBanner) and once a result panel shows.

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/IHudControls.h"
#include "core/IMissionScreens.h"
#include "core/IUpdateOptimizer.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class Engine;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class UIManager : public engine::Component,
                  public IMissionScreens,
                  public IHudControls,
                  public IUpdateOptimizer {
public:
    static constexpr double kAdNoticeSeconds = 2.0;  // real time the ad notice shows before an ad
    static constexpr float kLoadDoneProgress = 0.9f;  // load progress at which the bar reads full

    bool InitFromGameManager = true;
    engine::Ref<engine::Button> ActionButton;          // hidden at start, armed by button relays
    engine::Ref<engine::CanvasGroup> ControlsGroup;    // the on-screen touch controls
    engine::Ref<engine::GameObject> OnFocusControls;   // offered while the camera is focused
    engine::Ref<engine::CanvasGroup> HUDIndicatorGroup;  // may be empty
    engine::Ref<engine::TweenAnimation> HintPanel;     // its tweens with id "Open" open it
    engine::Ref<engine::Button> InfoButton;
    engine::Ref<engine::Text> RewardCoinsTxt;
    engine::Ref<engine::Text> MissionRewardTxt;
    engine::Ref<engine::Text> HintTxt;
    engine::Ref<engine::GameObject> MissionCompletePanel;
    engine::Ref<engine::GameObject> MissionFailedPanel;
    engine::Ref<engine::GameObject> AdIsLoading;
    std::string RateUsLink;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::Slider> LoadingSlider;  // 0..1
    engine::Ref<engine::Text> LoadingText;      // percentage
    std::shared_ptr<engine::AsyncOperation> operation;  // the reload in progress
    engine::Ref<GameManager> gameManager;              // set by Init
    bool isFocus = false;
    int DoubleCoins = 0;
    std::vector<engine::Ref<engine::GameObject>> TouchOnly;    // shown after touch input only
    engine::Ref<engine::GameObject> KeyHints;                  // shown otherwise
    std::vector<engine::Ref<engine::GameObject>> Banner;       // hidden in cutscenes and on the panels

    // The registered HUD; when none is registered (or it was destroyed), the first one found.
    static UIManager* Instance(engine::Engine& engine);

    void Init();
    // Focus mode on or off; while a result panel shows, it stays on.
    void Focus(bool focus) override;
    void MissionComplete(int Coins) override;
    void MissionSkip(int Coins) override;
    void MissionFailed() override;
    void ChangeHint(const std::string& str) override;
    engine::Button* GetActionButton() override { return ActionButton.get(); }
    engine::CanvasGroup* GetControlsGroup() override { return ControlsGroup.get(); }
    engine::GameObject* GetOnFocusControls() override { return OnFocusControls.get(); }
    void pause();
    void Resume();
    void Timelinehandler(bool status);
    void Next();
    void RandomLevel();
    void Restart();
    void SkipLevel();
    void LoadScene(const std::string& str);
    void RateUs();
    void RateUsWithLink();
    static float BoolFloat(bool Value, float PositiveValue, float NegativeValue);
    static bool FloatBool(float value, float PositiveValue, float NegativeValue);
    void InputRigState(bool state);
    // Hides the shown objects of `Banner`, or shows again what it hid; not while a result panel shows.
    void ShowBanner(bool show);

    void AddUpdate() override;
    void RemoveUpdate() override;
    // The fader: moves the controls' (and indicators') alpha toward 0 in focus, 1 otherwise, by
    // at most one unit per second of game time.
    void TickUpdate() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<UIManager>& type);

private:
    engine::Routine InterstitialRoutine();
    engine::Routine RewardedRoutine();
    engine::Routine LoadingRoutine(std::string scene);
    // The complete or the failed panel is on screen.
    bool ResultShowing() const;
    // The cutscene manager's "skipped, and it was the level's last" pair of flags.
    bool LastCutsceneSkipped() const;
    void ShowLoadProgress(float progress);
    // Touch controls or key hints, by the device used last.
    void FollowDevice();

    int touchShown_ = -1;  // 1 touch controls shown, 0 key hints shown, -1 not yet chosen
    std::vector<engine::Ref<engine::GameObject>> bannerHidden_;  // what ShowBanner(false) hid

    static engine::Ref<UIManager> s_Instance;
};

}  // namespace Kest
