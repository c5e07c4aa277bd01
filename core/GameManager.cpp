/*
 * Prepares a gameplay scene at start by finding the bird's input component, running the
 * initialisation list and muting the tagged music, then runs one callback list per frame and
 * another per physics step. The other operations pass requests from scene events on to the player,
 * the time control, the cutscene canvas, the hint label and the facades. SetControlls has no
 * effect until InitAllBehavior has filled Controller.
 */
#include "core/GameManager.h"

#include "core/IAdsCalling.h"
#include "core/IAnalytics.h"
#include "core/IControlSwitch.h"
#include "core/InstaceManager.h"
#include "core/KestMethods.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace Kest {

engine::Ref<GameManager> GameManager::s_Instance;

GameManager* GameManager::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

// Start calls this, and a scene event can call it again by name; a repeat searches for Controller
// afresh and runs the list again.
void GameManager::InitAllBehavior()
{
    engine().time.targetFrameRate = 60;
    // Cleared first, so a missing player or one without a control switch leaves no earlier find
    // behind. The search comes before the list runs, so an initialiser can already use
    // SetControlls.
    Controller = nullptr;
    if (engine::Animator* player = Player.get()) {
        for (const auto& component : player->gameObject().components()) {
            if (dynamic_cast<IControlSwitch*>(component.get())) {
                Controller = component.get();
                break;
            }
        }
    }
    m_InitAllBehavior.Run();
    if (engine::GameObject* music = engine().FindWithTag("BGM")) {
        if (auto* source = music->GetComponent<engine::AudioSource>())
            source->mute = true;
    }
}

void GameManager::SetControlls(bool value)
{
    // Controller is held as a plain component and cast back to the interface here; an empty
    // reference casts to null and the request is dropped.
    if (auto* controls = dynamic_cast<IControlSwitch*>(Controller.get()))
        controls->SetCanControl(value);
}

void GameManager::SetPlayerPosition(engine::Transform& t)
{
    if (engine::Animator* player = Player.get())
        KestMethods::Align(player->transform(), t);
}

void GameManager::TimeScale(float time)
{
    engine().timeControl.SetSpeed(time);
}

void GameManager::TimelinecanvasStatus(bool status)
{
    InstaceManager* instances = InstaceManager::Instance(engine());
    if (instances && instances->TimelineCavas)
        instances->TimelineCavas->SetActive(status);
}

void GameManager::changeHintText(const std::string& str)
{
    if (engine::Text* label = hintText.get())
        label->text = str;
}

void GameManager::GoogleAnalytic(const std::string& str)
{
    IAnalytics::Guarded([&str](IAnalytics& analytics) { analytics.LogScreen(str); });
    engine().debug.Log(str);
}

void GameManager::ShowAdds()
{
    if (!IAdsCalling::Guarded([](IAdsCalling& ads) { ads.ShowAds(); }))
        engine().debug.Log("Ads Error");
}

void GameManager::RewardedAds()
{
    // Guarded like ShowAdds: a missing or failing facade must not end the HUD's ad routine.
    if (!IAdsCalling::Guarded([](IAdsCalling& ads) { ads.ShowRewardedAds(); }))
        engine().debug.Log("Ads Error");
}

void GameManager::Awake()
{
    // The first manager to wake keeps the slot; once it is destroyed the reference reads null and
    // a later scene's manager can take it.
    if (!s_Instance)
        s_Instance = this;
}

void GameManager::Start()
{
    InitAllBehavior();
    // Written after the initialisation list, so on a first run the initialisers still see the
    // preference without this value.
    engine().preferences().SetInt("Tutorial", 1);
}

void GameManager::Update()
{
    m_TickUpdate.Run();
}

void GameManager::FixedUpdate()
{
    m_FixedTickUpdate.Run();
}

void GameManager::describe(engine::TypeBuilder<GameManager>& type)
{
    // Controller is not bound because InitAllBehavior finds it at run time.
    type.field("Player", &GameManager::Player)
        .field("deadRabbit", &GameManager::deadRabbit)
        .field("deadFox", &GameManager::deadFox)
        .field("stick", &GameManager::stick)
        .field("hintText", &GameManager::hintText);
    type.operation("InitAllBehavior", &GameManager::InitAllBehavior)
        .operation("SetControlls", &GameManager::SetControlls)
        .operation("SetPlayerPosition", &GameManager::SetPlayerPosition)
        .operation("TimeScale", &GameManager::TimeScale)
        .operation("TimelinecanvasStatus", &GameManager::TimelinecanvasStatus)
        .operation("changeHintText", &GameManager::changeHintText)
        .operation("GoogleAnalytic", &GameManager::GoogleAnalytic)
        .operation("ShowAdds", &GameManager::ShowAdds)
        .operation("RewardedAds", &GameManager::RewardedAds);
}

}  // namespace Kest
