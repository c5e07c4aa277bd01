#pragma once
// Reads a timeline asset from JSON. Every fault (bad JSON, unknown key or kind, wrong value type,
// a time outside 0..duration, keys out of order) gives null and one message naming the file and
// the place, e.g. `content/timelines/Opening.timeline.json: tracks[2].shots[0].end: ...`.
//
//   {"duration": 12,
//    "tracks": [
//      {"kind": "Activation", "stream": "Cutscene", "binding": ".", "spans": [[0, 12]], "after": "Inactive"},
//      {"kind": "Animation", "stream": "Player", "states": [{"at": 0, "state": "Fly", "fade": 0.2}],
//       "keys": [{"at": 0, "position": [0, 1, 0], "euler": [0, 90, 0]}]},
//      {"kind": "Camera", "stream": "Camera", "binding": "/Main Camera",
//       "shots": [{"start": 0, "end": 6, "camera": "Cameras/Wide", "blend": {"style": "EaseInOut", "time": 1}}]},
//      {"kind": "Signal", "stream": "Signals", "binding": "Signals", "markers": [{"at": 5, "signal": "Call"}]}]}

#include <memory>
#include <string>
#include <string_view>

#include "engine/timeline/TimelineAsset.h"

namespace engine {

class TimelineAssetReader {
public:
    // `file` names the source in messages; `name` becomes the asset's name.
    static std::shared_ptr<const TimelineAsset> ReadText(std::string_view text, const std::string& file,
                                                         const std::string& name, std::string& error);
    // An unreadable file is a fault like any other.
    static std::shared_ptr<const TimelineAsset> ReadFile(const std::string& path, const std::string& name,
                                                         std::string& error);
};

}  // namespace engine
