/*
 * Forwards requests to outside services and turns a failed facade call into a log line instead of
 * passing it on. The ads and analytics calls go through Guarded, which is given a lambda to run on
 * the facade and reports by its bool whether that worked; callers of ScreenCalls get no result
 * back. Links and the click sound do not use Guarded.
 */
#include "screens/ScreenCalls.h"

#include "core/IAdsCalling.h"
#include "core/IAnalytics.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Component.h"

void ScreenCalls::ShowAds(engine::Engine& engine)
{
    if (!Kest::IAdsCalling::Guarded([](Kest::IAdsCalling& ads) { ads.ShowAds(); }))
        engine.debug.Log("Ads Error");
}

void ScreenCalls::ShowRewardedAds(engine::Engine& engine)
{
    if (!Kest::IAdsCalling::Guarded([](Kest::IAdsCalling& ads) { ads.ShowRewardedAds(); }))
        engine.debug.Log("Ads Error");
}

void ScreenCalls::ShowRating(engine::Engine& engine)
{
    if (!Kest::IAdsCalling::Guarded([](Kest::IAdsCalling& ads) { ads.ShowRating(); }))
        engine.debug.Log("Ads Error");
}

void ScreenCalls::MoreGames(engine::Engine& engine)
{
    if (!Kest::IAdsCalling::Guarded([](Kest::IAdsCalling& ads) { ads.MoreGames(); }))
        engine.debug.Log("Ads Error");
}

void ScreenCalls::LogScreen(engine::Engine& engine, const std::string& screen, const char* failLine)
{
    // The lambda captures `screen` by reference, so it must run before Guarded returns and not be
    // kept.
    if (Kest::IAnalytics::Guarded([&](Kest::IAnalytics& analytics) { analytics.LogScreen(screen); }))
        engine.debug.Log(screen);
    else
        engine.debug.Log(failLine);
}

void ScreenCalls::OpenLink(engine::Engine& engine, const std::string& url)
{
    engine.OpenLink(url);  // a refused or failed link leaves its own error line
}

void ScreenCalls::PlayClick(engine::Component& owner, const std::string& clip)
{
    if (clip.empty())
        return;
    if (auto* source = owner.GetComponent<engine::AudioSource>())
        source->PlayOneShot(clip);
}
