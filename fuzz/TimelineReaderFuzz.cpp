// Feeds arbitrary text to the timeline asset reader: it must refuse with an error naming the place
// or give an asset whose every time lies within its duration, never throw or crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/timeline/TimelineAssetReader.h"

namespace {

bool TimelineFuzzWithin(double at, double duration)
{
    return at >= 0.0 && at <= duration;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto asset = engine::TimelineAssetReader::ReadText(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.timeline.json", "Fuzz", error);
    if (!asset) {
        if (error.rfind("fuzz.timeline.json: ", 0) != 0)
            __builtin_trap();
        return 0;
    }
    for (const engine::TimelineTrack& track : asset->tracks) {
        for (const auto& key : track.keys)
            if (!TimelineFuzzWithin(key.at, asset->duration))
                __builtin_trap();
        for (const auto& shot : track.shots)
            if (!TimelineFuzzWithin(shot.start, asset->duration) || shot.end < shot.start)
                __builtin_trap();
        for (const auto& marker : track.markers)
            if (!TimelineFuzzWithin(marker.at, asset->duration))
                __builtin_trap();
    }
    return 0;
}
