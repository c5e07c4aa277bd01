/*
 * Runs the gameplay HUD around one flag, isFocus: Focus sets it and switches the player's control
 * at once, while the game manager's tick fades the control groups toward it. Mission results hide
 * the banner and show a panel, which then keeps focus mode from being switched off. Ads and scene
 * loads run as routines, so their callers return before the notice or the load is over. The level
 * to play is passed to the reloaded Gameplay scene through the stored Activity key.
 */
#include "screens/UIManager.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/ICutsceneState.h"
#include "core/InstaceManager.h"
#include "engine/core/Engine.h"
#include "engine/input/DesktopInput.h"
#include "engine/math/Mathf.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "missions/ActivityManager.h"
#include "screens/ScreenCalls.h"

namespace Kest {

namespace {

// Scene references may be empty; an empty one is skipped.
void Show(const engine::Ref<engine::GameObject>& object, bool value)
{
    if (engine::GameObject* target = object.get())
        target->SetActive(value);
}

void FadeToward(engine::CanvasGroup* group, float target, float maxDelta)
{
    if (group)
        group->alpha = engine::Mathf::MoveTowards(group->alpha, target, maxDelta);
}

}  // namespace

engine::Ref<UIManager> UIManager::s_Instance;

UIManager* UIManager::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

// Reached by one of two paths, chosen by InitFromGameManager: the manager's init event, subscribed
// in Awake, or Start. The controls begin at alpha 0, so outside focus mode the tick fades them in.
void UIManager::Init()
{
    gameManager = GameManager::Instance(engine());
    if (engine::CanvasGroup* controls = ControlsGroup.get())
        controls->alpha = 0.0f;
    if (engine::Button* action = ActionButton.get())
        action->gameObject().SetActive(false);
}

void UIManager::Focus(bool focus)
{
    // A result panel holds focus mode: a shot, a conversation or a cutscene that ends behind it
    // gives the player no control back.
    if (!focus && isFocus && ResultShowing())
        return;
    isFocus = focus;
    // Focus can be called before Init has stored the manager, so it is looked up then.
    GameManager* manager = gameManager ? gameManager.get() : GameManager::Instance(engine());
    if (manager)
        manager->SetControlls(!focus);
    // Input to the group is cut at once, while its alpha takes up to a second to follow in
    // TickUpdate.
    if (engine::CanvasGroup* controls = ControlsGroup.get())
        controls->interactable = !focus;
}

// The coin count is not used here. When the level's last cutscene was skipped, the panel shows
// with no ad and no change of focus mode.
void UIManager::MissionComplete(int)
{
    ShowBanner(false);
    Show(MissionCompletePanel, true);
    if (LastCutsceneSkipped())
        return;
    StartRoutine(InterstitialRoutine());
    Focus(true);
}

// Unlike MissionComplete, this asks for a rewarded ad and does not look at the cutscene flags.
void UIManager::MissionSkip(int)
{
    ShowBanner(false);
    Show(MissionCompletePanel, true);
    StartRoutine(RewardedRoutine());
    Focus(true);
}

void UIManager::MissionFailed()
{
    ShowBanner(false);
    Show(MissionFailedPanel, true);
    Focus(true);
}

void UIManager::ChangeHint(const std::string& str)
{
    if (engine::Button* info = InfoButton.get()) {
        info->gameObject().SetActive(false);
        // Hidden for a cutscene meanwhile: it stays hidden after it, as a new hint hides it.
        std::erase_if(bannerHidden_, [&](const engine::Ref<engine::GameObject>& o) { return o.get() == &info->gameObject(); });
    }
    if (engine::Text* hint = HintTxt.get())
        hint->text = str;
    // Restarted rather than played, so a hint that arrives while the panel is already open runs
    // the opening again.
    if (engine::TweenAnimation* panel = HintPanel.get())
        panel->DORestartById("Open");
}

void UIManager::pause()
{
    // Starts the ad notice and the ad only; the time hold and the pause menu are PauseMenu's work.
    StartRoutine(InterstitialRoutine());
}

void UIManager::Resume()
{
    Timelinehandler(true);
}

void UIManager::Timelinehandler(bool status)
{
    InstaceManager* instances = InstaceManager::Instance(engine());
    if (instances && instances->TimelineCavas)
        instances->TimelineCavas->SetActive(status);
}

void UIManager::Next()
{
    ActivityManager* activities = ActivityManager::Instance();
    if (activities)
        activities->NexActivityUnlock();
    engine::PreferenceStore& keys = engine().preferences();
    const int level = keys.GetInt("Activity");
    // Levels count from 0. With TotalLevels at 10, a stored 8 becomes 9 and play goes on in order;
    // a stored 9 is the last level, so a random one is drawn instead.
    if (level >= keys.GetInt("TotalLevels") - 1) {
        RandomLevel();
        return;
    }
    // Stored before NextActivity and the scene load, so that both find the new level.
    keys.SetInt("Activity", level + 1);
    engine().debug.Log("Next " + std::to_string(keys.GetInt("UnlockLevel")));
    if (activities)
        activities->NextActivity();
    Show(MissionCompletePanel, false);
    engine().scenes.LoadScene("Gameplay");
}

void UIManager::RandomLevel()
{
    // [0, TotalLevels); with no level count stored yet the draw is 0, the one level known to exist.
    const int level = engine().random.Range(0, engine().preferences().GetInt("TotalLevels"));
    // The draw does not exclude the level just played, so the same one can come up again.
    engine().preferences().SetInt("Activity", level);
    LoadScene("Gameplay");
}

void UIManager::Restart()
{
    LoadScene("Gameplay");
}

void UIManager::SkipLevel()
{
    if (ActivityManager* activities = ActivityManager::Instance())
        activities->SkipActivity();
}

void UIManager::LoadScene(const std::string& str)
{
    StartRoutine(LoadingRoutine(str));
}

void UIManager::RateUs()
{
    ScreenCalls::ShowRating(engine());
}

void UIManager::RateUsWithLink()
{
    ScreenCalls::OpenLink(engine(), RateUsLink);
}

float UIManager::BoolFloat(bool Value, float PositiveValue, float NegativeValue)
{
    return Value ? PositiveValue : NegativeValue;
}

// Undoes BoolFloat by comparing with the positive value alone, within float tolerance. With 1 as
// the positive value, 0.5 gives false just as 0 does; the negative value is ignored.
bool UIManager::FloatBool(float value, float PositiveValue, float)
{
    return engine::Mathf::Approximately(value, PositiveValue);
}

void UIManager::InputRigState(bool) {}

void UIManager::AddUpdate()
{
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_TickUpdate.Add(GameManager::TickOf(this));
}

// Builds the same TickOf handle that AddUpdate added. OnEnable and OnDisable pair the two calls,
// so a disabled HUD gets no ticks.
void UIManager::RemoveUpdate()
{
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_TickUpdate.Remove(GameManager::TickOf(this));
}

void UIManager::TickUpdate()
{
    FollowDevice();
    const float target = isFocus ? 0.0f : 1.0f;
    // Frame time serves directly as the alpha step: a frame of 0.02 s moves alpha by 0.02, so a
    // full fade takes one second.
    const float step = engine().time.deltaTime;
    FadeToward(ControlsGroup.get(), target, step);
    FadeToward(HUDIndicatorGroup.get(), target, step);
}

void UIManager::Awake()
{
    // The first HUD to wake keeps the slot while it exists; a later one does not replace it here.
    if (!s_Instance)
        s_Instance = this;
    IMissionScreens::Register(*this);
    if (!InitFromGameManager)
        return;
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_InitAllBehavior.Add(GameManager::m_InitAll::To<&UIManager::Init>(this));
}

void UIManager::OnEnable()
{
    AddUpdate();
}

void UIManager::Start()
{
    if (!InitFromGameManager)
        Init();
}

void UIManager::OnDisable()
{
    RemoveUpdate();
}

engine::Routine UIManager::InterstitialRoutine()
{
    Show(AdIsLoading, true);
    // Waits in real time, so the notice ends even while game time is held or slowed.
    co_await engine::WaitForSecondsRealtime{kAdNoticeSeconds};
    Show(AdIsLoading, false);
    // The manager's own ad call comes first; the direct call is for scenes without a manager.
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->ShowAdds();
    else
        ScreenCalls::ShowAds(engine());
}

engine::Routine UIManager::RewardedRoutine()
{
    Show(AdIsLoading, true);
    co_await engine::WaitForSecondsRealtime{kAdNoticeSeconds};
    Show(AdIsLoading, false);
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->RewardedAds();
    else
        ScreenCalls::ShowRewardedAds(engine());
}

// The scene name is taken by value because the routine lives on after LoadScene returns, when a
// string made from a literal such as "Gameplay" is already gone.
engine::Routine UIManager::LoadingRoutine(std::string scene)
{
    // Back to normal speed first, so slow motion does not carry on through the load.
    engine().timeControl.SetSpeed(1.0f);
    Show(Loading, true);
    operation = engine().scenes.LoadSceneAsync(scene);
    while (!operation->isDone) {
        ShowLoadProgress(operation->progress);
        co_await engine::NextFrame{};
    }
}

bool UIManager::ResultShowing() const
{
    const engine::GameObject* complete = MissionCompletePanel.get();
    const engine::GameObject* failed = MissionFailedPanel.get();
    // Tests the whole hierarchy, so a panel that is switched on under a hidden parent does not
    // count as showing.
    return (complete && complete->activeInHierarchy()) || (failed && failed->activeInHierarchy());
}

bool UIManager::LastCutsceneSkipped() const
{
    const ICutsceneState* cutscenes = ICutsceneState::Instance();
    return cutscenes && cutscenes->TimelineSkipped() && cutscenes->LastTimelineEnded();
}

void UIManager::ShowLoadProgress(float loadProgress)
{
    // Progress 0.45 gives 0.45 / 0.9 = 0.5, shown as "50%"; from 0.9 up the clamp holds it at
    // "100%".
    const float progress = engine::Mathf::Clamp01(loadProgress / kLoadDoneProgress);
    if (engine::Slider* slider = LoadingSlider.get())
        slider->SetValue(progress);
    if (engine::Text* label = LoadingText.get())
        label->text = std::to_string(std::lround(progress * 100.0f)) + "%";
}

void UIManager::FollowDevice()
{
    const int touch = engine().desktop.lastDevice == engine::DesktopInput::Device::Touch ? 1 : 0;
    // The starting value -1 matches neither state, so the first tick always sets both groups.
    // After that, objects are touched only when the kind of device changes.
    if (touch == touchShown_)
        return;
    touchShown_ = touch;
    for (const engine::Ref<engine::GameObject>& object : TouchOnly)
        Show(object, touch == 1);
    Show(KeyHints, touch == 0);
}

void UIManager::ShowBanner(bool show)
{
    if (show) {
        // Returning here keeps the hidden list, so a later call can still bring those objects
        // back.
        if (ResultShowing())
            return;
        for (const engine::Ref<engine::GameObject>& object : bannerHidden_)
            Show(object, true);
        bannerHidden_.clear();
        return;
    }
    for (const engine::Ref<engine::GameObject>& object : Banner) {
        // Only objects that are switched on are hidden and remembered. One that was already off
        // stays off when the banner returns, and a second hide in a row adds no duplicates.
        if (engine::GameObject* target = object.get(); target && target->activeSelf()) {
            target->SetActive(false);
            bannerHidden_.push_back(object);
        }
    }
}

void UIManager::describe(engine::TypeBuilder<UIManager>& type)
{
    // Links the names used in scene data to the members. State set at run time, such as operation
    // and gameManager, is not listed.
    type.field("InitFromGameManager", &UIManager::InitFromGameManager)
        .field("ActionButton", &UIManager::ActionButton)
        .field("ControlsGroup", &UIManager::ControlsGroup)
        .field("OnFocusControls", &UIManager::OnFocusControls)
        .field("HUDIndicatorGroup", &UIManager::HUDIndicatorGroup)
        .field("HintPanel", &UIManager::HintPanel)
        .field("InfoButton", &UIManager::InfoButton)
        .field("RewardCoinsTxt", &UIManager::RewardCoinsTxt)
        .field("MissionRewardTxt", &UIManager::MissionRewardTxt)
        .field("HintTxt", &UIManager::HintTxt)
        .field("MissionCompletePanel", &UIManager::MissionCompletePanel)
        .field("MissionFailedPanel", &UIManager::MissionFailedPanel)
        .field("AdIsLoading", &UIManager::AdIsLoading)
        .field("RateUsLink", &UIManager::RateUsLink)
        .field("Loading", &UIManager::Loading)
        .field("LoadingSlider", &UIManager::LoadingSlider)
        .field("LoadingText", &UIManager::LoadingText)
        .field("isFocus", &UIManager::isFocus)
        .field("DoubleCoins", &UIManager::DoubleCoins)
        .field("TouchOnly", &UIManager::TouchOnly)
        .field("KeyHints", &UIManager::KeyHints)
        .field("Banner", &UIManager::Banner);
    // Scene events call these by name, so a renamed method should keep its string here.
    type.operation("Init", &UIManager::Init)
        .operation("Focus", &UIManager::Focus)
        .operation("MissionComplete", &UIManager::MissionComplete)
        .operation("MissionSkip", &UIManager::MissionSkip)
        .operation("MissionFailed", &UIManager::MissionFailed)
        .operation("pause", &UIManager::pause)
        .operation("Resume", &UIManager::Resume)
        .operation("Timelinehandler", &UIManager::Timelinehandler)
        .operation("Next", &UIManager::Next)
        .operation("RandomLevel", &UIManager::RandomLevel)
        .operation("Restart", &UIManager::Restart)
        .operation("SkipLevel", &UIManager::SkipLevel)
        .operation("LoadScene", &UIManager::LoadScene)
        .operation("ChangeHint", &UIManager::ChangeHint)
        .operation("RateUs", &UIManager::RateUs)
        .operation("RateUsWithLink", &UIManager::RateUsWithLink)
        .operation("InputRigState", &UIManager::InputRigState)
        .operation("ShowBanner", &UIManager::ShowBanner);
}

}  // namespace Kest
