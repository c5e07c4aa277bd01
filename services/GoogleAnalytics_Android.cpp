/*
 * Claims the shared instance for the first logger to wake and passes the base class the property,
 * name and build rule that its start and hit code work with.
 */
#include "services/GoogleAnalytics_Android.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

void GoogleAnalytics_Android::Awake()
{
    // A later logger stops here, so its object is not marked to outlive its scene.
    if (s_Instance)
        return;
    s_Instance = engine::Ref<GoogleAnalytics_Android>(this);
    engine().DontDestroyOnLoad(gameObject());  // the placements of every later scene report to it
}

GoogleAnalytics_Android::GoogleAnalytics_Android() : StoreAnalytics("UA-00000000-1", "Android", InertFor::AlternateStore) {}

void GoogleAnalytics_Android::describe(engine::TypeBuilder<GoogleAnalytics_Android>& type)
{
    describeFields(type);
}
