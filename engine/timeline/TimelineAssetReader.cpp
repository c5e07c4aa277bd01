/*
 * Turns the JSON text of a timeline into a TimelineAsset, or into null and one error message.
 * ReadFile loads the bytes and passes them to ReadText, which checks nesting, parses, reads the
 * duration and then hands each track to ReadTimelineTrack. The duration has to come first because
 * every later time is checked against it. One TimelineParse is shared by the whole reading: its
 * checks return false once they have written the error, and callers must stop at the first false
 * or a later fault would replace the message. A half-filled asset is dropped, so callers only get
 * complete ones.
 */
#include "engine/timeline/TimelineAssetReader.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/serial/JsonNesting.h"

namespace engine {

// These names are also the file format: ReadTimelineTrack compares a track's "kind" with them, so
// changing one here makes existing files unreadable.
const char* TimelineTrackKindName(TimelineTrackKind kind)
{
    switch (kind) {
    case TimelineTrackKind::Animation: return "Animation";
    case TimelineTrackKind::Activation: return "Activation";
    case TimelineTrackKind::Camera: return "Camera";
    case TimelineTrackKind::Signal: return "Signal";
    }
    return "?";
}

namespace {

using json = nlohmann::json;

// One reading of one file: the first fault wins and names its place.
class TimelineParse {
public:
    TimelineParse(const std::string& file, std::string& error) : file_(file), error_(error) {}

    // Returns false in every case so that a check can end with `return Fail(...)`. It overwrites
    // the error, so the first fault wins only because callers stop there.
    bool Fail(const std::string& place, const std::string& what)
    {
        error_ = file_ + ": " + place + ": " + what;
        return false;
    }

    // Refuses any key not listed, so a misspelt optional key is reported instead of silently
    // leaving its default. Absent keys pass; requiring them is up to Time and Text.
    bool Object(const json& value, const std::string& place, std::initializer_list<const char*> keys)
    {
        if (!value.is_object())
            return Fail(place, std::string("expected an object, got ") + value.type_name());
        for (const auto& [key, unused] : value.items()) {
            bool known = false;
            for (const char* allowed : keys)
                known = known || key == allowed;
            if (!known)
                return Fail(place, "unknown key \"" + key + "\"");
        }
        return true;
    }

    // Both ends are allowed: with a duration of 10, a time of 10 passes and 10.5 fails. `out` is
    // written before the range check, so it holds the refused value after a failure.
    bool Time(const json& object, const char* key, const std::string& place, double duration, double& out,
              bool required = true)
    {
        if (!object.contains(key))
            return required ? Fail(place, std::string("missing \"") + key + "\"") : true;
        // Indexing a const json with a missing key is undefined, so the contains check has to come
        // first, here and in the checks below.
        const json& value = object[key];
        if (!value.is_number())
            return Fail(place + "." + key, std::string("expected a number, got ") + value.type_name());
        out = value.get<double>();
        if (!std::isfinite(out) || out < 0.0 || out > duration)
            return Fail(place + "." + key, "outside the timeline's 0 to " + json(duration).dump() + " s: " + value.dump());
        return true;
    }

    // An empty text passes; a caller that needs content has to test for it, as the shots do for
    // their camera.
    bool Text(const json& object, const char* key, const std::string& place, std::string& out, bool required)
    {
        if (!object.contains(key))
            return required ? Fail(place, std::string("missing \"") + key + "\"") : true;
        const json& value = object[key];
        if (!value.is_string())
            return Fail(place + "." + key, std::string("expected a text, got ") + value.type_name());
        out = value.get<std::string>();
        return true;
    }

    // A missing key leaves `out` alone, so the caller must have put the default there beforehand.
    bool Number(const json& object, const char* key, const std::string& place, float& out)
    {
        if (!object.contains(key))
            return true;
        const json& value = object[key];
        if (!FitsFloat(value))
            return Fail(place + "." + key, "expected a finite number, got " + value.dump());
        out = value.get<float>();
        return true;
    }

