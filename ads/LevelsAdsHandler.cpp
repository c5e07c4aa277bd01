#include "ads/LevelsAdsHandler.h"

#include "ads/CrossPromoController.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"

void LevelsAdsHandler::Awake()
{
    engine::GameObject* parent = gameObject().parent();
    m_ScrollRect = engine::Ref<engine::ScrollRect>(parent ? parent->GetComponentInParent<engine::ScrollRect>() : nullptr);
    m_ScrollViewAdd = engine::Ref<CrossPromoController>(GetComponent<CrossPromoController>());
    if (!m_ScrollRect || !m_ScrollViewAdd || !m_ScrollViewAdd->PromoWindow) {
        engine().debug.LogWarning("LevelsAdsHandler on " + gameObject().path() +
                                  ": needs a ScrollRect above it and a CrossPromoController with a PromoWindow");
        return;
    }
    m_ScrollViewAdd->PromoWindow->SetActive(false);
    c = gameObject().siblingIndex();
}

void LevelsAdsHandler::Start()
{
    // Detached here rather than in Awake: a wake runs inside the walk that wakes the list's items,
    // and moving an item out of the list then would make that walk pass over its next sibling.
    if (!m_ScrollRect || !m_ScrollViewAdd || !m_ScrollViewAdd->PromoWindow)
        return;
    transform().SetParent(nullptr);
    StartRoutine(WaitForPlacement());
}

engine::Routine LevelsAdsHandler::WaitForPlacement()
{
    while (m_ScrollViewAdd && m_ScrollViewAdd->PromoWindow && !m_ScrollViewAdd->PromoWindow->activeInHierarchy())
        co_await engine::NextFrame{};
    engine::GameObject* content = m_ScrollRect ? m_ScrollRect->content.get() : nullptr;
    if (!content)
        co_return;
    transform().SetParent(&content->transform(), false);
    gameObject().SetSiblingIndex(c);
    transform().localScale = engine::Vector3(1.0f);
}

void LevelsAdsHandler::describe(engine::TypeBuilder<LevelsAdsHandler>&) {}
