#pragma once
// Step 6 of the frame for timelines: advances every playing PlayableDirector once, after the
// animators (so state changes it asks for are evaluated in the next frame) and before the camera
// brain picks the live camera (so a shot that starts now is shown now). Also caches the parsed
// timeline assets, faults included, shared by every director that names the same asset.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class PlayableDirector;

class TimelineSystem : public EngineSystem {
public:
    // "<contentRoot>/timelines/<name>.timeline.json", read on first use; a bad file gives the same
    // null and `error` every time without being read again.
    std::shared_ptr<const TimelineAsset> LoadAsset(Engine& engine, std::string_view name, std::string& error);
    static std::string AssetPath(const Engine& engine, std::string_view name);
    void ClearCache() { cache_.clear(); }

    void Animate(Engine& engine, float dt) override;

private:
    friend class PlayableDirector;

    struct CacheEntry {
        std::shared_ptr<const TimelineAsset> asset;
        std::string error;
    };

    // Called by a director that starts playing; a listed director is not added twice.
    void Register(PlayableDirector& director);

    std::vector<Ref<PlayableDirector>> directors_;
    std::map<std::string, CacheEntry, std::less<>> cache_;
};

}  // namespace engine