    // Components are stored one by one, so a bad third one leaves the first two already changed.
    bool Vector(const json& object, const char* key, const std::string& place, Vector3& out)
    {
        if (!object.contains(key))
            return true;
        const json& value = object[key];
        if (!value.is_array() || value.size() != 3)
            return Fail(place + "." + key, "expected [x, y, z], got " + value.dump());
        for (int i = 0; i < 3; ++i) {
            if (!FitsFloat(value[i]))
                return Fail(place + "." + key, "expected [x, y, z], got " + value.dump());
            out[i] = value[i].get<float>();
        }
        return true;
    }

    // A missing list counts as an empty one. `each` gets the item and its place, such as
    // "tracks[0].states[2]", and must have called Fail when it returns false, since nothing is
    // reported here.
    template <class Each>
    bool List(const json& track, const char* key, const std::string& place, Each&& each)
    {
        if (!track.contains(key))
            return true;
        const json& list = track[key];
        if (!list.is_array())
            return Fail(place + "." + key, std::string("expected a list, got ") + list.type_name());
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!each(list[i], place + "." + key + "[" + std::to_string(i) + "]"))
                return false;
        }
        return true;
    }

    // Equal times pass, so two entries at the same moment are legal and keep their file order.
    bool Ordered(double previous, double next, const std::string& place)
    {
        return next >= previous ? true : Fail(place, "out of time order");
    }

private:
    // A number that a float holds (a larger one would not convert).
    static bool FitsFloat(const json& value)
    {
        // The type test comes first because get<double> throws on a value that is not a number.
        // 1e39 is finite as a double but above the float maximum of about 3.4e38, so it is
        // refused.
        return value.is_number() && std::isfinite(value.get<double>()) &&
               std::fabs(value.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
    }

    // Held by reference: the file name and error string must outlive the parse.
    const std::string& file_;
    std::string& error_;
};

// The match is exact, including case; `out` is untouched when no name fits.
template <class E>
bool TimelineEnumFromName(const std::string& text, E& out)
{
    for (const auto& [name, value] : EnumNames<E>::values) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    return false;
}

// An empty blend object means EaseInOut over 2 seconds, and {"time": 1} means EaseInOut over 1
// second. That differs from a shot with no "blend" at all, which keeps the cut set in
// TimelineShot.
bool ReadTimelineBlend(TimelineParse& parse, const json& value, const std::string& place, CameraBlendDefinition& out)
{
    if (!parse.Object(value, place, {"style", "time"}))
        return false;
    std::string style = "EaseInOut";
    if (!parse.Text(value, "style", place, style, false))
        return false;
    // Custom is refused with the same message as an unknown name.
    if (!TimelineEnumFromName(style, out.m_Style) || out.m_Style == CameraBlendDefinition::Style::Custom)
        return parse.Fail(place + ".style", "unknown blend style \"" + style + "\"");
    out.m_Time = 2.0f;
    if (!parse.Number(value, "time", place, out.m_Time))
        return false;
    if (out.m_Time < 0.0f)
        return parse.Fail(place + ".time", "a blend cannot take negative time");
    return true;
}

// Expects a freshly constructed track: the lists are appended to it, and the order checks compare
// with its last entry.
bool ReadTimelineTrack(TimelineParse& parse, const json& value, const std::string& place, double duration,
                       TimelineTrack& track)
{
    if (!parse.Object(value, place, {"kind", "stream", "binding", "states", "keys", "spans", "after", "shots", "markers"}))
        return false;
    std::string kind;
    if (!parse.Text(value, "kind", place, kind, true) || !parse.Text(value, "stream", place, track.stream, true) ||
        !parse.Text(value, "binding", place, track.binding, false))
        return false;
    static constexpr TimelineTrackKind kinds[] = {TimelineTrackKind::Animation, TimelineTrackKind::Activation,
                                                  TimelineTrackKind::Camera, TimelineTrackKind::Signal};
    bool known = false;
    for (TimelineTrackKind candidate : kinds) {
        if (kind == TimelineTrackKindName(candidate)) {
            track.kind = candidate;
            known = true;
        }
    }
    if (!known)
        return parse.Fail(place + ".kind", "unknown track kind \"" + kind + "\"");
    // Only the lists of the track's own kind may appear.
    const char* own[4][2] = {{"states", "keys"}, {"spans", "after"}, {"shots", nullptr}, {"markers", nullptr}};
    // Presence alone is refused, so even an empty "spans" list on a Camera track fails. After this
    // loop the list readers below can run for every kind, as foreign lists are known to be absent.
    for (const char* list : {"states", "keys", "spans", "after", "shots", "markers"}) {
        // Indexed by the enum's value, so the rows of `own` must stay in the order of
        // TimelineTrackKind.
        const auto& mine = own[static_cast<int>(track.kind)];
        // The null tests guard the std::string constructor, which must not be given a null
        // pointer.
        const bool allowed = (mine[0] && std::string(mine[0]) == list) || (mine[1] && std::string(mine[1]) == list);
        if (value.contains(list) && !allowed)
            return parse.Fail(place, std::string("\"") + list + "\" does not belong on a " + kind + " track");
    }

    bool ok = parse.List(value, "states", place, [&](const json& item, const std::string& at) {
        TimelineStateKey key;
        if (!parse.Object(item, at, {"at", "state", "fade"}) || !parse.Time(item, "at", at, duration, key.at) ||
            !parse.Text(item, "state", at, key.state, true) || !parse.Number(item, "fade", at, key.fade))
            return false;
        if (key.fade < 0.0f)
            return parse.Fail(at + ".fade", "a fade cannot take negative time");
        if (!track.states.empty() && !parse.Ordered(track.states.back().at, key.at, at))
            return false;
        track.states.push_back(std::move(key));
        return true;
    });
    // `ok &&` skips the remaining lists after a failure, which keeps the first error message. A
    // key without "position" or "euler" gets zeros for it, not the previous key's value.
    ok = ok && parse.List(value, "keys", place, [&](const json& item, const std::string& at) {
        TimelineTransformKey key;
        if (!parse.Object(item, at, {"at", "position", "euler"}) || !parse.Time(item, "at", at, duration, key.at) ||
            !parse.Vector(item, "position", at, key.position) || !parse.Vector(item, "euler", at, key.euler))
            return false;
        if (!track.keys.empty() && !parse.Ordered(track.keys.back().at, key.at, at))
            return false;
        track.keys.push_back(key);
        return true;
    });
    // Spans may come in any order and may overlap; only start and end within one span are
    // compared.
    ok = ok && parse.List(value, "spans", place, [&](const json& item, const std::string& at) {
        if (!item.is_array() || item.size() != 2 || !item[0].is_number() || !item[1].is_number())
            return parse.Fail(at, "expected [start, end], got " + item.dump());
        // The pair is wrapped in a small object so that Time can check both ends and name the
        // faulty one, as in "tracks[1].spans[0].end".
        const json pair = {{"start", item[0]}, {"end", item[1]}};
        TimelineSpan span;
        if (!parse.Time(pair, "start", at, duration, span.start) || !parse.Time(pair, "end", at, duration, span.end))
            return false;
        if (span.end < span.start)
            return parse.Fail(at, "ends before it starts");
        track.spans.push_back(span);
        return true;
    });
    // Shots must ascend by start, but overlaps are accepted: 0 to 5 followed by 3 to 8 passes.
    ok = ok && parse.List(value, "shots", place, [&](const json& item, const std::string& at) {
        TimelineShot shot;
        if (!parse.Object(item, at, {"start", "end", "camera", "blend"}) ||
            !parse.Time(item, "start", at, duration, shot.start) || !parse.Time(item, "end", at, duration, shot.end) ||
            !parse.Text(item, "camera", at, shot.camera, true))
            return false;
        // Unlike a track's binding, which may be empty until code binds it, a shot must name its
        // camera.
        if (shot.camera.empty())
            return parse.Fail(at + ".camera", "expected the path of a virtual camera, got an empty text");
        if (shot.end < shot.start)
            return parse.Fail(at, "ends before it starts");
        if (!track.shots.empty() && !parse.Ordered(track.shots.back().start, shot.start, at))
            return false;
        if (item.contains("blend") && !ReadTimelineBlend(parse, item["blend"], at + ".blend", shot.blend))
            return false;
        track.shots.push_back(std::move(shot));
        return true;
    });
    ok = ok && parse.List(value, "markers", place, [&](const json& item, const std::string& at) {
        TimelineMarker marker;
        if (!parse.Object(item, at, {"at", "signal"}) || !parse.Time(item, "at", at, duration, marker.at) ||
            !parse.Text(item, "signal", at, marker.signal, true))
            return false;
        if (!track.markers.empty() && !parse.Ordered(track.markers.back().at, marker.at, at))
            return false;
        track.markers.push_back(std::move(marker));
        return true;
    });
    if (!ok)
        return false;
    // Reached only on Activation tracks, as the loop above refuses "after" elsewhere. Without it
    // the track keeps Inactive.
    if (value.contains("after")) {
        std::string after;
        if (!parse.Text(value, "after", place, after, true))
            return false;
        if (after == "Inactive")
            track.after = TimelinePostPlayback::Inactive;
        else if (after == "Active")
            track.after = TimelinePostPlayback::Active;
        else if (after == "Keep")
            track.after = TimelinePostPlayback::Keep;
        else
            return parse.Fail(place + ".after", "expected \"Inactive\", \"Active\" or \"Keep\", got \"" + after + "\"");
    }
    return true;
}

}  // namespace

