/*
 * Calls the ads layer's Register on a fresh registry and passes once it returns.
 */
#include "ads/AdsComponents.h"
#include "engine/registry/ComponentRegistry.h"

#include <gtest/gtest.h>

TEST(AdsComponents, RegistersWithoutClashingNames)
{
    engine::ComponentRegistry registry;
    AdsComponents::Register(registry);
    SUCCEED();
}
