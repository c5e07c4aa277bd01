/*
 * Counts deliveries and turns the count into what is visible: the stick to show, the stage meshes
 * to add and the moment of completion. The counter holds the progress, and the objects are just
 * switched on or off, not created here.
 */
#include "missions/nest.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Text.h"

void nest::count()
{
    ++counter;
    if (engine::Text* label = checkpointCount.get())
        label->text = std::to_string(counter);
}

void nest::nestMeshOn()
{
    // Counting comes first, since the tests below read the number including this delivery.
    count();
    // The new count is the index: the first delivery shows entry 1 and the fourth entry 4. The
    // fifth would be index 5, past a list of five, so it is left out.
    if (counter != kSticksToBuild)
        Show(sticks, counter);
    HideCarriedSticks();
    if (counter == 2)
        Show(nestMesh, 0);
    if (counter == 4)
        Show(nestMesh, 1);
    // An equality test, so a sixth call does not fire the event again.
    if (counter == kSticksToBuild) {
        Show(nestMesh, 2);
        Show(nestMesh, 3);
        On_Complete.Invoke();
    }
}

void nest::Start()
{
    if (static_cast<int>(sticks.size()) < kSticksToBuild || static_cast<int>(nestMesh.size()) < kStages)
        engine().debug.LogError(gameObject().path() + ": nest needs 5 sticks and 4 nestMesh stages, has " +
                                std::to_string(sticks.size()) + " and " + std::to_string(nestMesh.size()));
}

void nest::Show(const std::vector<engine::Ref<engine::GameObject>>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    if (engine::GameObject* object = list[static_cast<std::size_t>(index)].get())
        object->SetActive(true);
}

void nest::HideCarriedSticks()
{
    Kest::GameManager* manager = Kest::GameManager::Instance(engine());
    if (!manager)
        return;
    // Takes the smaller of the list's length and five, so a short list is not overrun.
    const std::size_t carried = std::min<std::size_t>(manager->stick.size(), kSticksToBuild);
    for (std::size_t i = 0; i < carried; ++i) {
        if (engine::GameObject* stick = manager->stick[i].get())
            stick->SetActive(false);
    }
}

void nest::describe(engine::TypeBuilder<nest>& type)
{
    type.field("nestMesh", &nest::nestMesh)
        .field("sticks", &nest::sticks)
        .field("On_Complete", &nest::On_Complete)
        .field("checkpointCount", &nest::checkpointCount)
        .field("counter", &nest::counter);
    type.operation("count", &nest::count).operation("nestMeshOn", &nest::nestMeshOn);
}
