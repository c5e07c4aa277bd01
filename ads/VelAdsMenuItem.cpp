/*
 * Registers the marker type with an empty description, having no fields.
 */
#include "ads/VelAdsMenuItem.h"

#include "engine/registry/TypeBuilder.h"

void VelAdsMenuItem::describe(engine::TypeBuilder<VelAdsMenuItem>&) {}
