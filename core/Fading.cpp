/*
 * Runs one fade at a time as a routine that sets the overlay to the opposite opacity, waits, then
 * moves it frame by frame to the target and fires OnFadeEnd. With FadeOutOnLoad set, the first
 * fade starts from Init through the game manager's list, or from Start when InitFromGameManager is
 * off.
 */
#include "core/Fading.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"

namespace Kest {

engine::Ref<Fading> Fading::s_Instance;

Fading* Fading::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

void Fading::Init()
{
    if (FadeOutOnLoad)
        DoFading(FadingMode::FadeOut, 1.0f, 1.0f);
}

void Fading::DoFading(FadingMode Mode, float Speed, float wait)
{
    StopRoutine(fade_);
    fade_ = StartRoutine(FadeRoutine(Mode, Speed, wait));
}

void Fading::DoFadingDo()
{
    DoFading(FadingMode::FadeOut, 1.0f, 1.0f);
}

void Fading::Awake()
{
    if (!s_Instance)
        s_Instance = this;
    if (!InitFromGameManager)
        return;
    // Added in Awake because the manager runs this list from its own Start; with no manager, the
    // load fade does not start by itself.
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_InitAllBehavior.Add(GameManager::m_InitAll::To<&Fading::Init>(this));
}

void Fading::Start()
{
    if (!InitFromGameManager && FadeOutOnLoad)
        DoFading(FadingMode::FadeOut, 1.0f, 1.0f);
}

engine::Routine Fading::FadeRoutine(FadingMode mode, float speed, float wait)
{
    engine::CanvasGroup* overlay = Fader.get();
    if (!overlay) {
        engine().debug.LogError("Fading on '" + gameObject().name() + "' has no Fader overlay");
        co_return;
    }
    overlay->blocksRaycasts = true;
    overlay->alpha = mode == FadingMode::FadeOut ? 1.0f : 0.0f;
    overlay->gameObject().SetActive(true);
    co_await engine::WaitForSeconds{wait};
    const float target = static_cast<float>(static_cast<int>(mode));
    // Fader is read again each frame because the overlay can be destroyed while the routine is
    // suspended; the loop then ends without firing OnFadeEnd.
    while (engine::CanvasGroup* group = Fader.get()) {
        if (engine::Mathf::Approximately(group->alpha, target)) {
            group->alpha = target;
            group->blocksRaycasts = false;
            OnFadeEnd.Invoke(*this);
            co_return;
        }
        // With speed 2 and a 0.02 s frame the opacity moves 0.04, so a full fade takes about 25
        // frames.
        group->alpha = engine::Mathf::MoveTowards(group->alpha, target, speed * engine().time.deltaTime);
        co_await engine::NextFrame{};
    }
}

void Fading::describe(engine::TypeBuilder<Fading>& type)
{
    type.field("InitFromGameManager", &Fading::InitFromGameManager)
        .field("Fader", &Fading::Fader)
        .field("FadeOutOnLoad", &Fading::FadeOutOnLoad)
        .field("OnFadeEnd", &Fading::OnFadeEnd);
    type.operation("Init", &Fading::Init).operation("DoFadingDo", &Fading::DoFadingDo);
}

}  // namespace Kest