std::shared_ptr<const TimelineAsset> TimelineAssetReader::ReadText(std::string_view text, const std::string& file,
                                                                   const std::string& name, std::string& error)
{
    TimelineParse parse(file, error);
    // A timeline nests five levels deep; a much deeper file would overflow the stack when its
    // tree is copied or printed in a message.
    constexpr int kMaxDepth = 16;
    if (!JsonNestingWithin(text, kMaxDepth)) {
        parse.Fail("(document)", "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    // With exceptions turned off, bad syntax gives a discarded value, which is tested next.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        parse.Fail("(document)", "not valid JSON");
        return nullptr;
    }
    if (!parse.Object(document, "(document)", {"duration", "tracks"}))
        return nullptr;
    auto asset = std::make_shared<TimelineAsset>();
    asset->name = name;
    // A missing duration becomes a JSON null, which fails the number test below and is reported as
    // "got null".
    const json& duration = document.contains("duration") ? document["duration"] : json();
    if (!duration.is_number() || !std::isfinite(duration.get<double>()) || duration.get<double>() <= 0.0 ||
        duration.get<double>() > 86400.0) {
        parse.Fail("duration", "expected seconds above 0 and at most 86400, got " + duration.dump());
        return nullptr;
    }
    asset->duration = duration.get<double>();
    // A file without "tracks" is valid and gives an asset that has a duration and no tracks.
    const json& tracks = document.contains("tracks") ? document["tracks"] : json::array();
    if (!tracks.is_array()) {
        parse.Fail("tracks", std::string("expected a list, got ") + tracks.type_name());
        return nullptr;
    }
    // Sized up front so that each track is filled in place; its index in the file is its index in
    // the asset.
    asset->tracks.resize(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!ReadTimelineTrack(parse, tracks[i], "tracks[" + std::to_string(i) + "]", asset->duration, asset->tracks[i]))
            return nullptr;
    }
    return asset;
}

// The path doubles as the file name in error messages; `name` is only stored in the asset.
std::shared_ptr<const TimelineAsset> TimelineAssetReader::ReadFile(const std::string& path, const std::string& name,
                                                                   std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, and ReadText then refuses it.
    text << in.rdbuf();
    return ReadText(text.str(), path, name, error);
}

}  // namespace engine
