/*
 * Sets the object's world height in a single step: from (2, 3, 5) with HeightLevel 14.5 it lands
 * at (2, 14.5, 5), with no movement in between.
 */
#include "missions/ChangeWaterLevel.h"

#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

void ChangeWaterLevel::Change()
{
    engine::Vector3 position = transform().position();
    position.y = HeightLevel;
    transform().setPosition(position);
}

void ChangeWaterLevel::describe(engine::TypeBuilder<ChangeWaterLevel>& type)
{
    type.field("HeightLevel", &ChangeWaterLevel::HeightLevel);
    type.operation("Change", &ChangeWaterLevel::Change);
}
