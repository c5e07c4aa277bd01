#include "core/InstaceManager.h"

#include <string>

#include "core/GameManager.h"
#include "core/ICameraRig.h"
#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

namespace Kest {

engine::Ref<InstaceManager> InstaceManager::s_Instance;

InstaceManager* InstaceManager::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

void InstaceManager::CameraBlend()
{
    StartRoutine(BlendReset());
}

void InstaceManager::setPlayer(bool Bool)
{
    GameManager* manager = GameManager::Instance(engine());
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
    GameManager* manager = GameManager::Instance(engine());
    if (manager && manager->deadFox)
        manager->deadFox->SetActive(Status);
}

void InstaceManager::Awake()
{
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
    if (brain)
        brain->m_DefaultBlend.m_Time = 2.0f;
}

void InstaceManager::SetStick(int index, bool visible)
{
    GameManager* manager = GameManager::Instance(engine());
    if (!manager)
        return;
    if (index < 0 || index >= static_cast<int>(manager->stick.size())) {
        engine().debug.LogWarning("No stick at index " + std::to_string(index) + " (the game manager has " +
                                  std::to_string(manager->stick.size()) + ")");
        return;
    }
    if (engine::GameObject* target = manager->stick[static_cast<std::size_t>(index)].get())
        target->SetActive(visible);
}

void InstaceManager::describe(engine::TypeBuilder<InstaceManager>& type)
{
    type.field("controls", &InstaceManager::controls).field("TimelineCavas", &InstaceManager::TimelineCavas);
    type.operation("CameraBlend", &InstaceManager::CameraBlend)
        .operation("setPlayer", &InstaceManager::setPlayer)
        .operation("stick", &InstaceManager::stick)
        .operation("stickOff", &InstaceManager::stickOff)
        .operation("deadRabbit", &InstaceManager::deadRabbit)
        .operation("deadfox", &InstaceManager::deadfox);
}

}  // namespace Kest
