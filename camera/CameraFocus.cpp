/*
 * Runs a timed camera shot: it switches a focus camera on, fires a start event, holds, then
 * switches the camera off, fires an end event and sets the player's controls and the HUD's focus
 * state. Focus starts the whole sequence as a routine; with EndManually set, that routine stops
 * while the camera is still live and FocusEnd starts a second one that finishes the job. Both
 * paths share Release and HandBack, so a shot ends in the same order either way.
 */
#include "camera/CameraFocus.h"

#include <string>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "core/IMissionScreens.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

namespace Kest {

// Returns at once; the shot plays out over later frames in the routine.
void CameraFocus::Focus()
{
    if (HasCamera())
        StartRoutine(Shot());
}

void CameraFocus::FocusEnd()
{
    if (HasCamera())
        StartRoutine(ManualEnd());
}

void CameraFocus::Start()
{
    // The focus camera is never live before its shot.
    if (engine::VirtualCameraBase* camera = VirtualCameraFocus.get())
        camera->gameObject().SetActive(false);
}

// With StartDelay 1, StartEventDelay 0.5 and FocusTimer 3, the cut comes at about 1 s, the start
// event at 1.5 s, the end blend at 4.5 s and the release at 4.6 s.
engine::Routine CameraFocus::Shot()
{
    co_await engine::WaitForSeconds{StartDelay};
    CutIn();
    co_await engine::WaitForSeconds{StartEventDelay};
    On_VirtualCameraFocus_Start.Invoke();
    co_await engine::WaitForSeconds{FocusTimer};
    // Set while the focus camera is still live, so the end blend is already in place when Release
    // switches the camera off.
    BlendModeChange(BlendModeEnd);
    co_await engine::WaitForSeconds{0.1};
    if (EndManually)
        co_return;  // live until FocusEnd
    Release();
    co_await engine::WaitForSeconds{EndEventDelay};
    HandBack();
}

// Does not set the end blend itself; it relies on Shot having done so before it stopped.
engine::Routine CameraFocus::ManualEnd()
{
    Release();
    co_await engine::WaitForSeconds{EndEventDelay};
    HandBack();
    // Last: deactivating this object ends its routines.
    gameObject().SetActive(!DisableAtEnd);
}

void CameraFocus::CutIn()
{
    // The start blend has to be in place before the camera is activated below, or the cut-in would
    // begin under the previous blend.
    BlendModeChange(BlendModeStart);
    engine::VirtualCameraBase* camera = VirtualCameraFocus.get();
    // Checked again because StartDelay has passed since HasCamera; without a camera, controls and
    // HUD are left as they were.
    if (!camera)
        return;
    camera->gameObject().SetActive(true);
    camera->m_Priority = Priority;
    GameManager* manager = GameManager::Instance(engine());
    engine::Animator* player = manager ? manager->Player.get() : nullptr;
    // With the flag off or no player, the camera keeps the follow target it already had; the
    // look-at target works the same way.
    if (player && FollowPlayer)
        camera->m_Follow = &player->transform();
    if (player && LookAtPlayer)
        camera->m_LookAt = &player->transform();
    // One flag drives both: OffControls true gives the HUD focus and turns the controls off, false
    // does the reverse.
    SetFocus(OffControls);
    if (manager)
        manager->SetControlls(!OffControls);
}

void CameraFocus::Release()
{
    if (engine::VirtualCameraBase* camera = VirtualCameraFocus.get()) {
        camera->gameObject().SetActive(false);
        camera->m_Priority = 0;
    }
}

// Listeners of the end event run before the controls change. With OnControls false the HUD stays
// focused and the controls stay off after the shot.
void CameraFocus::HandBack()
{
    On_VirtualCameraFocus_End.Invoke();
    SetFocus(!OnControls);
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->SetControlls(OnControls);
}

void CameraFocus::BlendModeChange(const engine::CameraBlendDefinition& blend)
{
    if (CameraManager* cameras = CameraManager::Instance(engine()))
        cameras->BlendModeChange(blend);
}

void CameraFocus::SetFocus(bool focus)
{
    if (IMissionScreens* hud = IMissionScreens::Instance(engine()))
        hud->Focus(focus);
}

// Guards both public entry points, so a missing camera costs a warning and no routine starts.
bool CameraFocus::HasCamera()
{
    if (VirtualCameraFocus)
        return true;
    engine().debug.LogWarning("CameraFocus \"" + gameObject().name() + "\": no VirtualCameraFocus, no shot");
    return false;
}

void CameraFocus::describe(engine::TypeBuilder<CameraFocus>& type)
{
    type.field("FocusTimer", &CameraFocus::FocusTimer)
        .field("Priority", &CameraFocus::Priority)
        .field("BlendModeStart", &CameraFocus::BlendModeStart)
        .field("BlendModeEnd", &CameraFocus::BlendModeEnd)
        .field("OffControls", &CameraFocus::OffControls)
        .field("OnControls", &CameraFocus::OnControls)
        .field("StartDelay", &CameraFocus::StartDelay)
        .field("StartEventDelay", &CameraFocus::StartEventDelay)
        .field("EndEventDelay", &CameraFocus::EndEventDelay)
        .field("EndManually", &CameraFocus::EndManually)
        .field("VirtualCameraFocus", &CameraFocus::VirtualCameraFocus)
        .field("FollowPlayer", &CameraFocus::FollowPlayer)
        .field("LookAtPlayer", &CameraFocus::LookAtPlayer)
        .field("DisableAtEnd", &CameraFocus::DisableAtEnd)
        .field("On_VirtualCameraFocus_Start", &CameraFocus::On_VirtualCameraFocus_Start)
        .field("On_VirtualCameraFocus_End", &CameraFocus::On_VirtualCameraFocus_End);
    type.operation("Focus", &CameraFocus::Focus).operation("FocusEnd", &CameraFocus::FocusEnd);
}

}  // namespace Kest
