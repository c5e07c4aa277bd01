/*
 * Runs the ads' start-up as one routine launched by Start. The stored counters are settled before
 * the first wait, because ShowAppOpenAd later reads what PromoteCounters wrote. The facade is
 * looked up anew after each wait, so one that woke late is still found and an absent one only
 * costs a log line.
 */
#include "ads/Adds.h"

#include "ads/AddsCalling.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "save/SaveKeys.h"

void Adds::Awake()
{
    if (!s_Instance)
        s_Instance = engine::Ref<Adds>(this);
}

void Adds::Start()
{
    StartRoutine(StartUp());
}

engine::Routine Adds::StartUp()
{
    engine().time.sleepTimeout = -1;  // never sleeps
    engine().DontDestroyOnLoad(gameObject());
    PromoteCounters();
    co_await engine::WaitForSeconds{kAppOpenDelay};
    if (AddsCalling* calling = AddsCalling::Instance())
        calling->ShowAppOpenAd();
    else
        engine().debug.Log("No Instance");
    co_await engine::WaitForSeconds{kBannerDelay};
    if (AddsCalling* calling = AddsCalling::Instance())
        calling->ShowBanner();
    else
        engine().debug.Log("No Instance");
}

void Adds::PromoteCounters()
{
    engine::PreferenceStore& prefs = engine().preferences();
    if (prefs.GetInt(SaveKeys::AddsController) == 1) {
        prefs.SetInt(SaveKeys::AdsEnabled, 1);
        prefs.SetInt(SaveKeys::FullAds, 1);
    }
    // A stored 3 becomes 1 here, which matters because ShowAppOpenAd tests for exactly 1.
    // AdsEnabled may have been written just above, so a launch with AddsController at 1 passes
    // too.
    if (prefs.GetInt(SaveKeys::ShowAds) > 0 || prefs.GetInt(SaveKeys::AdsEnabled) == 1)
        prefs.SetInt(SaveKeys::ShowAds, 1);
}

void Adds::describe(engine::TypeBuilder<Adds>& type)
{
    type.field("Banner", &Adds::Banner);
}
