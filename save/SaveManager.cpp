/*
 * The balance lives in the preference store, not in the component, so each read goes to the store
 * and each change is written there before the labels are redrawn. The first manager to awake
 * becomes the stored instance.
 */
#include "save/SaveManager.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "save/SaveKeys.h"

engine::Ref<SaveManager> SaveManager::s_Instance;

SaveManager* SaveManager::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

int SaveManager::Cash() const
{
    return engine().preferences().GetInt(SaveKeys::Cash);
}

void SaveManager::Cash(int value)
{
    // The sum is taken in 64 bits so it cannot overflow before clamping: 2147483600 plus 100 gives
    // 2147483700, which is stored as 2147483647. A negative value subtracts, and zero is no floor:
    // 50 with -80 stores -30.
    const std::int64_t sum = static_cast<std::int64_t>(Cash()) + value;
    constexpr std::int64_t kLow = std::numeric_limits<int>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<int>::max();
    if (sum < kLow || sum > kHigh)
        engine().debug.LogWarning("Cash would pass the limit of the balance; it stops at the limit");
    engine().preferences().SetInt(SaveKeys::Cash, static_cast<int>(sum < kLow ? kLow : sum > kHigh ? kHigh : sum));
    UpdateCashText();
}

void SaveManager::UpdateCashText()
{
    for (const engine::Ref<engine::Text>& label : Cashtxt) {
        // Labels that are unset or gone are skipped.
        if (engine::Text* text = label.get())
            text->SetText("$" + std::to_string(Cash()));
    }
}

void SaveManager::Awake()
{
    if (!s_Instance)
        s_Instance = this;
    UpdateCashText();
}

void SaveManager::describe(engine::TypeBuilder<SaveManager>& type)
{
    type.field("Cashtxt", &SaveManager::Cashtxt);
    // Cash is overloaded, so the cast picks the adding version over the getter.
    type.operation("Cash", static_cast<void (SaveManager::*)(int)>(&SaveManager::Cash))
        .operation("AddCash", &SaveManager::AddCash)
        .operation("UpdateCashText", &SaveManager::UpdateCashText)
        .operation("Init", &SaveManager::Init);
}
