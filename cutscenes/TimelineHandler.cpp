/*
 * Moves a character between its own animation and a cutscene's. Init saves the animator's state
 * machine, IsTimeLine removes or restores it and re-parents the model, and LateUpdate keeps this
 * object on the model for as long as the manager reports a cutscene. The saved state machine is
 * the only thing a hand-back has to restore from, so it must be taken before the first hand-over.
 */
#include "cutscenes/TimelineHandler.h"

#include "core/KestMethods.h"
#include "cutscenes/TimelineManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Kest {

void TimelineHandler::Init()
{
    m_Animator = gameObject().GetComponent<engine::Animator>();
    // This has to run while the animator still holds its state machine. A repeat during a cutscene
    // would overwrite the saved one, which is why Start and IsTimeLine test isInit first.
    if (engine::Animator* animator = m_Animator.get())
        AnimatorController = animator->stateMachine();
    m_TimelineManager = TimelineManager::Instance();
    isInit = true;
}

void TimelineHandler::IsTimeLine(bool timeline)
{
    // A cutscene may take the character before its Start has run.
    if (!isInit)
        Init();
    if (engine::Animator* animator = m_Animator.get())
        animator->SetController(timeline ? nullptr : AnimatorController);
    engine::Animator* character = m_Character.get();
    if (!character)
        return;
    engine::Transform& model = character->transform();
    if (timeline && model.parent()) {
        model.SetParent(nullptr, true);
        return;
    }
    // Aligning comes before re-parenting because a model that was already a child would be carried
    // along by the move. With the object at x = 0 and the model at x = 5, the object goes to 5 and
    // the model then becomes its child without shifting.
    if (!timeline)
        KestMethods::Align(transform(), model);
    TakeModelBack(model);
}

void TimelineHandler::Start()
{
    if (!isInit)
        Init();
}

void TimelineHandler::LateUpdate()
{
    engine::Animator* character = m_Character.get();
    if (!isInit || !character)
        return;
    engine::Transform& model = character->transform();
    // Done after animation, so the object takes the model's pose of this frame rather than the
    // last one.
    if (InCutscene()) {
        KestMethods::Align(transform(), model);
        return;
    }
    if (model.parent() != &transform()) {
        model.localPosition = engine::Vector3(0.0f);
        engine::Quaternion rotation = model.localRotation;
        rotation.y = 0.0f;
        model.localRotation = rotation;
    }
}

bool TimelineHandler::InCutscene() const
{
    const TimelineManager* manager = m_TimelineManager.get();
    // The manager is the one found in Init; if there was none, or it is gone, the character counts
    // as in gameplay.
    return manager && manager->IsTimelinePlaying();
}

void TimelineHandler::TakeModelBack(engine::Transform& model)
{
    engine::GameObject& self = gameObject();
    self.SetActive(false);
    model.SetParent(&transform(), true);
    // The object ends active whatever its state was before the call.
    self.SetActive(true);
}

void TimelineHandler::describe(engine::TypeBuilder<TimelineHandler>& type)
{
    type.field("m_Character", &TimelineHandler::m_Character);
    type.operation("Init", &TimelineHandler::Init).operation("IsTimeLine", &TimelineHandler::IsTimeLine);
}

}  // namespace Kest
