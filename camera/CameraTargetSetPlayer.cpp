/*
 * Points a virtual camera at the bird's model once the model can be found. OnEnable starts a
 * routine that waits for the game manager, asks BirdModel for the transform and assigns it a
 * single time, so each new enable repeats the search.
 */
#include "camera/CameraTargetSetPlayer.h"

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

namespace Kest {

void CameraTargetSetPlayer::OnEnable()
{
    StartRoutine(AssignWhenReady());
}

engine::Routine CameraTargetSetPlayer::AssignWhenReady()
{
    // Checks once per frame with no time limit, since the manager may appear later than this
    // object.
    while (!GameManager::Instance(engine()))
        co_await engine::NextFrame{};
    engine::VirtualCameraBase* camera = GetComponent<engine::VirtualCameraBase>();
    engine::Transform* model = BirdModel();
    if (!camera || !model) {
        engine().debug.LogWarning("CameraTargetSetPlayer \"" + gameObject().name() +
                                  "\": needs a virtual camera here and the bird's model below the game manager's Player");
        co_return;
    }
    // The two flags are independent; a cleared one leaves that target of the camera as configured.
    if (SetFollow)
        camera->m_Follow = model;
    if (SetLookAt)
        camera->m_LookAt = model;
}

engine::Transform* CameraTargetSetPlayer::BirdModel()
{
    GameManager* manager = GameManager::Instance(engine());
    engine::Animator* player = manager ? manager->Player.get() : nullptr;
    if (!player)
        return nullptr;
    engine::GameObject& bird = player->gameObject();
    // The search begins at the children because the Player object carries an Animator itself,
    // which must not be taken for the model.
    for (int i = 0; i < bird.childCount(); ++i) {
        if (auto* model = bird.GetChild(i).GetComponentInChildren<engine::Animator>(true))
            return &model->transform();
    }
    return nullptr;
}

void CameraTargetSetPlayer::describe(engine::TypeBuilder<CameraTargetSetPlayer>& type)
{
    type.field("SetFollow", &CameraTargetSetPlayer::SetFollow).field("SetLookAt", &CameraTargetSetPlayer::SetLookAt);
}

}  // namespace Kest
