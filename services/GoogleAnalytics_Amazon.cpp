/*
 * Supplies StoreAnalytics with this logger's property id, name and switch-off rule, and claims the
 * static reference in Awake if it is free.
 */
#include "services/GoogleAnalytics_Amazon.h"

#include "engine/registry/TypeBuilder.h"

void GoogleAnalytics_Amazon::Awake()
{
    if (!s_Instance)
        s_Instance = engine::Ref<GoogleAnalytics_Amazon>(this);
}

GoogleAnalytics_Amazon::GoogleAnalytics_Amazon() : StoreAnalytics("UA-00000000-2", "Amazon", InertFor::MainStore) {}

void GoogleAnalytics_Amazon::describe(engine::TypeBuilder<GoogleAnalytics_Amazon>& type)
{
    describeFields(type);
}
