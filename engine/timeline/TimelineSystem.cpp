/*
 * Keeps the list of started directors and a cache of parsed assets. A director enters the list
 * through Register, is advanced by Animate once per frame, and leaves it at the end of the Animate
 * pass that finds it stopped; its `listed_` flag mirrors its place in the list.
 */
#include "engine/timeline/TimelineSystem.h"

#include "engine/core/Engine.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAssetReader.h"

namespace engine {

std::shared_ptr<const TimelineAsset> TimelineSystem::LoadAsset(Engine& engine, std::string_view name, std::string& error)
{
    auto found = cache_.find(name);
    if (found == cache_.end()) {
        CacheEntry entry;
        entry.asset = TimelineAssetReader::ReadFile(AssetPath(engine, name), std::string(name), entry.error);
        found = cache_.emplace(std::string(name), std::move(entry)).first;
    }
    // Set on success too, so an old message in the caller's string does not survive.
    error = found->second.error;
    return found->second.asset;
}

std::string TimelineSystem::AssetPath(const Engine& engine, std::string_view name)
{
    return engine.contentRoot + "/timelines/" + std::string(name) + ".timeline.json";
}

void TimelineSystem::Animate(Engine& engine, float dt)
{
    const float realDt = engine.time.unscaledDeltaTime;
    // Directors registered during the loop lie past this count and first advance in the next
    // frame.
    const std::size_t count = directors_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied: a signal's event may start another director and grow the list.
        Ref<PlayableDirector> director = directors_[i];
        if (director && director->wantsFrames())
            director->Advance(dt, realDt);
    }
    // Closes the gaps in place and in order: if the middle one of three has stopped, the third
    // moves to slot 1 and the tail is cut. Clearing `listed_` lets a stopped director register
    // again.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < directors_.size(); ++i) {
        PlayableDirector* director = directors_[i].get();
        if (director && director->state() != PlayableDirector::PlayState::Stopped) {
            if (kept != i)
                directors_[kept] = std::move(directors_[i]);
            ++kept;
        } else if (director) {
            director->listed_ = false;
        }
    }
    directors_.erase(directors_.begin() + static_cast<std::ptrdiff_t>(kept), directors_.end());
}

void TimelineSystem::Register(PlayableDirector& director)
{
    if (director.listed_)
        return;
    director.listed_ = true;
    directors_.emplace_back(director);
}

}  // namespace engine
