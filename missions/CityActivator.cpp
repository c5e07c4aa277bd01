/*
 * Activates a configured object during its own wake step, and does nothing if none is set.
 */
#include "missions/CityActivator.h"

#include "engine/registry/TypeBuilder.h"

void CityActivator::Awake()
{
    if (engine::GameObject* environment = Environment.get())
        environment->SetActive(true);
}

void CityActivator::describe(engine::TypeBuilder<CityActivator>& type)
{
    type.field("Environment", &CityActivator::Environment);
}
