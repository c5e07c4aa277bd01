/*
 * Passes scene-event calls on to the object that owns what is being switched: HUD calls go through
 * IHudControls or IMissionScreens, the rest mostly through the GameManager. Targets are looked up
 * afresh on each call, so the stored instance is the only state kept here. A missing HUD part ends
 * in a warning from NoHud, while a missing GameManager, player or prop is passed over silently.
 */
#include "core/InstaceManager.h"

#include <string>

#include "core/GameManager.h"
#include "core/ICameraRig.h"
#include "core/IHudControls.h"
#include "core/IMissionScreens.h"
#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"

namespace Kest {

engine::Ref<InstaceManager> InstaceManager::s_Instance;

InstaceManager* InstaceManager::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

void InstaceManager::OnFocus()
{
    IHudControls* hud = IHudControls::Instance(engine());
    engine::GameObject* focusControls = hud ? hud->GetOnFocusControls() : nullptr;
    // Null covers both a scene without a HUD and a HUD without focus controls, so the two cases
    // give the same warning.
    if (!focusControls)
        return NoHud("OnFocus");
    focusControls->SetActive(true);
}

void InstaceManager::playerControls(bool Controls)
{
    IHudControls* hud = IHudControls::Instance(engine());
    engine::CanvasGroup* group = hud ? hud->GetControlsGroup() : nullptr;
    if (!group)
        return NoHud("playerControls");
    // SetFOcusCOntrols(false) parents the focus controls under this same object, so switching it
    // can affect them too.
    group->gameObject().SetActive(Controls);
}

void InstaceManager::SetFOcusCOntrols(bool val)
{
    IHudControls* hud = IHudControls::Instance(engine());
    engine::GameObject* focusControls = hud ? hud->GetOnFocusControls() : nullptr;
    engine::CanvasGroup* group = hud ? hud->GetControlsGroup() : nullptr;
    // With val true the touch-control group may be missing, because only `controls` is needed.
    // With val false a missing group leaves parent null, and the call warns without moving
    // anything.
    engine::GameObject* parent = val ? controls.get() : (group ? &group->gameObject() : nullptr);
    if (!focusControls || !parent)
        return NoHud("SetFOcusCOntrols");
    focusControls->transform().SetParent(&parent->transform(), true);
}

void InstaceManager::ChangeHint(const std::string& str)
{
    IMissionScreens* hud = IMissionScreens::Instance(engine());
    if (!hud)
        return NoHud("ChangeHint");
    hud->ChangeHint(str);
}

void InstaceManager::GoogleAnalytics(const std::string& str)
{
    // Without a GameManager the name is dropped and nothing is logged.
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->GoogleAnalytic(str);
}

void InstaceManager::CameraBlend()
{
    StartRoutine(BlendReset());
}

void InstaceManager::setPlayer(bool Bool)
{
    GameManager* manager = GameManager::Instance(engine());
    // Player is an Animator, so it is the object carrying it that gets switched.
    if (manager && manager->Player)
        manager->Player->gameObject().SetActive(Bool);
}

void InstaceManager::stick(int Index)
{
    SetStick(Index, true);
}

void InstaceManager::stickOff(int Index)
{
    SetStick(Index, false);
}

void InstaceManager::deadRabbit(bool Status)
{
    GameManager* manager = GameManager::Instance(engine());
    if (manager && manager->deadRabbit)
        manager->deadRabbit->SetActive(Status);
}

void InstaceManager::deadfox(bool Status)
{
    // This is the same deadFox that FoxAi::onClick places and shows, so false hides that body
    // again.
    GameManager* manager = GameManager::Instance(engine());
    if (manager && manager->deadFox)
        manager->deadFox->SetActive(Status);
}

void InstaceManager::Awake()
{
    // The first instance to wake is kept; a later one does not displace it.
    if (!s_Instance)
        s_Instance = this;
}

engine::Routine InstaceManager::BlendReset()
{
    // The camera manager's brain, reached without depending on the camera folder.
    engine::Ref<engine::Component> rig;
    engine::Ref<engine::CameraBrain> brain = ICameraRig::GameplayBrain(engine(), rig);
    if (!brain)
        co_return;
    brain->m_DefaultBlend.m_Time = 0.0f;
    co_await engine::WaitForSeconds{1.0};
    // The brain can be destroyed during the wait, so the Ref is tested again before the write. The
    // 2 s is fixed, not the value read before the cut, so a blend time configured differently is
    // not brought back.
    if (brain)
        brain->m_DefaultBlend.m_Time = 2.0f;
}

void InstaceManager::SetStick(int index, bool visible)
{
    GameManager* manager = GameManager::Instance(engine());
    if (!manager)
        return;
    // With three sticks, indices 0 to 2 pass, while -1 and 3 are logged and dropped.
    if (index < 0 || index >= static_cast<int>(manager->stick.size())) {
        engine().debug.LogWarning("No stick at index " + std::to_string(index) + " (the game manager has " +
                                  std::to_string(manager->stick.size()) + ")");
        return;
    }
    // An empty slot inside the range is skipped without a warning.
    if (engine::GameObject* target = manager->stick[static_cast<std::size_t>(index)].get())
        target->SetActive(visible);
}

void InstaceManager::NoHud(const char* operation)
{
    engine().debug.LogWarning(std::string("InstaceManager.") + operation + ": the scene has no HUD with that control");
}

void InstaceManager::describe(engine::TypeBuilder<InstaceManager>& type)
{
    type.field("controls", &InstaceManager::controls).field("TimelineCavas", &InstaceManager::TimelineCavas);
    // The strings are independent of the C++ names, so a method can be renamed while its
    // registered name stays the same.
    type.operation("OnFocus", &InstaceManager::OnFocus)
        .operation("playerControls", &InstaceManager::playerControls)
        .operation("SetFOcusCOntrols", &InstaceManager::SetFOcusCOntrols)
        .operation("ChangeHint", &InstaceManager::ChangeHint)
        .operation("GoogleAnalytics", &InstaceManager::GoogleAnalytics)
        .operation("CameraBlend", &InstaceManager::CameraBlend)
        .operation("setPlayer", &InstaceManager::setPlayer)
        .operation("stick", &InstaceManager::stick)
        .operation("stickOff", &InstaceManager::stickOff)
        .operation("deadRabbit", &InstaceManager::deadRabbit)
        .operation("deadfox", &InstaceManager::deadfox);
}

}  // namespace Kest
